#include "pultrix/description/NumberFromText.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/NumberText.h"
#include "pultrix/description/CodedNumberMask.h"

namespace pultrix {

namespace {

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '-' || c == '+';
}

// A decimal text truncated toward zero, as the integer text that replaces it.
std::string TruncatedDecimal(std::string_view text) {
    const double truncated = std::trunc(txt::StrToFloat(text));
    // Out of the 64-bit range the integer text cannot be formed; it is no 32-bit integer either.
    if (!(std::abs(truncated) < 9.0e18))
        throw txt::EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return txt::IntToStr(static_cast<std::int64_t>(truncated));
}

}  // namespace

std::int32_t NumberFromText(std::string_view text) {
    if (text.empty() || text == " ")
        return 0;

    bool commaSeen = false;
    std::size_t scanned = 0;
    while (scanned < text.size() && IsNumberCharacter(text[scanned])) {
        commaSeen = commaSeen || text[scanned] == ',';
        ++scanned;
    }
    const bool plain = scanned == text.size();

    if (commaSeen) {
        // The whole text must be a decimal number even when it is not plain ("1,5E3"); only a
        // plain one gives its value, any other reads as 0 like every text with a letter.
        const std::string integer = TruncatedDecimal(text);
        return plain ? txt::StrToInt(integer) : 0;
    }
    if (plain)
        return txt::StrToInt(text);
    if (text[0] == 'C')
        return txt::StrToInt(text.substr(1)) ^ static_cast<std::int32_t>(CodedNumberMask());
    return 0;
}

}  // namespace pultrix
