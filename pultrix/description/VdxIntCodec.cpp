/*
 * Converts numbers to the drive's 16-bit decimal register word and turns such words back into
 * text. FloatToRegister chooses between the unscaled form (65536 plus an integer) and a word with
 * a four-bit power of ten. It scales through Scaled so that decimal inputs land on exact integers.
 * SignedExponentWord builds on that result by negating its mantissa, and ExponentWordToText and
 * MantissaSign read the same bit layout back.
 */
#include "pultrix/description/VdxIntCodec.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/NumberText.h"

namespace pultrix {
namespace {

constexpr std::int32_t kVdxFlag = 0x8000;
constexpr std::int32_t kUnscaledBase = 65536;
// Bit 15 set, exponent field 13 and mantissa 0.
constexpr std::int32_t kZeroWord = 0xE800;
constexpr std::int32_t kMantissaMask = 0x7FF;
constexpr std::int32_t kMantissaMax = 2047;
constexpr std::int32_t kPositiveMantissaMax = 1024;
constexpr std::int32_t kNegativeMantissaMax = 1023;
constexpr int kMaxExponent = 7;
constexpr int kMaxDecimals = 8;

long double PowerOfTen(int exponent) {
    long double result = 1.0L;
    for (int i = 0; i < exponent; ++i) {
        result *= 10.0L;
    }
    return result;
}

// `value` times 10^exponent. A product within a few units of the last digit of an integer is
// taken as that integer, so that 0,15 scaled by 1000 counts as 150 and not as 150 and a little.
long double Scaled(long double value, int exponent) {
    const long double product =
        exponent >= 0 ? value * PowerOfTen(exponent) : value / PowerOfTen(-exponent);
    const long double nearest = std::round(product);
    // Relative above 1, so large products snap to their integer as readily as small ones.
    const long double tolerance = 1e-9L * std::fmax(1.0L, std::fabs(product));
    return std::fabs(product - nearest) <= tolerance ? nearest : product;
}

[[noreturn]] void ThrowOutOfRange(double value) {
    throw std::out_of_range("Value outside the register range: " + txt::FloatToStr(value));
}

}  // namespace

std::int32_t FloatToRegister(double value) {
    if (!std::isfinite(value) || value < 0) {
        ThrowOutOfRange(value);
    }
    if (value == 0) {
        return kZeroWord;
    }
    const long double x = value;
    // The loop finds the smallest k with x/10^k within 2047, and the word takes one power more:
    // 3000 gives k 1, exponent 2, mantissa 30, word 32768 + 4096 + 30 = 36894.
    if (Scaled(x, 0) > kMantissaMax) {
        int k = 0;
        while (Scaled(x, -k) > kMantissaMax) {
            ++k;
        }
        const int exponent = k + 1;
        if (exponent > kMaxExponent) {
            ThrowOutOfRange(value);
        }
        const auto mantissa = static_cast<std::int32_t>(std::ceil(Scaled(x, -exponent)));
        return kVdxFlag + exponent * 2048 + mantissa;
    }
    // The smallest count of decimals that leaves at least 20,47 before the separator.
    int decimals = 0;
    // For 1,5 the products 150 and 1500 stay below 2047 and 15000 ends the loop at 2 decimals:
    // mantissa 150, exponent field 16 - 2 = 14, word 61590.
    while (Scaled(x, decimals + 2) < kMantissaMax) {
        ++decimals;
        // At 9 decimals the field would be 7, which reads as a positive power.
        if (decimals > kMaxDecimals) {
            ThrowOutOfRange(value);
        }
    }
    const auto mantissa = static_cast<std::int32_t>(std::ceil(Scaled(x, decimals)));
    if (decimals == 0) {
        // 100 ends the loop at once (10000 >= 2047) and gives 65636.
        return kUnscaledBase + mantissa;
    }
    return kVdxFlag + (16 - decimals) * 2048 + mantissa;
}

std::int32_t SignedExponentWord(double value) {
    // NaN also takes this branch, and FloatToRegister refuses it.
    if (!(value < 0))
        return FloatToRegister(value);
    const std::int32_t magnitude = FloatToRegister(-value);
    if (magnitude > kUnscaledBase) {
        const std::int32_t whole = magnitude - kUnscaledBase;
        if (whole <= kNegativeMantissaMax)
            return kVdxFlag + (2048 - whole);
        // Above 1023 the whole number is divided by ten and rounded up: -1500 gives 150 tenths and
        // 32768 + 2048 + 1898.
        const auto tenths = static_cast<std::int32_t>(std::ceil(Scaled(-value, -1)));
        return kVdxFlag + 1 * 2048 + (2048 - tenths);
    }
    const std::int32_t mantissa = magnitude & kMantissaMask;
    // A scaled word keeps its flag and exponent bits; only the mantissa is negated.
    return (magnitude & ~kMantissaMask) + (2048 - mantissa);
}

std::string ExponentWordToText(std::int32_t value) {
    const bool flagSet = (value & kVdxFlag) != 0;
    // The unscaled form lies above 65535 with bit 15 clear, so it must be caught before the
    // plain-integer case.
    if (value > kUnscaledBase && !flagSet) {
        return txt::IntToStr(value - kUnscaledBase);
    }
    if (!flagSet) {
        return txt::IntToStr(value);
    }
    const std::int32_t mantissa = value & kMantissaMask;
    if (mantissa == 0) {
        return "0";
    }
    const int exponent = (value >> 11) & 15;
    const bool negative = mantissa > kPositiveMantissaMax;
    const std::string digits = txt::IntToStr(negative ? 2048 - mantissa : mantissa);

    std::string text;
    if (exponent <= kMaxExponent) {
        text = digits + std::string(exponent, '0');
    } else {
        // Fields 8 to 15 are negative powers: 61590 (field 14, mantissa 150) reads "1,50", and
        // mantissa 5 with field 13 reads "0,005".
        const std::size_t decimals = 16 - exponent;
        if (digits.size() > decimals) {
            text = digits.substr(0, digits.size() - decimals) + "," +
                   digits.substr(digits.size() - decimals);
        } else {
            text = "0," + std::string(decimals - digits.size(), '0') + digits;
        }
    }
    return negative ? "-" + text : text;
}

std::int32_t MantissaSign(std::uint16_t word) {
    const std::int32_t mantissa = word & kMantissaMask;
    if ((word & kVdxFlag) != 0 && mantissa > kPositiveMantissaMax) {
        return 2048 - mantissa;
    }
    return 0;
}

}  // namespace pultrix
