#include "platform/text/ExactDecimal.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace txt {

namespace {

// Magnitudes of products and quotients: the product of two 64-bit digits takes up to 126 bits.
// (A type of the compiler's; `__extension__` says so to -Wpedantic.)
__extension__ typedef unsigned __int128 Magnitude;

constexpr int kSignificantDigits = 18;  // so that any 18-digit text fits 64 bits
constexpr int kExponentReach = 100000;
constexpr Magnitude kTwoTo63 = Magnitude{1} << 63;
// Whole parts beyond this leave every 64-bit integer; they are not followed further.
constexpr Magnitude kWholeCap = Magnitude{1} << 64;

Magnitude MagnitudeOf(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? Magnitude{~bits + 1} : Magnitude{bits};
}

bool Negative(const ExactDecimal& a, const ExactDecimal& b) {
    return (a.digits < 0) != (b.digits < 0);
}

// The 64-bit integer of a magnitude and sign; nothing outside -2^63 .. 2^63 - 1.
std::optional<std::int64_t> Signed(Magnitude magnitude, bool negative) {
    if (magnitude > (negative ? kTwoTo63 : kTwoTo63 - 1))
        return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(magnitude);
    return static_cast<std::int64_t>(negative ? ~bits + 1 : bits);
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

// The exact value of a product or a quotient: +-numerator / denominator x 10^exponent.
struct Ratio {
    bool negative = false;
    Magnitude numerator = 0;    // below 2^127
    Magnitude denominator = 1;  // 1 to 2^64; 0 for a quotient by 0
    long long exponent = 0;
};

Ratio RatioOf(const ExactDecimal& value) {
    return {value.digits < 0, MagnitudeOf(value.digits), 1, -static_cast<long long>(value.scale)};
}

Ratio ProductRatio(const ExactDecimal& a, const ExactDecimal& b) {
    return {Negative(a, b), MagnitudeOf(a.digits) * MagnitudeOf(b.digits), 1,
            -(static_cast<long long>(a.scale) + b.scale)};
}

Ratio QuotientRatio(const ExactDecimal& a, const ExactDecimal& b) {
    return {Negative(a, b), MagnitudeOf(a.digits), MagnitudeOf(b.digits),
            static_cast<long long>(b.scale) - a.scale};
}

// What lies beyond the whole part, against one half.
enum class Rest { None, BelowHalf, Half, AboveHalf };

Rest RestOf(Magnitude remainder, Magnitude denominator) {
    if (remainder == 0)
        return Rest::None;
    const Magnitude twice = remainder * 2;
    return twice < denominator    ? Rest::BelowHalf
           : twice == denominator ? Rest::Half
                                  : Rest::AboveHalf;
}

struct WholeAndRest {
    Magnitude whole = 0;
    Rest rest = Rest::None;
    bool reached = true;  // false: the whole part is 2^64 or more
};

// Powers of ten up to 10^18, and the largest term below 2^62 once times each.
struct PowersOfTen {
    std::array<std::uint64_t, 19> power{};
    std::array<std::uint64_t, 19> largestTerm{};
};
constexpr std::uint64_t kSmallTerm = std::uint64_t{1} << 62;
constexpr PowersOfTen kPowersOfTen = [] {
    PowersOfTen tens;
    for (std::size_t k = 0, ten = 1; k < tens.power.size(); ++k, ten *= 10) {
        tens.power[k] = ten;
        tens.largestTerm[k] = kSmallTerm / ten;
    }
    return tens;
}();

// The split of a ratio whose terms, with the power of ten in one of them, stay below 2^62: one
// 64-bit division.
std::optional<WholeAndRest> SplitSmall(const Ratio& r) {
    if (r.numerator >= kSmallTerm || r.denominator >= kSmallTerm || r.exponent > 18 ||
        r.exponent < -18)
        return std::nullopt;
    auto n = static_cast<std::uint64_t>(r.numerator);
    auto d = static_cast<std::uint64_t>(r.denominator);
    const auto k = static_cast<std::size_t>(r.exponent < 0 ? -r.exponent : r.exponent);
    std::uint64_t& scaled = r.exponent < 0 ? d : n;
    if (scaled > kPowersOfTen.largestTerm[k])
        return std::nullopt;
    scaled *= kPowersOfTen.power[k];
    return WholeAndRest{n / d, RestOf(n % d, d)};
}

// The magnitude of a ratio split into its whole part and the rest, one decimal place at a time
// so that no intermediate leaves 128 bits.
WholeAndRest Split(const Ratio& r) {
    if (r.numerator == 0)
        return {};
    if (const std::optional<WholeAndRest> small = SplitSmall(r))
        return *small;
    const Magnitude n = r.numerator;
    Magnitude d = r.denominator;
    long long e = r.exponent;
    // A negative exponent moves into the denominator; once that passes a tenth (or, at the last
    // place, a fifth) of the numerator, the value lies below one half.
    for (; e < 0; ++e) {
        if (d > n / 10 && (e < -1 || d > n / 5))
            return {0, Rest::BelowHalf};
        d *= 10;
    }
    Magnitude whole = n / d;
    Magnitude remainder = n % d;
    for (; e > 0; --e) {
        if (whole > kWholeCap / 10)
            return {0, Rest::None, false};
        remainder *= 10;
        whole = whole * 10 + remainder / d;
        remainder %= d;
    }
    if (whole > kWholeCap)
        return {0, Rest::None, false};
    return {whole, RestOf(remainder, d)};
}

std::optional<std::int64_t> Truncated(const Ratio& r) {
    const WholeAndRest split = Split(r);
    if (!split.reached)
        return std::nullopt;
    return Signed(split.whole, r.negative);
}

// trunc(x + 1/2): up by one from a half on for x >= 0; for x < 0 toward zero by one below a
// half, so that -1,5 gives -1 and -0,7 gives 0.
std::optional<std::int64_t> HalfUp(const Ratio& r) {
    const WholeAndRest split = Split(r);
    if (!split.reached)
        return std::nullopt;
    const bool halfOrMore = split.rest >= Rest::Half;
    if (!r.negative)
        return Signed(split.whole + (halfOrMore ? 1 : 0), false);
    if (split.whole == 0)
        return 0;
    return Signed(split.whole - (halfOrMore ? 0 : 1), true);
}

// The double nearest to a ratio in one correctly rounded operation on exact operands: both
// terms within 2^53 and the power of ten exact in a double or in one of the terms.
std::optional<double> QuickDouble(const Ratio& r) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    // 10^k, and the largest term that stays exact in a double times 10^k, for k up to 15.
    static constexpr std::array<std::uint64_t, 16> kLargestExactTerm = [] {
        std::array<std::uint64_t, 16> terms{};
        for (std::size_t k = 0; k < terms.size(); ++k)
            terms[k] = kExact / kPowersOfTen.power[k];
        return terms;
    }();
    if (r.numerator > kExact || r.denominator > kExact)
        return std::nullopt;
    const auto n = static_cast<std::uint64_t>(r.numerator);
    const auto d = static_cast<std::uint64_t>(r.denominator);
    const long long e = r.exponent;
    if (e == 0)
        return static_cast<double>(n) / static_cast<double>(d);
    if (d == 1 && e > 0 && e <= 22)
        return static_cast<double>(n) * kPowers[e];
    if (d == 1 && e < 0 && e >= -22)
        return static_cast<double>(n) / kPowers[-e];
    if (e > 0 && e <= 15) {
        const auto k = static_cast<std::size_t>(e);
        if (n <= kLargestExactTerm[k])
            return static_cast<double>(n * kPowersOfTen.power[k]) / static_cast<double>(d);
    }
    if (e < 0 && e >= -15) {
        const auto k = static_cast<std::size_t>(-e);
        if (d <= kLargestExactTerm[k])
            return static_cast<double>(n) / static_cast<double>(d * kPowersOfTen.power[k]);
    }
    return std::nullopt;
}

// The float nearest to the value whose nearest double is `value`: the float nearest to that
// double, unless the double lies halfway between two floats (the value may lie on either side
// of it) or outside the normal float range.
std::optional<float> FloatOfNearestDouble(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= FLT_MIN && magnitude < FLT_MAX))
        return std::nullopt;
    // Halfway: of the 29 fraction bits a float drops, only the highest is set.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
    if ((bits & kDropped) == (std::uint64_t{1} << 28))
        return std::nullopt;
    return static_cast<float>(value);
}

std::string DecimalText(Magnitude magnitude) {
    if (magnitude == 0)
        return "0";
    std::string text;
    for (; magnitude != 0; magnitude /= 10)
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    return text;
}

// The nearest float or double of a ratio through a decimal text that the C reader rounds
// correctly: the whole part, enough places for the nearest value to be decided (a place that
// is not zero stands for everything beyond the last one written), and the power of ten.
template <typename Real>
Real NearestThroughText(const Ratio& r) {
    constexpr bool single = std::is_same_v<Real, float>;
    const long long lead = DigitCount(r.numerator) - DigitCount(r.denominator) + r.exponent;
    if (lead > (single ? 40 : 310))
        return std::numeric_limits<Real>::infinity();
    if (lead < (single ? -46 : -325))
        return 0;
    const Magnitude d = r.denominator;
    Magnitude remainder = r.numerator % d;
    std::string text = DecimalText(r.numerator / d);
    long long significant = text == "0" ? 0 : static_cast<long long>(text.size());
    // Any terminating quotient of a 64-bit denominator ends within 64 places.
    const long long needed =
        DigitCount(d) + 20 + (r.exponent < 0 ? -r.exponent : 0) + (lead > 0 ? lead : 0);
    text += '.';
    for (long long places = 0; remainder != 0 && (places < 64 || significant < needed); ++places) {
        remainder *= 10;
        const auto digit = static_cast<int>(remainder / d);
        remainder %= d;
        text += static_cast<char>('0' + digit);
        if (significant > 0 || digit != 0)
            ++significant;
    }
    if (remainder != 0)
        text += '1';
    text += 'e' + std::to_string(r.exponent);
    // The reader of the standard library rounds correctly and, unlike the C reader, never takes
    // the separator from the locale.
    Real value = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range)
        return lead > 0 ? std::numeric_limits<Real>::infinity() : 0;
    return value;
}

// The truncated magnitudes of the values strictly between two ratios of one sign, `nearZero` the
// one of the smaller magnitude: from the whole part of that one to the whole part just inside the
// other (one less where that one is a whole number itself).
ReadingResult TruncatedBetween(const Ratio& nearZero, const Ratio& farFromZero) {
    const WholeAndRest low = Split(nearZero);
    const WholeAndRest high = Split(farFromZero);
    if (!low.reached || !high.reached)
        return {};
    const Magnitude highInside =
        high.rest == Rest::None && high.whole > 0 ? high.whole - 1 : high.whole;
    if (highInside != low.whole)
        return {std::nullopt, true};
    return {Signed(low.whole, nearZero.negative), false};
}

// A ratio shifted by `places` decimal places and rounded to a whole number, halves away from
// zero.
std::optional<std::int64_t> RoundedAwayFromZero(Ratio r, int places) {
    r.exponent += places;
    const WholeAndRest split = Split(r);
    if (!split.reached)
        return std::nullopt;
    return Signed(split.whole + (split.rest >= Rest::Half ? 1 : 0), r.negative);
}

std::optional<ExactDecimal> RoundedToPlaces(const Ratio& r, int places) {
    const std::optional<std::int64_t> units = RoundedAwayFromZero(r, places);
    if (!units)
        return std::nullopt;
    return Normalised(*units, places);
}

template <typename Real>
Real Nearest(const Ratio& r) {
    if (r.denominator == 0)
        return std::numeric_limits<Real>::quiet_NaN();
    if (r.numerator == 0)
        return 0;
    Real magnitude = 0;
    const std::optional<double> quick = QuickDouble(r);
    if constexpr (std::is_same_v<Real, float>) {
        const std::optional<float> single = quick ? FloatOfNearestDouble(*quick) : std::nullopt;
        magnitude = single ? *single : NearestThroughText<float>(r);
    } else {
        magnitude = quick ? *quick : NearestThroughText<double>(r);
    }
    return r.negative ? -magnitude : magnitude;
}

// The digits of a decimal's mantissa, counted from the first one.
struct Mantissa {
    long long count = 0;
    long long wholeDigits = -1;  // the digits before the separator
    long long first = -1;        // the index of the first digit that is not 0
    std::int64_t kept = 0;       // the digits from `first` on, at most 18 of them
    bool cut = false;            // a digit that is not 0 lies beyond them
};

// Reads the mantissa's digits from text[i] on, with at most one separator among them; `i` stops
// after them.
Mantissa ReadMantissa(std::string_view text, std::size_t& i, char separator) {
    Mantissa m;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator && m.wholeDigits < 0) {
            m.wholeDigits = m.count;
            continue;
        }
        if (!IsDigit(c))
            break;
        const int digit = c - '0';
        if (m.first < 0 && digit != 0)
            m.first = m.count;
        if (m.first >= 0) {
            if (m.count - m.first < kSignificantDigits)
                m.kept = m.kept * 10 + digit;
            else if (digit != 0)
                m.cut = true;
        }
        ++m.count;
    }
    if (m.wholeDigits < 0)
        m.wholeDigits = m.count;
    return m;
}

// Reads the exponent that an 'E' or 'e' at text[i] starts (0 when none stands there); `i` stops
// after it. Nothing when it has no digits or lies beyond reach.
std::optional<long long> ReadExponent(std::string_view text, std::size_t& i) {
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e'))
        return 0;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i]))
        return std::nullopt;
    long long exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        exponent = exponent * 10 + (text[i] - '0');
        if (exponent > kExponentReach)
            return std::nullopt;
    }
    return negative ? -exponent : exponent;
}

}  // namespace

std::optional<DecimalReading> ReadDecimal(std::string_view text, char separator) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const Mantissa m = ReadMantissa(text, i, separator);
    if (m.count == 0)
        return std::nullopt;
    const std::optional<long long> exponent = ReadExponent(text, i);
    if (!exponent)
        return std::nullopt;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return std::nullopt;
    if (m.first < 0)
        return DecimalReading{};
    // The kept digits end at index first + keptCount - 1; their scale counts the places from
    // there to the separator, less the exponent.
    const long long keptCount = std::min<long long>(m.count - m.first, kSignificantDigits);
    const long long scale = m.first + keptCount - m.wholeDigits - *exponent;
    if (scale < INT_MIN + kSignificantDigits || scale > INT_MAX - kSignificantDigits)
        return std::nullopt;
    DecimalReading reading;
    reading.value = Normalised(negative ? -m.kept : m.kept, scale);
    if (m.cut)
        reading.beyond = Normalised(negative ? -(m.kept + 1) : m.kept + 1, scale);
    return reading;
}

std::optional<ExactDecimal> ParseExactDecimal(std::string_view text, char separator) {
    const std::optional<DecimalReading> reading = ReadDecimal(text, separator);
    if (!reading || reading->beyond)
        return std::nullopt;
    return reading->value;
}

ExactDecimal ExactDecimalOf(std::int64_t value) {
    return Normalised(value, 0);
}

std::optional<std::int64_t> TruncatedProduct(const ExactDecimal& value,
                                             const ExactDecimal& factor) {
    return Truncated(ProductRatio(value, factor));
}

std::optional<std::int64_t> WholePart(const ExactDecimal& value) {
    return Truncated(RatioOf(value));
}

std::optional<std::int64_t> TruncatedQuotient(const ExactDecimal& value,
                                              const ExactDecimal& divisor) {
    if (divisor.digits == 0)
        return std::nullopt;
    return Truncated(QuotientRatio(value, divisor));
}

std::optional<std::int64_t> RoundedHalfUpProduct(const ExactDecimal& value,
                                                 const ExactDecimal& factor) {
    return HalfUp(ProductRatio(value, factor));
}

std::optional<std::int64_t> RoundedHalfUpQuotient(const ExactDecimal& value,
                                                  const ExactDecimal& divisor) {
    if (divisor.digits == 0)
        return std::nullopt;
    return HalfUp(QuotientRatio(value, divisor));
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

ReadingResult WholePart(const DecimalReading& reading) {
    if (!reading.beyond)
        return {WholePart(reading.value), false};
    return TruncatedBetween(RatioOf(reading.value), RatioOf(*reading.beyond));
}

ReadingResult TruncatedQuotient(const DecimalReading& reading, const ExactDecimal& divisor) {
    if (!reading.beyond || divisor.digits == 0)
        return {TruncatedQuotient(reading.value, divisor), false};
    return TruncatedBetween(QuotientRatio(reading.value, divisor),
                            QuotientRatio(*reading.beyond, divisor));
}

ReadingResult TruncatedQuotient(const ExactDecimal& dividend, const DecimalReading& reading) {
    if (!reading.beyond)
        return {TruncatedQuotient(dividend, reading.value), false};
    // The bound further from zero gives the smaller quotient.
    return TruncatedBetween(QuotientRatio(dividend, *reading.beyond),
                            QuotientRatio(dividend, reading.value));
}

std::optional<ExactDecimal> RoundedToPlaces(const ExactDecimal& value, int places) {
    return RoundedToPlaces(RatioOf(value), places);
}

std::optional<ExactDecimal> RoundedProductToPlaces(const ExactDecimal& value,
                                                   const ExactDecimal& factor, int places) {
    return RoundedToPlaces(ProductRatio(value, factor), places);
}

std::optional<ExactDecimal> RoundedQuotientToPlaces(const ExactDecimal& value,
                                                    const ExactDecimal& divisor, int places) {
    if (divisor.digits == 0)
        return std::nullopt;
    return RoundedToPlaces(QuotientRatio(value, divisor), places);
}

std::optional<std::string> FixedText(const ExactDecimal& value, int places, char separator) {
    constexpr long long kMostWholeDigits = 64;
    const int shown = std::max(places, 0);
    const std::optional<ExactDecimal> rounded = RoundedToPlaces(value, shown);
    if (!rounded)
        return std::nullopt;
    // The digits stand for digits x 10^-scale, the scale at most `shown` after the rounding.
    char digits[24];
    const std::to_chars_result written = std::to_chars(
        digits, digits + sizeof digits, static_cast<std::uint64_t>(MagnitudeOf(rounded->digits)));
    const auto count = static_cast<long long>(written.ptr - digits);
    const long long zerosAfter = shown - rounded->scale;   // to `shown` places
    const long long wholeDigits = count - rounded->scale;  // before the separator, may be <= 0
    if (wholeDigits > kMostWholeDigits)
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(wholeDigits, 1LL) + shown + 2));
    if (rounded->digits < 0)
        text += '-';
    if (wholeDigits <= 0) {
        text += '0';
        if (shown > 0) {
            text += separator;
            text.append(static_cast<std::size_t>(-wholeDigits), '0');
            text.append(digits, static_cast<std::size_t>(count));
        }
    } else if (wholeDigits >= count) {
        text.append(digits, static_cast<std::size_t>(count));
        text.append(static_cast<std::size_t>(wholeDigits - count), '0');
        if (shown > 0)
            text += separator;
    } else {
        text.append(digits, static_cast<std::size_t>(wholeDigits));
        text += separator;
        text.append(digits + wholeDigits, static_cast<std::size_t>(count - wholeDigits));
    }
    if (shown > 0)
        text.append(static_cast<std::size_t>(std::min(zerosAfter, static_cast<long long>(shown))),
                    '0');
    return text;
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
    // A whole number within the floats' unit step is its own shortest decimal.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value))
        return ExactDecimalOf(static_cast<std::int64_t>(value));
    // The scientific form: its digits are the fewest that read back as the float (the plain
    // form writes whole numbers out in full, "134219008" for the float of 134219000).
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return ParseExactDecimal(std::string_view(text, static_cast<std::size_t>(written.ptr - text)),
                             '.');
}

float NearestFloat(const ExactDecimal& value) {
    return Nearest<float>(RatioOf(value));
}

double NearestDouble(const ExactDecimal& value) {
    return Nearest<double>(RatioOf(value));
}

float NearestFloatOfProduct(const ExactDecimal& a, const ExactDecimal& b) {
    return Nearest<float>(ProductRatio(a, b));
}

float NearestFloatOfQuotient(const ExactDecimal& a, const ExactDecimal& b) {
    return Nearest<float>(QuotientRatio(a, b));
}

}  // namespace txt
