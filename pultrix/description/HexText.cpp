/*
 * Converts registers to and from upper-case hexadecimal text, and filters edited text down to
 * hexadecimal digits.
 */
#include "pultrix/description/HexText.h"

#include <cstdio>

#include "platform/text/NumberText.h"

namespace pultrix {

std::string HexRegisterText(std::int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(value));
    return buffer;
}

std::optional<std::int32_t> HexRegisterValue(const std::string& text) {
    // At most four digits keeps the value within 0 to 65535, so the accumulation below cannot
    // overflow.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        const int digit = txt::HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // "1F40" builds up as 1, 31, 500, 8000.
        value = value * 16 + digit;
    }
    return value;
}

std::string FilterHexText(const std::string& text) {
    std::string filtered;
    for (char c : text) {
        const int digit = txt::HexDigitValue(c);
        if (digit >= 0)
            filtered += "0123456789ABCDEF"[digit];
    }
    return filtered;
}

}  // namespace pultrix
