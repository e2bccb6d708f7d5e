/*
 * Checks the text character by character against the strict number form after trimming blanks at
 * both ends. Only a text that passes is handed to strtod, so strtod never sees leftover characters
 * behind the number.
 */
#include "tests/fuzz/StrictNumber.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace fuzz {

namespace {

bool Blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<Number> StrictNumber(std::string_view text, bool exponent) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t digits = 0;
    bool whole = true;
    for (; at < text.size() && Digit(text[at]); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && Digit(text[at]); ++at) {
            ++digits;
            // whole stays true only while every digit behind the point is 0: "3.00" keeps it,
            // while "3.05" clears it at the 5.
            whole = whole && text[at] == '0';
        }
    // A lone sign, a bare "." or "-." counts no digit and is refused; "5." counts one digit and is
    // taken.
    if (digits == 0)
        return std::nullopt;
    if (exponent && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t mark = at + 1;
        if (mark < text.size() && (text[mark] == '+' || text[mark] == '-'))
            ++mark;
        // An 'e' needs at least one digit after its optional sign, so "1e" and "1e+" are refused
        // instead of being read as 1.
        if (mark == text.size() || !Digit(text[mark]))
            return std::nullopt;
        while (mark < text.size() && Digit(text[mark]))
            ++mark;
        at = mark;
        // Any exponent clears whole, even "1e0".
        whole = false;
    }
    if (at != text.size())
        return std::nullopt;
    return Number{std::strtod(std::string(text).c_str(), nullptr), whole};
}

}  // namespace fuzz
