#include "korvane/drive/SixByteReal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace korvane {

namespace {

__extension__ typedef unsigned __int128 Wide;

// The decimal of the fewest digits within one unit (2^exponent) of mantissa x 2^exponent for an
// exponent of 0 or below, the nearest of that many digits, checked in whole numbers; nothing
// where the numbers would leave 128 bits (magnitudes below about 10^-18).
std::optional<txt::ExactDecimal> ShortestWithinUnitOfFraction(std::uint64_t mantissa,
                                                              int exponent) {
    if (exponent < -100)
        return std::nullopt;
    const Wide m = mantissa;
    const Wide units = Wide{1} << -exponent;  // value = m / units
    const double value = std::ldexp(static_cast<double>(mantissa), exponent);
    const int lead = static_cast<int>(std::floor(std::log10(value)));
    for (int place = lead + 1; place >= lead - 16; --place) {
        if (place > 0 ? -exponent + 4 * place > 124 : -place > 25)
            return std::nullopt;
        Wide power = 1;
        for (int i = 0; i < std::abs(place); ++i)
            power *= 10;
        // The distance of n x 10^place from the value, in units of 1 / (units x 10^-place) for
        // places below 0 and of 1 / units otherwise; within one unit of the value it is at most
        // `within`.
        const Wide scaledValue = place >= 0 ? m : m * power;
        const Wide step = place >= 0 ? units * power : units;
        const Wide within = place >= 0 ? 1 : power;
        // The nearest n from the double quotient, which is off by one at most.
        const double estimate =
            place >= 0 ? value / static_cast<double>(power) : value * static_cast<double>(power);
        const auto guess = static_cast<std::int64_t>(std::llround(estimate));
        std::optional<std::int64_t> best;
        Wide bestDistance = 0;
        for (std::int64_t n = std::max<std::int64_t>(0, guess - 1); n <= guess + 1; ++n) {
            const Wide at = static_cast<Wide>(n) * step;
            const Wide distance = at > scaledValue ? at - scaledValue : scaledValue - at;
            if (distance <= within && (!best || distance < bestDistance)) {
                best = n;
                bestDistance = distance;
            }
        }
        if (best)
            return txt::ExactProduct(txt::ExactDecimalOf(*best), txt::ExactDecimal{1, -place});
    }
    return std::nullopt;
}

// The same for a whole number mantissa x 2^exponent (exponent above 0, below 2^127): the
// decimals n x 10^place, checked in whole numbers.
std::optional<txt::ExactDecimal> ShortestWithinUnitOfWhole(std::uint64_t mantissa, int exponent) {
    const Wide value = Wide{mantissa} << exponent;
    const Wide unit = Wide{1} << exponent;
    int digits = 0;
    for (Wide rest = value; rest != 0; rest /= 10)
        ++digits;
    for (int place = std::min(digits, 38); place >= 0; --place) {
        Wide power = 1;
        for (int i = 0; i < place; ++i)
            power *= 10;
        const Wide below = value / power;
        std::optional<Wide> best;
        Wide bestDistance = 0;
        for (const Wide n : {below, below + 1}) {
            const Wide at = n * power;
            const Wide distance = at > value ? at - value : value - at;
            if (distance <= unit && (!best || distance < bestDistance)) {
                best = n;
                bestDistance = distance;
            }
        }
        if (best) {
            if (*best > static_cast<Wide>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return txt::ExactProduct(txt::ExactDecimalOf(static_cast<std::int64_t>(*best)),
                                     txt::ExactDecimal{1, -place});
        }
    }
    return std::nullopt;
}

// A positive number in the scientific form of to_chars, "d.ddde+x": its significant digits
// without trailing zeros and the power of ten of the first.
struct Scientific {
    std::string digits;
    long exponent = 0;
};

Scientific ReadScientific(std::string_view text) {
    Scientific number;
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e))
        if (c != '.')
            number.digits += c;
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    number.exponent);
    return number;
}

// The order of two positive numbers in that form.
int CompareScientific(const Scientific& a, const Scientific& b) {
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    return a.digits.compare(b.digits) < 0 ? -1 : a.digits == b.digits ? 0 : 1;
}

// A positive double in that form with `places` digits after the first; with many places the
// exact value of the double.
std::string ScientificText(double value, int places) {
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, places);
    return std::string(text, written.ptr);
}

// The same shortest decimal for any exponent, from the nearest texts of 1 to 17 digits, each
// compared with the exact ends of the unit around the value (the doubles hold them exactly).
std::optional<txt::ExactDecimal> ShortestWithinUnitOfText(std::uint64_t mantissa, int exponent) {
    constexpr int kExactPlaces = 360;  // more than any of these doubles has digits
    const double value = std::ldexp(static_cast<double>(mantissa), exponent);
    const Scientific low = ReadScientific(
        ScientificText(std::ldexp(static_cast<double>(mantissa - 1), exponent), kExactPlaces));
    const Scientific high = ReadScientific(
        ScientificText(std::ldexp(static_cast<double>(mantissa + 1), exponent), kExactPlaces));
    for (int places = 0; places <= 16; ++places) {
        const std::string text = ScientificText(value, places);
        const Scientific candidate = ReadScientific(text);
        if (CompareScientific(low, candidate) <= 0 && CompareScientific(candidate, high) <= 0)
            return txt::ParseExactDecimal(text, '.');
    }
    return std::nullopt;
}

}  // namespace

float RealToFloat(const std::uint8_t* bytes) {
    if (bytes[0] < 3)
        return 0.0f;  // 0, or below the float range
    const std::uint32_t bits = (static_cast<std::uint32_t>(bytes[5] & 0x80) << 24) |
                               (static_cast<std::uint32_t>(bytes[0] - 2) << 23) |
                               (static_cast<std::uint32_t>(bytes[5] & 0x7F) << 16) |
                               (static_cast<std::uint32_t>(bytes[4]) << 8) | bytes[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<txt::ExactDecimal> RealToDecimal(const std::uint8_t* bytes) {
    if (bytes[0] < 3)
        return txt::ExactDecimal{};  // as RealToFloat: 0, or below the float range
    const std::uint64_t mantissa = (std::uint64_t{1} << 39) |
                                   (static_cast<std::uint64_t>(bytes[5] & 0x7F) << 32) |
                                   (static_cast<std::uint64_t>(bytes[4]) << 24) |
                                   (static_cast<std::uint64_t>(bytes[3]) << 16) |
                                   (static_cast<std::uint64_t>(bytes[2]) << 8) | bytes[1];
    const int exponent = bytes[0] - 129 - 39;
    const bool negative = (bytes[5] & 0x80) != 0;
    // The real is the decimal its maker meant, rounded or cut to 39 bits: the shortest decimal
    // within one unit of its last bit, found in whole numbers where 128 bits hold them.
    std::optional<txt::ExactDecimal> decimal =
        exponent > 0 ? ShortestWithinUnitOfWhole(mantissa, exponent)
                     : ShortestWithinUnitOfFraction(mantissa, exponent);
    if (!decimal)
        decimal = ShortestWithinUnitOfText(mantissa, exponent);
    if (decimal && negative)
        decimal->digits = -decimal->digits;
    return decimal;
}

}  // namespace korvane
