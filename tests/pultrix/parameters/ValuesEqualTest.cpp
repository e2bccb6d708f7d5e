#include "pultrix/parameters/ValuesEqual.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* reference;
    std::string value;
    bool equal;
};

TEST(ValuesEqual, ComparesNumbersAsNumbersAndEverythingElseAsText) {
    const Case cases[] = {
        {"", "anything", true},              // no default: never a change
        {"5", "", true},                     // an empty value is no change
        {"5", std::string(13, ' '), true},   // nor up to 13 blanks
        {"5", std::string(14, ' '), false},  // 14 blanks are a text
        {"2,5", "2,50", true},               // numbers: trailing zeros do not count
        {"1", "01", true},
        {"1", "1,0", true},
        {",5", "0,5", true},
        {"2,5", "2,6", false},
        {"-2,0", "-2", false},  // a minus sign makes both texts compare as text
        {"-2", "-2", true},
        {"1.5", "1,5", false},  // a point is no decimal separator
        {"On", "On", true},
        {"On", "on", false},
        {",", ",", true},  // digits and commas that are no number compare as text
        {",", "0", false},
        {"1,2,3", "1,2,3", true},
        {"1,2,3", "1,23", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pultrix::ValuesEqual(c.reference, c.value), c.equal)
            << '"' << c.reference << "\" vs \"" << c.value << '"';
}

}  // namespace
