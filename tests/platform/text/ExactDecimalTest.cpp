#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/text/ExactDecimal.h"

namespace {

using txt::ExactDecimal;
using txt::ParseExactDecimal;
using txt::TruncatedProduct;
using txt::TruncatedQuotient;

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

TEST(ExactDecimal, TruncatesTowardZeroBetweenSteps) {
    const struct {
        const char* value;
        const char* factor;
        std::optional<std::int64_t> product;
        std::optional<std::int64_t> quotient;
    } cases[] = {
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

}  // namespace
