#include <gtest/gtest.h>

#include <string>

#include "FakeLookupContext.h"
#include "ScratchFolder.h"
#include "pultrix/description/GeneralLookup.h"

namespace {

using pultrix::GeneralLookup;
using pultrix::testing::FakeLookupContext;

TEST(GeneralLookup, FindsRowsOfTheFixtureFile) {
    const struct {
        char digit;
        int key;
        int n;
        const char* value;
    } cases[] = {
        {'5', 1, 1, "3,1"},    // file version
        {'2', 1, 1, "30001"},  // device-code register
        {'1', 17, 1, "QTR"},
        {'1', 42, 1, "WSK"},
        {'1', 99, 1, " "},  // a code the file lacks
        {'1', 17, 0, "17"},
        {'1', 17, 2, " "},
        {'3', 17, 1, "30002"},
        {'3', 17, 2, "2"},
        {'3', 42, 2, "1"},
        {'4', 42, 1, "1000"},
        {'5', 17, 1, "QTR"},  // missing in its section:
                              // found in a later one
        {'1', 1, 1, " "},     // the only key-1 rows stand before the section
        {'6', 1, 1, " "},     // no such section
        {'1', -17, 1, " "},
    };
    for (const auto& c : cases) {
        FakeLookupContext context;
        EXPECT_EQ(GeneralLookup(context, c.digit, c.key, c.n), c.value)
            << c.digit << " " << c.key << " " << c.n;
        EXPECT_TRUE(context.messages.empty());
    }
}

TEST(GeneralLookup, MissingFileShowsAMessageAndGivesEmptyText) {
    FakeLookupContext context;
    context.programDirectory = SUITE_FIXTURES "/no_such_folder";
    EXPECT_EQ(GeneralLookup(context, '5', 1, 1), "");
    EXPECT_EQ(context.messages, std::vector<std::string>{"File not found   general.csv"});
    EXPECT_TRUE(pultrix::GeneralValue(context, '5', 1, 1).IsUnreadable());
}

TEST(GeneralLookup, MissingKeyIsABlankAlsoWithoutAFinalLineBreak) {
    FakeLookupContext context;
    context.programDirectory = pultrix::testing::MakeScratchFolder("general_lookup").string();
    pultrix::testing::WriteBytes(context.programDirectory + "/general.csv",
                                 "[DEVICE CODE]\n17;QTR\n[FILE VERSION]\n1;3,1");
    EXPECT_EQ(GeneralLookup(context, '1', 99, 1), " ");
    EXPECT_EQ(GeneralLookup(context, '5', 1, 1), "3,1");
    // The typed form: a missing key and an empty field are no value; a value is kept as read.
    EXPECT_TRUE(pultrix::GeneralValue(context, '1', 99, 1).IsMissing());
    EXPECT_TRUE(pultrix::GeneralValue(context, '1', 17, 2).IsMissing());
    EXPECT_EQ(pultrix::GeneralValue(context, '1', 17, 1).Value(), "QTR");
}

TEST(GeneralLookup, LinesBeyondTheLimitAreCutAndTheFileReadOn) {
    FakeLookupContext context;
    context.programDirectory = pultrix::testing::MakeScratchFolder("general_lookup").string();
    // A language row of 2500 characters, then a row whose value lies beyond the limit.
    const std::string longRow = "English;" + std::string(2492, 'x');
    const std::string rowBeyond = "17;" + std::string(1996, 'y') + ";late";
    pultrix::testing::WriteBytes(context.programDirectory + "/general.csv",
                                 "[LANGUAGES]\r\n" + longRow + "\r\n[LANGUAGES]END\r\n" +
                                     "[DEVICE CODE]\r\n" + rowBeyond + "\r\n" +
                                     "[FILE VERSION]\r\n1;3,1\r\n");
    EXPECT_EQ(GeneralLookup(context, '5', 1, 1), "3,1");
    EXPECT_EQ(GeneralLookup(context, '1', 17, 1), std::string(1996, 'y'));
    EXPECT_EQ(GeneralLookup(context, '1', 17, 2), " ");
}

}  // namespace
