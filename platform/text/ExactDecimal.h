#pragma once
// Decimal numbers held exactly, for the places where a typed value meets a gain or a factor.
// A binary float cannot hold 0,53 or 0,1, so 0,53 x 100 or 5 / 0,1 computed in floating point
// lands just below the step and truncates one step toward zero. Here the text's own digits are
// multiplied or divided, and only what lies between two steps is truncated toward zero (or
// rounded, where a drive rounds); a float or double is made from the exact result in one
// rounding to nearest.

#include <cstdint>
#include <optional>
#include <string_view>

namespace txt {

// The value digits x 10^-scale. Trailing zeros of the digits are dropped, so 1,50 and 1,5 are
// the same; zero has scale 0. (The functions below also take digits with trailing zeros.)
struct ExactDecimal {
    std::int64_t digits = 0;
    int scale = 0;

    bool operator==(const ExactDecimal&) const = default;
};

// A decimal text: optional blanks, an optional sign, digits with at most one `separator` (at
// least one digit in all), an optional exponent ('E' or 'e', optional sign, digits), optional
// trailing blanks. Nothing for any other text, and for a value beyond reach: more than 18
// significant digits (trailing zeros do not count) or an exponent beyond 100000.
std::optional<ExactDecimal> ParseExactDecimal(std::string_view text, char separator = ',');

// The same text with any number of significant digits. `value` holds the first 18; when a digit
// other than 0 follows them, `beyond` is `value` one unit of its 18th digit further from zero,
// and the text's value lies strictly between the two. A result that is the same at both ends is
// the text's own.
struct DecimalReading {
    ExactDecimal value;
    std::optional<ExactDecimal> beyond;
};
std::optional<DecimalReading> ReadDecimal(std::string_view text, char separator = ',');

// An integer as an exact decimal.
ExactDecimal ExactDecimalOf(std::int64_t value);

// The whole part of `value`, truncated toward zero ("-0,7" gives 0); nothing when it leaves the
// 64-bit range.
std::optional<std::int64_t> WholePart(const ExactDecimal& value);

// value x factor, truncated toward zero; nothing when the result leaves the 64-bit range.
std::optional<std::int64_t> TruncatedProduct(const ExactDecimal& value, const ExactDecimal& factor);

// value / divisor, truncated toward zero; nothing for a divisor 0 or a result outside the
// 64-bit range.
std::optional<std::int64_t> TruncatedQuotient(const ExactDecimal& value,
                                              const ExactDecimal& divisor);

// value x factor and value / divisor rounded half up as "the truncation of x + 0,5": 3,5 gives
// 4, -0,7 gives 0, -1,5 gives -1. Nothing as for the truncated forms.
std::optional<std::int64_t> RoundedHalfUpProduct(const ExactDecimal& value,
                                                 const ExactDecimal& factor);
std::optional<std::int64_t> RoundedHalfUpQuotient(const ExactDecimal& value,
                                                  const ExactDecimal& divisor);

// A text's value times a factor's, both decimal texts with the same separator, truncated toward
// zero: the one call for "typed value x gain". Nothing when either is no number or the result
// leaves the 64-bit range.
std::optional<std::int64_t> TruncatedProduct(std::string_view valueText,
                                             std::string_view factorText, char separator = ',');

// A text's value divided by a factor's, truncated toward zero; as above.
std::optional<std::int64_t> TruncatedQuotient(std::string_view valueText,
                                              std::string_view divisorText, char separator = ',');

// a x b exactly; nothing when the digits leave the 64-bit range.
std::optional<ExactDecimal> ExactProduct(const ExactDecimal& a, const ExactDecimal& b);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const ExactDecimal& a, const ExactDecimal& b);

// The decimal of the fewest significant digits that reads back as `value`: a float made from a
// text of up to six significant digits gives that text's value back. Nothing for infinity or
// NaN.
std::optional<ExactDecimal> ShortestDecimalOf(float value);

// The float and the double nearest to a decimal, to a product and to a quotient of two (ties to
// even); infinity beyond their range, NaN for a divisor 0.
float NearestFloat(const ExactDecimal& value);
double NearestDouble(const ExactDecimal& value);
float NearestFloatOfProduct(const ExactDecimal& a, const ExactDecimal& b);
double NearestDoubleOfProduct(const ExactDecimal& a, const ExactDecimal& b);
float NearestFloatOfQuotient(const ExactDecimal& a, const ExactDecimal& b);
double NearestDoubleOfQuotient(const ExactDecimal& a, const ExactDecimal& b);

}  // namespace txt
