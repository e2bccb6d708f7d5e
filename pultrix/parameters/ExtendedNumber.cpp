/*
 * Reads a decimal text with ',' as separator and an optional exponent into a long double by
 * building the digits as an integer mantissa and applying the power of ten once.
 */
#include "pultrix/parameters/ExtendedNumber.h"

#include <cstdlib>

#include "platform/text/NumberText.h"

namespace pultrix {

std::optional<long double> ExtendedNumber(const std::string& text) {
    // The text is checked as a number first, so the hand parse below only ever reads an accepted
    // text.
    if (!txt::TryStrToFloat(text))
        return std::nullopt;
    long double mantissa = 0;
    int scale = 0;
    bool negative = false;
    bool fraction = false;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            if (fraction)
                --scale;
        } else if (c == ',') {
            fraction = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e'))
        scale += std::atoi(text.c_str() + i + 1);
    long double power = 1;
    for (int k = 0; k < std::abs(scale); ++k)
        power *= 10;
    const long double value = scale < 0 ? mantissa / power : mantissa * power;
    return negative ? -value : value;
}

}  // namespace pultrix
