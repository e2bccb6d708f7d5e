#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace txt {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// The power of ten of the first significant digit of a checked "[-]ddd.ddde[+-]ddd" text, for
// a text whose value is out of the double range: positive means too large.
long DecimalMagnitude(const std::string& plain) {
    const std::size_t ePos = plain.find('e');
    const std::string mantissa = plain.substr(0, ePos);
    long exponent = 0;
    if (ePos != std::string::npos) {
        std::size_t pos = ePos + 1;
        const bool negative = pos < plain.size() && plain[pos] == '-';
        if (pos < plain.size() && (plain[pos] == '-' || plain[pos] == '+'))
            ++pos;
        for (; pos < plain.size(); ++pos)
            exponent = std::min(exponent * 10 + (plain[pos] - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return -1;  // zero never overflows
    const long position =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return position + exponent;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the 32-bit range.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos]))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<double> TryStrToFloat(std::string_view text) {
    // Check the form by hand, then hand a '.'-separated copy to from_chars, which is
    // locale-independent and correctly rounded.
    std::string plain;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            plain += '-';
        ++pos;
    }
    int digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits)
        plain += text[pos];
    if (pos < text.size() && text[pos] == ',') {
        plain += '.';
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits)
            plain += text[pos];
    }
    if (digits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        plain += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            plain += text[pos++];
        int exponentDigits = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++exponentDigits)
            plain += text[pos];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos != text.size())
        return std::nullopt;

    double value = 0;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    // from_chars takes no '+'; a leading '.' (",5") is accepted by it.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no valid value. from_chars leaves `value` alone
        // here, so tell them apart by the decimal exponent of the first significant digit.
        if (DecimalMagnitude(plain) > 0)
            return std::nullopt;
        return 0.0;
    }
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    ThrowNotInteger(text);
}

double StrToFloat(std::string_view text) {
    if (const auto value = TryStrToFloat(text))
        return *value;
    ThrowNotFloat(text);
}

std::string IntToStr(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatToStr(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    constexpr int kPrecision = 15;
    // Scientific form with 15 significant digits: "d.dddddddddddddde±x".
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, kPrecision - 1);
    const std::string scientific(buffer, result.ptr);

    const bool negative = scientific[0] == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = scientific.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < ePos; ++i)
        if (IsDigit(scientific[i]))
            digits += scientific[i];
    // Decimal exponent of the first digit: value = d.ddd * 10^exponent.
    const int exponent = std::stoi(scientific.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // The old format counts the exponent of 0.ddd; fixed notation from 0,0001 up to 15 digits
    // before the separator.
    const int pointExponent = exponent + 1;
    if (pointExponent > kPrecision || pointExponent < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += ',';
            out += digits.substr(1);
        }
        out += 'E';
        out += IntToStr(exponent);
        return out;
    }
    if (pointExponent <= 0) {
        out += "0,";
        out.append(static_cast<std::size_t>(-pointExponent), '0');
        out += digits;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(pointExponent);
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
        return out;
    }
    out += digits.substr(0, integerDigits);
    out += ',';
    out += digits.substr(integerDigits);
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace txt
