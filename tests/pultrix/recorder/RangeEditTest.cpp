// The Min/Max editor's filter and commit, the draw toggle and the marker colour, which the
// oscilloscope window's channel tables and the PEBB viewer share.

#include <gtest/gtest.h>

#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/recorder/RangeEdit.h"

namespace {

using pultrix::kRecMax;
using pultrix::kRecMin;

// The cases trace the filter: points, commas, letters and exponents drop out ("12.5" gives "125",
// "1,5E3" gives "153"), a single leading minus stays ("--4" gives "-4") but one behind a dropped
// letter does not ("a-3" gives "3"), and "P" survives only alone and only in the min column.
TEST(RangeEditTest, FilterKeepsSignAndDigitsAndALonePInMin) {
    struct Case {
        const char* typed;
        int column;
        const char* kept;
    };
    const Case cases[] = {{"12.5", kRecMax, "125"},  {"a-3", kRecMin, "3"}, {"-7", kRecMax, "-7"},
                          {"P", kRecMin, "P"},       {"P", kRecMax, ""},    {"P1", kRecMin, "1"},
                          {"1,5E3", kRecMin, "153"}, {"", kRecMax, ""},     {"Min", kRecMin, ""},
                          {"--4", kRecMax, "-4"}};
    for (const Case& c : cases)
        EXPECT_EQ(pultrix::FilterRangeText(c.typed, c.column), c.kept) << c.typed;
}

// On analog rows a max not above the min becomes min + 100 (min 80, typed 50, gives 180), and a
// min not below the max becomes max - 1 (max 100, typed 120, gives 99); non-analog rows and a "P"
// on either side skip this. Empty text acts as 100 and a lone "-" as -1 before that correction, so
// an empty min stays 100 under max 200 but drops to 99 under max 100.
TEST(RangeEditTest, CommitFillsEmptyTextsAndCorrectsAnalogLimits) {
    struct Case {
        const char* min;
        const char* max;
        int column;
        const char* typed;
        bool analog;
        const char* written;
    };
    const Case cases[] = {
        {"50", "100", kRecMax, "20", true, "150"},
        {"50", "100", kRecMax, "50", true, "150"},
        {"50", "100", kRecMax, "51", true, "51"},
        {"80", "100", kRecMax, "50", true, "180"},
        {"0", "100", kRecMin, "100", true, "99"},
        {"0", "100", kRecMin, "99", true, "99"},
        {"0", "100", kRecMin, "-1", true, "-1"},
        {"0", "100", kRecMin, "120", true, "99"},
        {"0", "100", kRecMin, "120", false, "120"},
        {"80", "100", kRecMax, "50", false, "50"},
        {"P", "10", kRecMax, "-5", true, "-5"},
        {"0", "10", kRecMin, "P", true, "P"},
        {"0", "100", kRecMin, "", true, "99"},
        {"0", "200", kRecMin, "", true, "100"},
        {"0", "100", kRecMax, "-", true, "100"},
        {"-5", "100", kRecMax, "-", true, "-1"},
        {"0", "100", kRecMin, "-", true, "-1"},
        // Limits from an edited settings file that are no numbers correct nothing.
        {"x", "100", kRecMax, "5", true, "5"},
        {"0", "", kRecMin, "500", true, "500"},
        {"1,5", "100", kRecMax, "1", true, "101,5"},
    };
    for (const Case& c : cases) {
        // Each case gets fresh rows: row 0 stays the heading row and row 1 holds the limits the
        // commit compares against.
        pultrix::ChannelRows rows(20);
        rows.SetRowCount(2);
        rows.SetCell(kRecMin, 1, c.min);
        rows.SetCell(kRecMax, 1, c.max);
        EXPECT_EQ(pultrix::CommittedRangeText(rows, 1, c.column, c.typed, c.analog), c.written)
            << c.min << " " << c.max << " " << c.column << " " << c.typed;
    }
}

// Routes the colour dialog to scripted answers for each test and unhooks it in TearDown, before
// the member it points to is destroyed. Row 1 has a Max of 100 and can be drawn, row 2 has none,
// and `last` is the colour the dialog starts at when the row has no usable one.
class DrawToggleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetUserInteraction(&dialogs);
        rows.SetRowCount(3);
        rows.SetCell(kRecMax, 0, "Max");
        rows.SetCell(kRecMax, 1, "100");
    }
    void TearDown() override { rt::SetUserInteraction(nullptr); }

    rt::ScriptedInteraction dialogs;
    pultrix::ChannelRows rows{20};
    std::uint32_t last = 0;
};

// A chosen colour is written as decimal text with "ON" and remembered in `last`; toggling the
// marked row again clears both.
TEST_F(DrawToggleTest, ChosenColourMarksTheRowAndASecondToggleClearsIt) {
    dialogs.AnswerColorDialog(255);
    EXPECT_TRUE(pultrix::ToggleDrawMark(rows, 1, last));
    EXPECT_EQ(rows.Cell(pultrix::kRecColor, 1), "255");
    EXPECT_EQ(rows.Cell(pultrix::kRecDraw, 1), "ON");
    EXPECT_EQ(last, 255u);
    EXPECT_EQ(pultrix::MarkerColour(rows, 1), 255u);

    EXPECT_TRUE(pultrix::ToggleDrawMark(rows, 1, last));
    EXPECT_EQ(rows.Cell(pultrix::kRecColor, 1), "");
    EXPECT_EQ(rows.Cell(pultrix::kRecDraw, 1), "");
    EXPECT_EQ(pultrix::MarkerColour(rows, 1), std::nullopt);
}

// A cancelled dialog still returns true but leaves the row unmarked; the final count shows that
// only this first toggle opened a dialog.
TEST_F(DrawToggleTest, CancelHeadingRowAndRowWithoutMax) {
    dialogs.AnswerColorDialog(std::nullopt);
    EXPECT_TRUE(pultrix::ToggleDrawMark(rows, 1, last));
    EXPECT_EQ(rows.Cell(pultrix::kRecDraw, 1), "");
    // The heading row always takes the switch-off path, without a dialog.
    rows.SetCell(pultrix::kRecColor, 0, "Color");
    EXPECT_TRUE(pultrix::ToggleDrawMark(rows, 0, last));
    EXPECT_EQ(rows.Cell(pultrix::kRecColor, 0), "");
    // A row without Max (a time row) cannot be drawn.
    EXPECT_FALSE(pultrix::ToggleDrawMark(rows, 2, last));
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

// A row colour readable as a non-zero number is the starting colour; empty, "0" and unreadable
// text fall back to `last`, 0xff00 here.
TEST_F(DrawToggleTest, DialogStartsAtTheRowsOwnColourUnlessItIsBlackOrNone) {
    struct Case {
        const char* rowColour;
        std::uint32_t started;
    };
    last = 0xff00;
    for (const Case& c :
         {Case{"16711680", 0xff0000}, Case{"", 0xff00}, Case{"0", 0xff00}, Case{"green", 0xff00}}) {
        rows.SetCell(pultrix::kRecColor, 1, c.rowColour);
        dialogs.AnswerColorDialog(std::nullopt);
        EXPECT_TRUE(pultrix::ToggleDrawMark(rows, 1, last));
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().color, c.started) << c.rowColour;
        EXPECT_EQ(rows.Cell(pultrix::kRecColor, 1), c.rowColour);  // cancelled: unchanged
    }
    // The blank Max a settings file gives back for a time row keeps it undrawable.
    rows.SetCell(kRecMax, 2, " ");
    // Still four dialogs, one per loop case: the blank-Max row returns false before any dialog
    // opens.
    EXPECT_FALSE(pultrix::ToggleDrawMark(rows, 2, last));
    EXPECT_EQ(dialogs.Shown().size(), 4u);
}

// Of these cases, only "ON" rows whose colour lies between 1 and 16777215 give a marker; black,
// negative, non-numeric and larger values give none.
TEST(MarkerColourTest, OnlyADrawnRowWithAReadableNonBlackColourHasAMarker) {
    struct Case {
        const char* draw;
        const char* colour;
        std::optional<gfx::TColor> marker;
    };
    const Case cases[] = {{"ON", "255", 255u},           {"ON", "0", std::nullopt},
                          {"", "255", std::nullopt},     {"ON", "", std::nullopt},
                          {"ON", "red", std::nullopt},   {"ON", "-1", std::nullopt},
                          {"ON", "16777215", 0xffffffu}, {"ON", "16777216", std::nullopt}};
    for (const Case& c : cases) {
        pultrix::ChannelRows rows(20);
        rows.SetRowCount(2);
        rows.SetCell(pultrix::kRecDraw, 1, c.draw);
        rows.SetCell(pultrix::kRecColor, 1, c.colour);
        EXPECT_EQ(pultrix::MarkerColour(rows, 1), c.marker) << c.draw << " " << c.colour;
    }
}

}  // namespace
