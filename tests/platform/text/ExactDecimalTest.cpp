#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/ExactDecimal.h"
#include "tests/platform/text/ExactTexts.h"

namespace {

using txt::ExactDecimal;
using txt::ParseExactDecimal;
using txt::TruncatedProduct;
using txt::TruncatedQuotient;

// Whole numbers of the compiler's beyond 64 bits, for the oracles.
__extension__ typedef __int128 Wide;

// The text of step n at `decimals` places: 5 at 2 places is "0,05", -80002 is "-800,02".
std::string StepText(std::int64_t n, int decimals, char separator) {
    std::string digits = std::to_string(std::llabs(n));
    if (decimals > 0) {
        if (static_cast<int>(digits.size()) <= decimals)
            digits.insert(0, static_cast<std::size_t>(decimals + 1 - digits.size()), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, separator);
    }
    return (n < 0 ? "-" : "") + digits;
}

TEST(ExactDecimal, EveryStepTimesItsGainIsThatStep) {
    const struct {
        const char* gain;
        int decimals;
    } gains[] = {{"1", 0}, {"10", 1}, {"100", 2}, {"1000", 3}};
    for (const auto& g : gains) {
        const std::optional<ExactDecimal> gain = ParseExactDecimal(g.gain);
        ASSERT_TRUE(gain);
        for (std::int64_t n = -100000; n <= 100000; ++n) {
            const std::string text = StepText(n, g.decimals, ',');
            const std::optional<ExactDecimal> value = ParseExactDecimal(text);
            ASSERT_TRUE(value) << text;
            ASSERT_EQ(TruncatedProduct(*value, *gain), n) << text << " x " << g.gain;
            // A digit beyond the step lies between two steps: truncated toward zero.
            ASSERT_EQ(TruncatedProduct(text + (g.decimals ? "7" : ",7"), g.gain), n)
                << text << "7 x " << g.gain;
        }
    }
}

TEST(ExactDecimal, EveryStepDividedByADecimalFactorIsThatStep) {
    // Factors as a description file writes them, with '.' and six places.
    const struct {
        const char* factor;
        int decimals;
        std::int64_t steps;  // steps of the factor in one unit
    } factors[] = {
        {"0.100000", 1, 10}, {"0.010000", 2, 100}, {"0.001000", 3, 1000}, {"1.000000", 0, 1}};
    for (const auto& f : factors) {
        for (std::int64_t n = -100000; n <= 100000; ++n) {
            const std::string text = StepText(n, f.decimals, '.');
            ASSERT_EQ(TruncatedQuotient(text, f.factor, '.'), n) << text << " / " << f.factor;
            ASSERT_EQ(TruncatedProduct(StepText(n, 0, '.'), f.factor, '.'), n / f.steps)
                << n << " x " << f.factor;
        }
    }
}

// A value and a factor with the result of their product and of their quotient.
struct ProductAndQuotient {
    const char* value;
    const char* factor;
    std::optional<std::int64_t> product;
    std::optional<std::int64_t> quotient;
};

TEST(ExactDecimal, TruncatesTowardZeroBetweenSteps) {
    const ProductAndQuotient cases[] = {
        {"0,537", "100", 53, 0},
        {"-0,537", "100", -53, 0},
        {"0,53", "100", 53, 0},
        {"-80,02", "100", -8002, 0},
        {"5", "0,1", 0, 50},
        {"5", "0,5", 2, 10},
        {"-5", "0,3", -1, -16},
        {"10", "3", 30, 3},
        {"-10", "3", -30, -3},
        {"1,5E2", "1", 150, 150},
        {"15e-1", "1", 1, 1},
        {"  +2,50 ", "4", 10, 0},
        {"0", "0", 0, std::nullopt},
        {"1", "0", 0, std::nullopt},
        {"922337203685477580", "10", 9223372036854775800, 92233720368547758},
        {"922337203685477580", "100", std::nullopt, 9223372036854775},
        {"-922337203685477580", "10", -9223372036854775800, -92233720368547758},
        {"1E30", "1", std::nullopt, std::nullopt},
        {"1E-30", "1E30", 1, 0},
        {"1", "1E-30", 0, std::nullopt},
        {"1", "1E30", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncatedProduct(c.value, c.factor), c.product) << c.value << " x " << c.factor;
        EXPECT_EQ(TruncatedQuotient(c.value, c.factor), c.quotient) << c.value << " / " << c.factor;
    }
    // The whole part alone, as a whole-number field takes a typed decimal.
    const struct {
        const char* value;
        std::optional<std::int64_t> whole;
    } wholes[] = {
        {"12,9", 12}, {"-12,9", -12}, {"-0,7", 0}, {"1,5E2", 150}, {"1E30", std::nullopt}};
    for (const auto& w : wholes)
        EXPECT_EQ(WholePart(*ParseExactDecimal(w.value)), w.whole) << w.value;
}

TEST(ExactDecimal, ReadsTheDigitsAsWritten) {
    EXPECT_EQ(ParseExactDecimal("1,50"), (ExactDecimal{15, 1}));
    EXPECT_EQ(ParseExactDecimal("-0,05"), (ExactDecimal{-5, 2}));
    EXPECT_EQ(ParseExactDecimal("1200"), (ExactDecimal{12, -2}));
    EXPECT_EQ(ParseExactDecimal("0,000"), (ExactDecimal{0, 0}));
    EXPECT_EQ(ParseExactDecimal(",5"), (ExactDecimal{5, 1}));
    EXPECT_EQ(ParseExactDecimal("5,"), (ExactDecimal{5, 0}));
    EXPECT_EQ(ParseExactDecimal("0.100000", '.'), (ExactDecimal{1, 1}));
    // 18 significant digits are within reach, trailing zeros do not count.
    EXPECT_EQ(ParseExactDecimal("123456789012345678000"), (ExactDecimal{123456789012345678, -3}));
    EXPECT_EQ(ParseExactDecimal("1000000000000000000000,0000000000000"), (ExactDecimal{1, -21}));
    EXPECT_EQ(ParseExactDecimal("100,0500"), (ExactDecimal{10005, 2}));
    EXPECT_EQ(ParseExactDecimal("-0,000000000000000000000012345678901234567800"),
              (ExactDecimal{-123456789012345678, 40}));
    EXPECT_EQ(txt::ExactDecimalOf(-4500), (ExactDecimal{-45, -2}));
    EXPECT_EQ(txt::ExactDecimalOf(0), (ExactDecimal{0, 0}));
    for (const char* bad :
         {"", " ", ",", "-", "+-1", "1,2,3", "1.5", "1E", "1E+", "E3", "12a", "1 2", "\t1",
          "1E100001", "1234567890123456789", "0,1234567890123456789"})
        EXPECT_EQ(ParseExactDecimal(bad), std::nullopt) << "'" << bad << "'";
    EXPECT_EQ(ParseExactDecimal("1,5", '.'), std::nullopt);
}

TEST(ExactDecimal, ProductsAndOrderAreExact) {
    const struct {
        const char* a;
        const char* b;
        std::optional<ExactDecimal> product;
        int order;  // of a against b
    } cases[] = {
        {"0,1", "49", ExactDecimal{49, 1}, -1},
        {"0,01", "4", ExactDecimal{4, 2}, -1},
        {"2,5", "4", ExactDecimal{1, -1}, -1},
        {"-1,5", "0,2", ExactDecimal{-3, 1}, -1},
        {"0,1", "0,100000", ExactDecimal{1, 2}, 0},
        {"400", "400,00001", ExactDecimal{160000004, 3}, -1},
        {"1,23", "1,2", ExactDecimal{1476, 3}, 1},
        {"-1,23", "-1,2", ExactDecimal{1476, 3}, -1},
        {"0", "-5", ExactDecimal{}, 1},
        {"0", "0", ExactDecimal{}, 0},
        {"999999999999999999", "999999999999999999E-18", std::nullopt, 1},
        {"123456789012345678", "1E-40", ExactDecimal{123456789012345678, 40}, 1},
    };
    for (const auto& c : cases) {
        const std::optional<ExactDecimal> a = ParseExactDecimal(c.a);
        const std::optional<ExactDecimal> b = ParseExactDecimal(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(txt::ExactProduct(*a, *b), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(txt::Compare(*a, *b), c.order) << c.a << " <=> " << c.b;
        EXPECT_EQ(txt::Compare(*b, *a), -c.order) << c.b << " <=> " << c.a;
    }
}

TEST(ExactDecimal, AFloatGivesBackEveryTextOfSixSignificantDigits) {
    // Every text of three places from 0.000 to 999.999, and texts of six places and whole
    // numbers of both signs at a prime stride: read into a float, the shortest decimal is the
    // text again, and the nearest float of that decimal is the float itself.
    const struct {
        int places;
        std::int64_t from;
        std::int64_t stride;
    } sweeps[] = {{3, 0, 1}, {6, -999999, 97}, {0, -999999, 97}};
    for (const auto& sweep : sweeps) {
        const int places = sweep.places;
        for (std::int64_t n = sweep.from; n <= 999999; n += sweep.stride) {
            const std::string text = StepText(n, places, '.');
            const float value = std::strtof(text.c_str(), nullptr);
            const std::optional<ExactDecimal> shortest = txt::ShortestDecimalOf(value);
            ASSERT_EQ(shortest, ParseExactDecimal(text, '.')) << text;
            ASSERT_EQ(txt::NearestFloat(*shortest), value) << text;
        }
    }
    EXPECT_EQ(txt::ShortestDecimalOf(0.1f), (ExactDecimal{1, 1}));
    EXPECT_EQ(txt::ShortestDecimalOf(1.0e30f), (ExactDecimal{1, -30}));
    EXPECT_EQ(txt::ShortestDecimalOf(std::numeric_limits<float>::infinity()), std::nullopt);
    EXPECT_EQ(txt::ShortestDecimalOf(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(txt::NearestDouble(ExactDecimal{1, 1}), 0.1);
    EXPECT_EQ(txt::NearestFloat(ExactDecimal{1, -39}), std::numeric_limits<float>::infinity());
    EXPECT_EQ(txt::NearestDouble(ExactDecimal{-1, 400}), 0.0);
}

// The whole 64-bit range holds: -2^63 is a result like any other, 2^63 is not.
TEST(ExactDecimal, TheLowestSixtyFourBitResultIsReached) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(TruncatedProduct("-2147483648", "4294967296"), kLowest);
    EXPECT_EQ(TruncatedProduct("2147483648", "-4294967296"), kLowest);
    EXPECT_EQ(TruncatedProduct("2147483648", "4294967296"), std::nullopt);
    EXPECT_EQ(TruncatedQuotient("-72057594037927936", "0,0078125"), kLowest);
    EXPECT_EQ(TruncatedQuotient("72057594037927936", "0,0078125"), std::nullopt);
    EXPECT_EQ(TruncatedProduct("-2147483648,001", "4294967296"), std::nullopt);
    EXPECT_EQ(txt::WholePart(ExactDecimal{kLowest, 0}), kLowest);
    EXPECT_EQ(txt::ExactProduct(ExactDecimal{-2147483648, 0}, ExactDecimal{4294967296, 0}),
              (ExactDecimal{kLowest, 0}));
    EXPECT_EQ(txt::RoundedHalfUpProduct(ExactDecimal{-2147483648, 0}, ExactDecimal{4294967296, 0}),
              kLowest + 1);  // trunc(-2^63 + 1/2)
    EXPECT_EQ(txt::RoundedHalfUpQuotient(ExactDecimal{-1, 0}, ExactDecimal{1, 19}),
              std::nullopt);  // -10^19
}

// "The truncation of x + 0,5", for products and quotients, in a table of corners and against
// whole-number arithmetic over a sweep of three-place values and factors.
TEST(ExactDecimal, RoundsHalfUpAsTheTruncationOfXPlusOneHalf) {
    using txt::RoundedHalfUpProduct;
    using txt::RoundedHalfUpQuotient;
    const ProductAndQuotient cases[] = {
        {"0,35", "10", 4, 0},
        {"0,25", "10", 3, 0},
        {"0,249", "10", 2, 0},
        {"3,5", "1", 4, 4},
        {"-0,3", "1", 0, 0},
        {"-0,7", "1", 0, 0},
        {"-1,2", "1", 0, 0},
        {"-1,5", "1", -1, -1},
        {"-1,7", "1", -1, -1},
        {"-2", "1", -1, -1},
        {"1,5", "3", 5, 1},
        {"1", "3", 3, 0},
        {"2", "3", 6, 1},
        {"1", "0", 0, std::nullopt},
        {"14197294936951", "649657", std::numeric_limits<std::int64_t>::max(), 21853524},
        {"14197294936951,0008", "649657", std::nullopt, 21853524},
        {"1E-30", "1E30", 1, 0},
        {"5E-31", "1", 0, 0},
        {"1", "1E-30", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ExactDecimal> value = ParseExactDecimal(c.value);
        const std::optional<ExactDecimal> factor = ParseExactDecimal(c.factor);
        ASSERT_TRUE(value && factor) << c.value << " " << c.factor;
        EXPECT_EQ(RoundedHalfUpProduct(*value, *factor), c.product) << c.value << " x " << c.factor;
        EXPECT_EQ(RoundedHalfUpQuotient(*value, *factor), c.quotient)
            << c.value << " / " << c.factor;
    }
    // x = n / 1000 against factors of whole numbers over 10^k: x * u / 10^k rounded is
    // (2 n u + 1000 * 10^k) / (2000 * 10^k) for x >= 0 (n u / (1000 * 10^k) + 1/2, floored).
    const struct {
        const char* factor;
        std::int64_t units;
        std::int64_t tens;  // factor = units / tens
    } factors[] = {{"10", 10, 1},
                   {"100", 100, 1},
                   {"156,25", 15625, 100},
                   {"0,3", 3, 10},
                   {"5,93023255813953488", 593023255813953488, 100000000000000000}};
    for (const auto& f : factors) {
        const ExactDecimal factor = *ParseExactDecimal(f.factor);
        for (std::int64_t n = 0; n <= 400000; ++n) {
            const ExactDecimal value{n, 3};
            const Wide twice = static_cast<Wide>(2) * n * f.units;
            const Wide whole =
                (twice + 1000 * static_cast<Wide>(f.tens)) / (2000 * static_cast<Wide>(f.tens));
            ASSERT_EQ(RoundedHalfUpProduct(value, factor), static_cast<std::int64_t>(whole))
                << StepText(n, 3, ',') << " x " << f.factor;
        }
    }
    // x / d against whole divisors, the same way: (2 n + 1000 d) / (2000 d).
    for (const std::int64_t d : {3, 7, 43, 1000}) {
        for (std::int64_t n = 0; n <= 400000; n += 7)
            ASSERT_EQ(RoundedHalfUpQuotient(ExactDecimal{n, 3}, txt::ExactDecimalOf(d)),
                      (2 * n + 1000 * d) / (2000 * d))
                << StepText(n, 3, ',') << " / " << d;
    }
}

// A text of any length is read: its first 18 significant digits, and where more follow, the
// bound one unit of the 18th further from zero.
TEST(ExactDecimal, ALongTextIsReadBetweenTwoBounds) {
    const struct {
        const char* text;
        ExactDecimal value;
        std::optional<ExactDecimal> beyond;
    } cases[] = {
        {"12,30000000000000000001", {123, 1}, ExactDecimal{123000000000000001, 16}},
        {"-12,30000000000000000001", {-123, 1}, ExactDecimal{-123000000000000001, 16}},
        {"1234567890123456789", {123456789012345678, -1}, ExactDecimal{123456789012345679, -1}},
        {"0,1234567890123456789", {123456789012345678, 18}, ExactDecimal{123456789012345679, 18}},
        {"9,99999999999999999999", {999999999999999999, 17}, ExactDecimal{1, -1}},
        {"123456789012345678000", {123456789012345678, -3}, std::nullopt},
        {"1,00000000000000000000000", {1, 0}, std::nullopt},
        {"1234567890123456789E-5", {123456789012345678, 4}, ExactDecimal{123456789012345679, 4}},
        {"0,0000", {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<txt::DecimalReading> reading = txt::ReadDecimal(c.text);
        ASSERT_TRUE(reading) << c.text;
        EXPECT_EQ(reading->value, c.value) << c.text;
        EXPECT_EQ(reading->beyond, c.beyond) << c.text;
        EXPECT_EQ(ParseExactDecimal(c.text),
                  c.beyond ? std::nullopt : std::optional<ExactDecimal>(c.value))
            << c.text;
    }
    for (const char* bad : {"", "1,2,3", "12345678901234567890x", "1E100001"})
        EXPECT_EQ(txt::ReadDecimal(bad), std::nullopt) << bad;
}

// A shown value: the exact value, product or quotient rounded to its places, halves away from
// zero, and written with exactly that many places.
TEST(ExactDecimal, RoundsToPlacesAsADecimalIsRoundedAndWritesThem) {
    const struct {
        ExactDecimal value;
        int places;
        std::optional<std::string> text;
    } cases[] = {
        {{125, 1}, 3, "12,500"},
        {{0, 0}, 3, "0,000"},
        {{-7, 3}, 3, "-0,007"},
        {{625, 4}, 3, "0,063"},  // a half: away from zero
        {{-625, 4}, 3, "-0,063"},
        {{-4, 4}, 3, "0,000"},  // rounds to 0: no sign
        {{15, -2}, 0, "1500"},
        {{15, -2}, 2, "1500,00"},
        {{1234567, 3}, 0, "1235"},
        {{5, 1}, 0, "1"},
        {{-5, 1}, 0, "-1"},
        {{999995, 6}, 3, "1,000"},
        {{1, 20}, 3, "0,000"},
        {{std::numeric_limits<std::int64_t>::min(), 0}, 0, "-9223372036854775808"},
        {{1, -70}, 0, std::nullopt},  // more digits than a shown value has
    };
    for (const auto& c : cases)
        EXPECT_EQ(txt::FixedText(c.value, c.places), c.text)
            << c.value.digits << "e" << -c.value.scale << " at " << c.places;
    EXPECT_EQ(txt::RoundedProductToPlaces(ExactDecimal{-32766, 0}, ExactDecimal{7, 1}, 3),
              (ExactDecimal{-229362, 1}));
    EXPECT_EQ(txt::RoundedQuotientToPlaces(ExactDecimal{1000, 0}, ExactDecimal{3, 0}, 3),
              (ExactDecimal{333333, 3}));
    EXPECT_EQ(txt::RoundedQuotientToPlaces(ExactDecimal{1000, 0}, ExactDecimal{6, 0}, 3),
              (ExactDecimal{166667, 3}));
    EXPECT_EQ(txt::RoundedQuotientToPlaces(ExactDecimal{1, 0}, ExactDecimal{}, 3), std::nullopt);
}

// A long text stands for every value strictly between its bounds: a truncated result is taken
// where all of them give it, also where the further bound lies on a whole result itself.
TEST(ExactDecimal, ALongTextGivesTheResultEveryValueBetweenItsBoundsGives) {
    const auto reading = [](const char* text) { return *txt::ReadDecimal(text, '.'); };
    const ExactDecimal tenth{1, 1};
    const ExactDecimal thousand{1000, 0};
    using R = txt::ReadingResult;
    EXPECT_EQ(txt::TruncatedQuotient(reading("0.0999999999999999999999999"), tenth), (R{0, false}));
    EXPECT_EQ(txt::TruncatedQuotient(reading("3276.7999999999999999999999"), tenth),
              (R{32767, false}));
    EXPECT_EQ(txt::TruncatedQuotient(reading("-3276.7999999999999999999999"), tenth),
              (R{-32767, false}));
    EXPECT_EQ(txt::TruncatedQuotient(thousand, reading("0.03051757812500000000001")),
              (R{32767, false}));
    EXPECT_EQ(txt::TruncatedQuotient(thousand, reading("333.33333333333333333333")),
              (R{std::nullopt, true}));
    EXPECT_EQ(txt::TruncatedQuotient(reading("12.3"), tenth), (R{123, false}));
    EXPECT_EQ(txt::TruncatedQuotient(reading("1.5"), ExactDecimal{}), (R{std::nullopt, false}));
    EXPECT_EQ(txt::WholePart(reading("4.99999999999999999999999")), (R{4, false}));
    EXPECT_EQ(txt::WholePart(reading("-4.99999999999999999999999")), (R{-4, false}));
    EXPECT_EQ(txt::WholePart(reading("99999999999999999999999")), (R{std::nullopt, false}));
}

// Whole numbers of six significant digits up to the billions: the shortest decimal is the
// text's, not the float's every digit (the float of 134219000 is 134219008).
TEST(ExactDecimal, TheShortestDecimalHasTheFewestDigitsNotTheFewestCharacters) {
    EXPECT_EQ(txt::ShortestDecimalOf(134219000.0f), (ExactDecimal{134219, -3}));
    std::int64_t power = 1;
    for (int zeros = 1; zeros <= 4; ++zeros) {
        power *= 10;
        const int stride = zeros == 3 ? 1 : 13;
        for (std::int64_t n = 100000; n <= 999999; n += stride) {
            const std::string text = std::to_string(n * power);
            const float value = std::strtof(text.c_str(), nullptr);
            ASSERT_EQ(txt::ShortestDecimalOf(value), txt::ExactDecimalOf(n * power)) << text;
        }
    }
}

// The nearest float and double, against the C reader of an exact text (glibc rounds any number
// of digits correctly).
TEST(ExactDecimal, NearestFloatsAndDoublesOfDecimalsProductsAndQuotients) {
    // Decimals of up to 18 digits at every scale the floats reach, from a fixed sequence.
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(next() % 18);
        std::int64_t d = static_cast<std::int64_t>(next() % 1000000000000000000ull);
        for (int k = digits; k < 18; ++k)
            d /= 10;
        const int scale = static_cast<int>(next() % 90) - 45;
        const ExactDecimal value{i % 2 ? -d : d, scale};
        const std::string text = std::to_string(value.digits) + "e" + std::to_string(-scale);
        ASSERT_EQ(txt::NearestFloat(value), std::strtof(text.c_str(), nullptr)) << text;
        ASSERT_EQ(txt::NearestDouble(value), std::strtod(text.c_str(), nullptr)) << text;
    }
    // Ties between two floats go to the even one, also where the double is exact.
    EXPECT_EQ(txt::NearestFloat(ExactDecimal{16777217, 0}), 16777216.0f);
    EXPECT_EQ(txt::NearestFloat(ExactDecimal{16777219, 0}), 16777220.0f);
    EXPECT_EQ(txt::NearestFloatOfQuotient(ExactDecimal{33554433, 0}, ExactDecimal{2, 0}),
              16777216.0f);
    // Products beyond 64 bits: the exact product's nearest, not the float arithmetic's.
    const ExactDecimal longFactor{123456789012345678, 18};
    for (std::int64_t raw = -32767; raw <= 32767; raw += 3) {
        const std::string text = exact_texts::ProductText(longFactor.digits, raw, -18);
        ASSERT_EQ(txt::NearestFloatOfProduct(longFactor, ExactDecimal{raw, 0}),
                  std::strtof(text.c_str(), nullptr))
            << text;
    }
    // Quotients of a factor by every raw value: factor / raw, the inverse scaling.
    const ExactDecimal factors[] = {{1, -3}, {1, -2},      {3, 1},      {15, 1},
                                    {7, 0},  {1000001, 6}, {123456, 3}, {999999999, 0}};
    for (const ExactDecimal& factor : factors) {
        for (std::int64_t raw = 1; raw <= 32767; ++raw) {
            const std::string text =
                exact_texts::QuotientText(static_cast<std::uint64_t>(factor.digits),
                                          static_cast<std::uint64_t>(raw), -factor.scale);
            ASSERT_EQ(txt::NearestFloatOfQuotient(factor, ExactDecimal{raw, 0}),
                      std::strtof(text.c_str(), nullptr))
                << text;
            ASSERT_EQ(txt::NearestFloatOfQuotient(factor, ExactDecimal{-raw, 0}),
                      -std::strtof(text.c_str(), nullptr))
                << text;
        }
    }
    EXPECT_TRUE(std::isnan(txt::NearestFloatOfQuotient(ExactDecimal{1, 0}, ExactDecimal{})));
    EXPECT_EQ(txt::NearestFloatOfQuotient(ExactDecimal{1, -30}, ExactDecimal{1, 10}),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(txt::NearestFloatOfProduct(ExactDecimal{1, 200}, ExactDecimal{1, 200}), 0.0f);
}

}  // namespace
