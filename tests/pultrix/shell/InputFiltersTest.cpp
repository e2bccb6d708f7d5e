// The filters of the delay field and the reference field, as tables of typed texts.

#include <gtest/gtest.h>

#include "platform/text/ConvertError.h"
#include "pultrix/shell/InputFilters.h"

namespace {

// Table-driven tests for three text filters, each pairing a typed text with the text the filter
// must keep. Every test loops over its table and uses SCOPED_TRACE so a failing expectation names
// the input that caused it.
struct FilterCase {
    const char* typed;
    const char* kept;
};

// The cases show a minus is kept only in first position ("4-5" gives "45"), only the first
// separator survives ("12,5.6" gives "12,56"), and a dot is turned into a comma.
TEST(InputFilters, DelayTextKeepsDigitsASignAndOneSeparator) {
    const FilterCase cases[] = {
        {"", ""},
        {"45", "45"},
        {"1a2.3b,4", "12,34"},
        {"12,5.6", "12,56"},
        {"-45", "-45"},
        {"4-5", "45"},
        {"--3", "-3"},
        {"-", "-"},
        {"abc", ""},
        {".", ","},
        {" 7 ms", "7"},
        {"\xe9"
         "5",
         "5"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pultrix::FilterDelayText(c.typed), c.kept);
    }
}

TEST(InputFilters, ReferenceFieldKeepsDigitsOnly) {
    const FilterCase cases[] = {
        {"", ""}, {"1a2", "12"}, {"-50", "50"}, {"12,5", "125"}, {"x", ""}, {"007", "007"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pultrix::DigitsOnly(c.typed), c.kept);
    }
}

// Texts at or below 100 come back unchanged, leading zeros included. Larger values, even ones past
// the integer range, become "100". Empty text throws EConvertError.
TEST(InputFilters, ReferenceIsCutTo100) {
    const FilterCase cases[] = {
        {"0", "0"},
        {"37", "37"},
        {"100", "100"},
        {"101", "100"},
        {"250", "100"},
        {"0099", "0099"},  // a value within range keeps its text
        {"0101", "100"},
        {"99999999999", "100"},  // beyond the integer range, still above 100
        {"000000000042", "000000000042"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pultrix::CapReferencePercent(c.typed), c.kept);
    }
    EXPECT_THROW(pultrix::CapReferencePercent(""), txt::EConvertError);
}

}  // namespace
