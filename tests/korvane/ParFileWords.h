#pragma once
// The values a 207x parameter-set file may give an entry, over the edges of a 16-bit word: each
// as the text of its value line and the word it stands for; nothing where no 16-bit drive word
// holds it or the text is not in the file's notation (a negative decimal is its magnitude and
// "n", hexadecimal digits are the word's bits), with the text that names why. Decimals are the
// value, hexadecimal digits the bits of the word.
#include <optional>

namespace par_file_words {

inline constexpr int kNoWordHoldsIt = 13240;
inline constexpr int kNotTheNotation = 13241;

struct FileWord {
    const char* text;
    std::optional<int> raw;
    int named = kNoWordHoldsIt;
};

inline constexpr FileWord kDecimalWords[] = {
    {"0", 0},
    {"32766", 32766},
    {"32767", 32767},
    {"32768", {}},
    {"40000", {}},
    {"65535", {}},
    {"65536", {}},
    {"32767n", -32767},
    {"32768n", -32768},
    {"32769n", {}},
    {"100000", {}},
    {"2147483647", {}},
    {"2147483648", {}},
    {"4294967296", {}},
    {"4294967295n", {}},
    {"18446744073709551616", {}},
    {"99999999999999999999", {}},
    {"x", {}, kNotTheNotation},
    {"-5", {}, kNotTheNotation},
    {"-32768", {}, kNotTheNotation},
    {"+5", {}, kNotTheNotation},
    {" 5", {}, kNotTheNotation},
    {"", {}, kNotTheNotation},
    {"inf", {}, kNotTheNotation},
    {"nan", {}, kNotTheNotation},
    // More than the number: never a part of it.
    {"0x10", {}, kNotTheNotation},
    {"5.7", {}, kNotTheNotation},
    {"1e3", {}, kNotTheNotation},
    {"12abc", {}, kNotTheNotation},
    {"5nn", {}, kNotTheNotation},
    // Blanks, then a ';' comment or the line end may follow the number; nothing else, and what
    // stands behind a blank is never passed over (the sign of "5 n" is no comment).
    {"12 ", 12},
    {"12;", 12},
    {"7n ; seven below", -7},
    {"7N\t;seven below", -7},
    {"32768n \t ;", -32768},
    {"5 n", {}, kNotTheNotation},
    {"12 abc", {}, kNotTheNotation},
    {"12 0x10", {}, kNotTheNotation},
    {"7n junk", {}, kNotTheNotation},
    {"7N\tseven below", {}, kNotTheNotation},
    {"32768n comment", {}, kNotTheNotation},
    {"40000 ;", {}},
};

inline constexpr FileWord kHexWords[] = {
    {"0", 0},
    {"7FFE", 32766},
    {"7FFF", 32767},
    {"8000", -32768},
    {"8001", -32767},
    {"FFFF", -1},
    {"10000", {}},
    {"FFFFFFFF", {}},
    {"100000000", {}},
    {"100000001", {}},
    {"10000000000000001", {}},
    {"1000000000000000000", {}},
    {"-5", {}, kNotTheNotation},
    {"+5", {}, kNotTheNotation},
    {" 5", {}, kNotTheNotation},
    {" -5", {}, kNotTheNotation},
    {"", {}, kNotTheNotation},
    {"5G", {}, kNotTheNotation},
    {"FFn", {}, kNotTheNotation},
    {"FF ; bits", 255},
    {"FFFF;", -1},
    {"FF bits", {}, kNotTheNotation},
    {"F F", {}, kNotTheNotation},
};

}  // namespace par_file_words
