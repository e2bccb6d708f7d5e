/*
 * Filters typed number texts: the delay text is cut down to a sign, digits and one separator, and
 * the reference percent is capped at 100.
 */
#include "pultrix/shell/InputFilters.h"

#include "platform/text/NumberText.h"

namespace pultrix {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int kMaxPercent = 100;

}  // namespace

std::string FilterDelayText(const std::string& text) {
    if (text.empty())
        return text;
    // Only a leading "-" survives, because the loop drops every "-" as it drops other characters,
    // so "-1.5.2" becomes "-1,52".
    std::string filtered = text.front() == '-' ? "-" : "";
    bool separatorSeen = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            filtered += c;
        } else if ((c == '.' || c == ',') && !separatorSeen) {
            filtered += kDecimalSeparator;
            separatorSeen = true;
        }
    }
    return filtered;
}

std::string DigitsOnly(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (IsDigit(c))
            digits += c;
    return digits;
}

std::string CapReferencePercent(const std::string& text) {
    const bool allDigits = !text.empty() && DigitsOnly(text) == text;
    if (allDigits) {
        // Digits beyond the range of the integer conversion are far above 100 as well.
        const auto significant = text.find_first_not_of('0');
        // More than three digits after the leading zeros means at least 1000, so "100" is returned
        // without converting. A text like "0005" goes on to the conversion and comes back
        // unchanged.
        if (significant != std::string::npos && text.size() - significant > 3)
            return txt::IntToStr(kMaxPercent);
    }
    return txt::StrToInt(text) > kMaxPercent ? txt::IntToStr(kMaxPercent) : text;
}

}  // namespace pultrix
