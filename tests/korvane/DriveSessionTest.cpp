// The drive session's steps: what each one changes and what it leaves.
#include <gtest/gtest.h>

#include "korvane/drive/DriveSession.h"

namespace {

using korvane::DriveSession;

TEST(DriveSession, TheStartChoiceSetsSeriesPortModelAndOffLine) {
    DriveSession session;
    // Order matters: a model outside both series keeps the family of the row before it. 2070 and
    // 2079 give 1, 2080 and 2088 give 0, and 2089, 2069 and -1 keep the previous value.
    const struct {
        int model;
        int family;
    } families[] = {{2070, 1}, {2089, 1}, {2069, 1}, {-1, 1},
                    {2080, 0}, {2069, 0}, {2079, 1}, {2088, 0}};
    for (const auto& f : families) {
        session.SelectFamilyOf(f.model);  // outside both series the series stays
        EXPECT_EQ(session.DriveFamily, f.family) << f.model;
    }
    session.ClearChoice();
    EXPECT_EQ(session.ComPortNumber, -1);
    EXPECT_EQ(session.ModelNumber, -1);
    session.Choose(3, 2075);
    EXPECT_EQ(session.ComPortNumber, 3);
    EXPECT_EQ(session.ModelNumber, 2075);
    EXPECT_EQ(session.OfflineFlag, 0);
    // Port 0 marks the session off line, where port 3 above left the flag at 0.
    session.Choose(0, 2082);
    EXPECT_EQ(session.OfflineFlag, 1);
    // The rate is set first so that the failed link can be seen dropping both the port and the
    // baud rate back to -1.
    session.TakeLinkBaudRate(9600);
    session.LinkFailed();
    EXPECT_EQ(session.ComPortNumber, -1);
    EXPECT_EQ(session.LinkBaudRate, -1);
}

TEST(DriveSession, TheFrequencyCodeGivesItsScaleRaisedByHalfAt14400Baud) {
    const struct {
        int baud, code, scale;
    } cases[] = {{9600, 0, 2},  {9600, 1, 4},   {9600, 2, 8},  {14400, 0, 3},
                 {14400, 1, 6}, {14400, 2, 12}, {9600, 3, 77}, {14400, -1, 77}};
    for (const auto& c : cases) {
        DriveSession session;
        // 77 is a marker: codes outside 0..2 must leave the scale untouched, so the preset value
        // is expected back.
        WritableForTests(session.FrequencyScale) = 77;
        // The baud rate is taken before the code because the scale depends on it: code 2 gives 8
        // at 9600 baud but 12 at 14400.
        session.TakeLinkBaudRate(c.baud);
        session.TakeFrequencyCode(c.code);
        EXPECT_EQ(session.FrequencyScale, c.scale) << c.baud << " baud, code " << c.code;
    }
}

TEST(DriveSession, AChosenRatedCurrentCodeGivesOneAndAHalfAmperesPerUnit) {
    DriveSession session;
    // Code 12 at 1.5 A per unit gives 18.0.
    session.TakeChosenRatedCurrentCode(12);
    EXPECT_EQ(session.RatedCurrentCode, 12);
    EXPECT_FLOAT_EQ(session.RatedCurrent, 18.0f);
    session.ForgetRatedCurrentCode();
    EXPECT_EQ(session.RatedCurrentCode, -1);
    EXPECT_FLOAT_EQ(session.RatedCurrent, 18.0f);  // the current stays
}

}  // namespace
