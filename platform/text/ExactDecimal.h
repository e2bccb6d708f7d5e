#pragma once
// Decimal numbers held exactly, for the places where a typed value meets a gain or a factor.
// A binary float cannot hold 0,53 or 0,1, so 0,53 x 100 or 5 / 0,1 computed in floating point
// lands just below the step and truncates one step toward zero. Here the text's own digits are
// multiplied or divided, and only what lies between two steps is truncated toward zero (or
// rounded, where a drive rounds); a float or double is made from the exact result in one
// rounding to nearest.

#include <cstdint>
#include <optional>
#include <string>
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

// What the values of a reading give truncated toward zero: the result of its value when the text
// was read whole; for a text cut after 18 digits the one result that every value strictly between
// its two bounds gives, or nothing with `digitsDecide` where they give more than one (the digits
// beyond the 18th decide). Nothing without `digitsDecide` where the result leaves the 64-bit
// range or the divisor is 0.
struct ReadingResult {
    std::optional<std::int64_t> value;
    bool digitsDecide = false;

    bool operator==(const ReadingResult&) const = default;
};
// The whole part, the reading / divisor and dividend / the reading.
ReadingResult WholePart(const DecimalReading& reading);
ReadingResult TruncatedQuotient(const DecimalReading& reading, const ExactDecimal& divisor);
ReadingResult TruncatedQuotient(const ExactDecimal& dividend, const DecimalReading& reading);

// value, value x factor and value / divisor rounded to `places` decimal places, to the nearest
// and halves away from zero as a decimal is rounded (0,0625 to three places is 0,063); nothing
// where the digits leave the 64-bit range or the divisor is 0.
std::optional<ExactDecimal> RoundedToPlaces(const ExactDecimal& value, int places);
std::optional<ExactDecimal> RoundedProductToPlaces(const ExactDecimal& value,
                                                   const ExactDecimal& factor, int places);
std::optional<ExactDecimal> RoundedQuotientToPlaces(const ExactDecimal& value,
                                                    const ExactDecimal& divisor, int places);

// The text of `value` with exactly `places` decimal places after `separator`, a '-' before a
// negative value: 12,5 at three places is "12,500" (a value with more places is rounded as
// above). Nothing for a value whose text would have more than 64 digits before the separator.
std::optional<std::string> FixedText(const ExactDecimal& value, int places, char separator = ',');

// a x b exactly; nothing when the digits leave the 64-bit range.
std::optional<ExactDecimal> ExactProduct(const ExactDecimal& a, const ExactDecimal& b);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const ExactDecimal& a, const ExactDecimal& b);

// The decimal of the fewest significant digits that reads back as `value`: a float made from a
// text of up to six significant digits gives that text's value back. Nothing for infinity or
// NaN.
std::optional<ExactDecimal> ShortestDecimalOf(float value);

// The float and the double nearest to a decimal, and the float nearest to a product and to a
// quotient of two (ties to even); infinity beyond their range, NaN for a divisor 0. They never
// consult the C locale.
float NearestFloat(const ExactDecimal& value);
double NearestDouble(const ExactDecimal& value);
float NearestFloatOfProduct(const ExactDecimal& a, const ExactDecimal& b);
float NearestFloatOfQuotient(const ExactDecimal& a, const ExactDecimal& b);

}  // namespace txt
