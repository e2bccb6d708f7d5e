/*
 * Reads the word notation step by step: the digit run, then the 'n' that marks a negative decimal,
 * then trailing blanks, then the end or ';'. A text with a bad tail is refused before its size is
 * judged, and only a well-formed text can be marked beyond.
 */
#include "tests/fuzz/WordNotationReference.h"

#include <cstdint>
#include <string>

namespace fuzz {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

WrittenWord ReadWrittenWord(std::string_view text) {
    const bool hex = !text.empty() && text[0] == '[';
    std::size_t at = hex ? 1 : 0;
    std::string digits;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const bool digit =
            (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            break;
        digits += c;
    }
    if (digits.empty())
        return {};
    bool negative = false;
    // 'n' counts only for decimal. After a hex run it falls to the tail check below and refuses
    // the text.
    if (!hex && at < text.size() && (text[at] == 'n' || text[at] == 'N')) {
        negative = true;
        ++at;
    }
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at != text.size() && text[at] != ';')
        return {};
    // Leading zeros are dropped before the length test, so "000012" has two significant digits and
    // an all-zero run becomes "0".
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    // More than 4 hex or 5 decimal significant digits can't fit a word, and stol then never sees a
    // long run.
    if (significant.size() > (hex ? 4u : 5u))
        return {std::nullopt, true};
    const long number = std::stol(significant, nullptr, hex ? 16 : 10);
    if (hex)
        return {static_cast<std::int16_t>(static_cast<std::uint16_t>(number)), false};
    const long value = negative ? -number : number;
    // "32768n" gives -32768 and is taken; "32768" is beyond.
    if (value < -32768 || value > 32767)
        return {std::nullopt, true};
    return {static_cast<int>(value), false};
}

}  // namespace fuzz
