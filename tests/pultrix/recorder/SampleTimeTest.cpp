// The recorder's pacing from the sample time and the sample-time field's filter.

#include <gtest/gtest.h>

#include "pultrix/recorder/SampleTime.h"

namespace {

TEST(SampleTimeTest, PacingGivesEveryBlockAtLeast105Milliseconds) {
    struct Case {
        const char* text;
        int blocks;
        const char* corrected;
        int interval;
    };
    // With blocks, each row fits corrected ÷ blocks − 80: 250 over 2 gives 125 − 80 = 45, while
    // 100 over 2 (and an empty text) is raised to 2 × 105 = 210, giving 25; with no blocks the
    // text comes back as the interval, and 50 drops to 0.
    const Case cases[] = {
        {"250", 2, "250", 45}, {"100", 2, "210", 25},    {"1000", 4, "1000", 170},
        {"", 2, "210", 25},    {"250", 0, "250", 250},   {"50", 0, "0", 0},
        {"-40", 1, "105", 25}, {"2100", 20, "2100", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.blocks));
        const auto timing = pultrix::ComputeSampleTiming(c.text, c.blocks);
        ASSERT_TRUE(timing);
        EXPECT_EQ(timing->text, c.corrected);
        EXPECT_EQ(timing->interval, c.interval);
    }
    // A lone sign, a decimal comma or a trailing letter yields no timing.
    for (const char* invalid : {"-", "2,5", "12a"})
        EXPECT_FALSE(pultrix::ComputeSampleTiming(invalid, 2)) << invalid;
}

TEST(SampleTimeTest, FilterKeepsSignDigitsAndOneDecimalComma) {
    EXPECT_EQ(pultrix::FilterSampleTime("1a2.3,4b"), "12,34");
    EXPECT_EQ(pultrix::FilterSampleTime("-25x"), "-25");
    EXPECT_EQ(pultrix::FilterSampleTime("abc"), "");
    EXPECT_EQ(pultrix::FilterSampleTime(""), "");
}

}  // namespace
