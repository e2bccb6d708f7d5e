#include "pultrix/description/FixedDecimalText.h"

#include <cmath>
#include <cstddef>

#include "platform/text/NumberText.h"

namespace pultrix {
namespace {

constexpr std::size_t kMaxPadding = 4;

bool HoldsCharacterAboveColon(const std::string& text) {
    for (unsigned char c : text) {
        if (c > ':') {
            return true;
        }
    }
    return false;
}

bool IsOnlySign(const std::string& text) {
    return text == "-" || text == "+";
}

// The integer part read as a decimal number and cut toward zero. A bare sign stands for 0.
std::string TruncatedIntegerText(const std::string& integerText) {
    if (IsOnlySign(integerText)) {
        return "0";
    }
    const double value = std::trunc(txt::StrToFloat(integerText));
    // Beyond 2^63 the value has no exact integer form; such a text is no usable number.
    if (!(std::fabs(value) < 9.2e18)) {
        throw txt::EConvertError("'" + integerText + "' is not a valid integer value");
    }
    return txt::IntToStr(static_cast<std::int64_t>(value));
}

}  // namespace

std::string FixedDecimalText(const std::string& text, std::int16_t decimals) {
    if (text == "-" || text.empty()) {
        return "";
    }
    if (HoldsCharacterAboveColon(text)) {
        return text;
    }
    const std::size_t count = decimals < 0 ? 0 : static_cast<std::size_t>(decimals);

    const std::size_t separator = text.find_first_of(",.");
    std::string integerText;
    std::string fraction;
    if (separator == std::string::npos) {
        integerText = text;
        fraction = "0";
    } else {
        integerText = separator == 0 ? "0" : text.substr(0, separator);
        fraction = text.substr(separator + 1) + "0";
    }

    // Read first in every case, so a malformed integer part is reported whatever the count.
    const std::string truncated = TruncatedIntegerText(integerText);
    std::string result;
    if (count == 0) {
        result = truncated;
    } else if (fraction.size() < count) {
        const std::size_t shortfall = count - fraction.size();
        if (shortfall <= kMaxPadding) {
            fraction.append(shortfall, '0');
        }
        result = truncated + "," + fraction;
    } else if (fraction.size() > count) {
        result = truncated + "," + fraction.substr(0, count);
    } else {
        // The integer part as written: its leading zeros and '+' stay. A bare sign gets its 0.
        result = (IsOnlySign(integerText) ? integerText + "0" : integerText) + "," + fraction;
    }

    // Keeps the sign of a number between -1 and 0, whose integer part reads as 0.
    if (!integerText.empty() && integerText.front() == '-' && result.front() != '-') {
        result.insert(result.begin(), '-');
    }
    return result;
}

}  // namespace pultrix
