#include "platform/text/ExactDecimal.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace txt {

namespace {

__extension__ typedef unsigned __int128 Magnitude;

constexpr int kSignificantDigits = 18;  // so that any 18-digit text fits 64 bits
constexpr int kExponentReach = 100000;
constexpr Magnitude kLargest = static_cast<Magnitude>(std::numeric_limits<std::int64_t>::max());

Magnitude MagnitudeOf(std::int64_t value) {
    return value < 0 ? static_cast<Magnitude>(-static_cast<__int128>(value))
                     : static_cast<Magnitude>(value);
}

bool Negative(const ExactDecimal& a, const ExactDecimal& b) {
    return (a.digits < 0) != (b.digits < 0);
}

std::optional<std::int64_t> Signed(Magnitude magnitude, bool negative) {
    if (magnitude > kLargest)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

ExactDecimal Normalised(std::int64_t digits, long long scale) {
    if (digits == 0)
        return {};
    while (digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    return {digits, static_cast<int>(scale)};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitCount(Magnitude magnitude) {
    int count = 0;
    for (; magnitude != 0; magnitude /= 10)
        ++count;
    return count;
}

Magnitude PowerOfTen(int exponent) {
    Magnitude power = 1;
    for (; exponent > 0; --exponent)
        power *= 10;
    return power;
}

// "<digits>e<exponent>": a text that the C readers take the same way in every locale, as it
// holds no decimal separator.
std::string ScientificText(const ExactDecimal& value) {
    return std::to_string(value.digits) + "e" +
           std::to_string(-static_cast<long long>(value.scale));
}

}  // namespace

std::optional<ExactDecimal> ParseExactDecimal(std::string_view text, char separator) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t digits = 0;
    int kept = 0;
    long long scale = 0;
    // Zeros after the first significant digit are held back until a further digit comes, so
    // that trailing zeros never count against the digits within reach.
    int heldZeros = 0;
    int heldFractionZeros = 0;
    bool anyDigit = false;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator && !fraction) {
            fraction = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        anyDigit = true;
        if (c == '0') {
            if (digits != 0) {
                ++heldZeros;
                heldFractionZeros += fraction ? 1 : 0;
            } else if (fraction) {
                ++scale;  // a leading zero after the separator moves the first digit down
            }
            continue;
        }
        if (kept + heldZeros + 1 > kSignificantDigits)
            return std::nullopt;
        kept += heldZeros + 1;
        for (; heldZeros > 0; --heldZeros)
            digits *= 10;
        scale += heldFractionZeros + (fraction ? 1 : 0);
        heldFractionZeros = 0;
        digits = digits * 10 + (c - '0');
    }
    // Zeros held back before the separator still count their places.
    scale -= heldZeros - heldFractionZeros;
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == text.size() || !IsDigit(text[i]))
            return std::nullopt;
        long long exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > kExponentReach)
                return std::nullopt;
        }
        scale += negativeExponent ? exponent : -exponent;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return std::nullopt;
    return Normalised(negative ? -digits : digits, scale);
}

ExactDecimal ExactDecimalOf(std::int64_t value) {
    return Normalised(value, 0);
}

std::optional<std::int64_t> TruncatedProduct(const ExactDecimal& value,
                                             const ExactDecimal& factor) {
    Magnitude product = MagnitudeOf(value.digits) * MagnitudeOf(factor.digits);
    const bool negative = Negative(value, factor);
    long long scale = static_cast<long long>(value.scale) + factor.scale;
    for (; scale > 0 && product != 0; --scale)
        product /= 10;  // each step truncates toward zero, as one division by 10^scale would
    for (; scale < 0 && product != 0; ++scale) {
        if (product > kLargest / 10)
            return std::nullopt;
        product *= 10;
    }
    return Signed(product, negative);
}

std::optional<std::int64_t> WholePart(const ExactDecimal& value) {
    return TruncatedProduct(value, ExactDecimalOf(1));
}

std::optional<std::int64_t> TruncatedQuotient(const ExactDecimal& value,
                                              const ExactDecimal& divisor) {
    if (divisor.digits == 0)
        return std::nullopt;
    const bool negative = Negative(value, divisor);
    // value / divisor = value.digits x 10^shift / divisor.digits
    long long shift = static_cast<long long>(divisor.scale) - value.scale;
    Magnitude denominator = MagnitudeOf(divisor.digits);
    const Magnitude numerator = MagnitudeOf(value.digits);
    for (; shift < 0; ++shift) {
        if (denominator > numerator)
            return Signed(0, negative);
        denominator *= 10;
    }
    // Long division, one decimal place at a time, so no intermediate leaves 128 bits.
    Magnitude quotient = numerator / denominator;
    Magnitude remainder = numerator % denominator;
    for (; shift > 0; --shift) {
        if (quotient > kLargest / 10)
            return std::nullopt;
        remainder *= 10;
        quotient = quotient * 10 + remainder / denominator;
        remainder %= denominator;
    }
    return Signed(quotient, negative);
}

std::optional<std::int64_t> TruncatedProduct(std::string_view valueText,
                                             std::string_view factorText, char separator) {
    const std::optional<ExactDecimal> value = ParseExactDecimal(valueText, separator);
    const std::optional<ExactDecimal> factor = ParseExactDecimal(factorText, separator);
    if (!value || !factor)
        return std::nullopt;
    return TruncatedProduct(*value, *factor);
}

std::optional<std::int64_t> TruncatedQuotient(std::string_view valueText,
                                              std::string_view divisorText, char separator) {
    const std::optional<ExactDecimal> value = ParseExactDecimal(valueText, separator);
    const std::optional<ExactDecimal> divisor = ParseExactDecimal(divisorText, separator);
    if (!value || !divisor)
        return std::nullopt;
    return TruncatedQuotient(*value, *divisor);
}

std::optional<ExactDecimal> ExactProduct(const ExactDecimal& a, const ExactDecimal& b) {
    Magnitude product = MagnitudeOf(a.digits) * MagnitudeOf(b.digits);
    long long scale = static_cast<long long>(a.scale) + b.scale;
    if (product == 0)
        return ExactDecimal{};
    for (; product % 10 == 0; product /= 10)
        --scale;
    if (scale < INT_MIN || scale > INT_MAX)
        return std::nullopt;
    const std::optional<std::int64_t> digits = Signed(product, Negative(a, b));
    if (!digits)
        return std::nullopt;
    return ExactDecimal{*digits, static_cast<int>(scale)};
}

int Compare(const ExactDecimal& a, const ExactDecimal& b) {
    const int signA = (a.digits > 0) - (a.digits < 0);
    const int signB = (b.digits > 0) - (b.digits < 0);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    Magnitude magnitudeA = MagnitudeOf(a.digits);
    Magnitude magnitudeB = MagnitudeOf(b.digits);
    // The place of the leading digit decides first; at the same place the digits, aligned.
    const long long leadA = static_cast<long long>(DigitCount(magnitudeA)) - a.scale;
    const long long leadB = static_cast<long long>(DigitCount(magnitudeB)) - b.scale;
    int order = 0;
    if (leadA != leadB) {
        order = leadA < leadB ? -1 : 1;
    } else {
        // Same leading place: the scales differ by no more than the digit counts do (19 at most).
        if (a.scale < b.scale)
            magnitudeA *= PowerOfTen(b.scale - a.scale);
        else
            magnitudeB *= PowerOfTen(a.scale - b.scale);
        order = (magnitudeA > magnitudeB) - (magnitudeA < magnitudeB);
    }
    return signA * order;
}

std::optional<ExactDecimal> ShortestDecimalOf(float value) {
    if (!std::isfinite(value))
        return std::nullopt;
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return ParseExactDecimal(std::string_view(text, static_cast<std::size_t>(written.ptr - text)),
                             '.');
}

float NearestFloat(const ExactDecimal& value) {
    return std::strtof(ScientificText(value).c_str(), nullptr);
}

double NearestDouble(const ExactDecimal& value) {
    return std::strtod(ScientificText(value).c_str(), nullptr);
}

}  // namespace txt
