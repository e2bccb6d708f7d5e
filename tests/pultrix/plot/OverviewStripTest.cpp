// The overview strip on a recording canvas: the squeeze figures, the view marker, the columns
// drawn and the rows of values.

#include "pultrix/plot/OverviewStrip.h"

#include <gtest/gtest.h>

#include "PlotFixture.h"

namespace {

using namespace plottest;
using Lines = std::vector<std::vector<int>>;

// Checks the overview strip, an 897 by 113 surface that shows a whole recording as one row of
// columns. SqueezeOf decides how many samples share a column (step) or how many columns one sample
// spans (width). DrawOverviewStrip then fills the background, draws each drawn analog row of the
// units and modules as lines, and adds a white view marker. Each fixture test puts sample lists
// and a loaded count into the view, calls Draw, and reads back the recorded lines by pen colour.
TEST(SqueezeTest, StepAndWidthFollowTheLoadedCount) {
    struct Case {
        int loaded, step, width;
    };
    // The expected steps fit the smallest step with loaded / step under 897. For 897, 897 / 1 is
    // not under it, so the step is 2; for 5000, 5000 / 5 is 1000 but 5000 / 6 is 833. A short
    // recording is stretched instead: 897 / 100 gives width 8.
    for (const Case& c : {Case{896, 1, 1}, Case{897, 2, 1}, Case{5000, 6, 1}, Case{100, 1, 8}}) {
        const auto squeeze = plot::SqueezeOf(c.loaded, 897);
        ASSERT_TRUE(squeeze) << c.loaded;
        EXPECT_EQ(squeeze->step, c.step) << c.loaded;
        EXPECT_EQ(squeeze->width, c.width) << c.loaded;
    }
    // Nothing loaded gives no squeeze at all, so there is nothing to scale.
    EXPECT_FALSE(plot::SqueezeOf(0, 897));
}

class OverviewStripTest : public ::testing::Test {
  protected:
    Rows unit1{3};
    Surfaces s;
    plot::PlotTables tables;
    std::array<std::vector<plot::Sample>, plot::kSourceCount> samples;
    plot::PlotView view;
    plot::PlotStyle style;

    // Only row 1 of the three-row table is drawn; the empty draw cell keeps row 2 off.
    OverviewStripTest() {
        tables.units[0] = unit1.Curve();
        unit1.Set(1, Row{});
        unit1.Set(2, Row{.draw = ""});
    }
    // Copies the per-source sample slots into the lists the drawer reads, so a test fills only the
    // slots it uses.
    void Draw() {
        plot::SampleLists lists;
        for (std::size_t i = 0; i < samples.size(); ++i)
            lists[i] = samples[i];
        plot::DrawOverviewStrip(view, style, s.surfaces, tables, lists);
    }
};

TEST_F(OverviewStripTest, StretchedRecordingDrawsEveryInnerSampleAndMarksTheMiddle) {
    // 100 nodes: neither the head nor the last node is drawn.
    samples[0] = ListOf(99, "1", [](int) { return "50"; });
    view.loadedLines = 100;
    Draw();
    const Lines lines = LinesIn(s.strip, 255);
    // 99 samples plus the head make 100 nodes; without the head and the last node, 98 remain, one
    // line each.
    ASSERT_EQ(lines.size(), 98u);
    // At width 8 the first line reaches from -7 to column 1. Its value 50 on 0 to 100 lands on row
    // 55, halfway between row 110 for 0 and row 0 for 100.
    EXPECT_EQ(lines.front(), (std::vector<int>{-7, 110, 1, 55}));
    EXPECT_EQ(lines.back()[2], 777);
    EXPECT_EQ(LinesIn(s.strip, gfx::clWhite), (Lines{{2528, 0, 2528, 113}}));
    // The first call fills the whole strip background before anything is drawn over it.
    EXPECT_EQ(s.strip.Calls().front().Args, (std::vector<int>{0, 0, 897, 113}));
}

TEST_F(OverviewStripTest, SqueezedRecordingShowsEverySixthSample) {
    samples[0] = ListOf(4999, "1", [](int i) { return std::to_string(i % 7 == 0 ? 100 : 0); });
    view.loadedLines = 5000;
    Draw();
    const Lines lines = LinesIn(s.strip, 255);
    // 4999 samples at step 6 give 833 columns.
    ASSERT_EQ(lines.size(), 833u);
    // Step 7 shows sample 42, a multiple of 7: the value 100 on row 0.
    EXPECT_EQ(lines[6], (std::vector<int>{6, 110, 7, 0}));
    EXPECT_EQ(LinesIn(s.strip, gfx::clWhite), (Lines{{52, 0, 52, 113}}));
}

TEST_F(OverviewStripTest, RowsOfValuesOnTheStrip) {
    struct Case {
        std::string min, value;
        int row;
    };
    // Values map onto rows 0 to 110: 100 is row 0 and 0 is row 110. A min of P makes the range
    // symmetric, so 0 sits at 55 and -100 at 110. With min 0, a negative value lands where its
    // magnitude would. 12.5 lands on 97, and 200, above max, goes above the strip to -111.
    for (const Case& c : {Case{"0", "100", 0}, Case{"0", "0", 110}, Case{"0", "50", 55},
                          Case{"0", "-50", 55}, Case{"P", "0", 55}, Case{"P", "-100", 110},
                          Case{"0", "12.5", 97}, Case{"0", "200", -111}}) {
        // The strip keeps its recorded calls across cases, so it is cleared before each one.
        s.strip.Clear();
        unit1.Set(1, Row{.min = c.min});
        samples[0] = ListOf(3, "1", [&](int) { return c.value; });
        view.loadedLines = 3;
        Draw();
        const Lines lines = LinesIn(s.strip, 255);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front()[3], c.row) << c.min << " " << c.value;
    }
}

TEST_F(OverviewStripTest, OnlyDrawnAnalogRowsAppear) {
    // Row 1 becomes a digital row and row 2 a trip row, so neither belongs on the strip; only the
    // white marker is left.
    unit1.Set(1, Row{.digital = "FF"});
    unit1.Set(2, Row{.color = "7", .trip = "Y"});
    samples[0] = ListOf(
        10, "1", [](int) { return "1"; }, 2);
    view.loadedLines = 10;
    Draw();
    EXPECT_TRUE(LinesIn(s.strip, 255).empty());
    EXPECT_TRUE(LinesIn(s.strip, 7).empty());
    EXPECT_EQ(LinesIn(s.strip, gfx::clWhite).size(), 1u);
}

TEST_F(OverviewStripTest, NothingLoadedOrNoSourceKeepsThePicture) {
    samples[0] = ListOf(10, "1", [](int) { return "1"; });
    // With nothing loaded, and then with no table for unit 0, not even the background is filled,
    // so the earlier picture stays.
    view.loadedLines = 0;
    Draw();
    EXPECT_TRUE(s.strip.Calls().empty());
    view.loadedLines = 10;
    tables.units[0] = nullptr;
    Draw();
    EXPECT_TRUE(s.strip.Calls().empty());
}

TEST_F(OverviewStripTest, ASingleNodeListDrawsBackgroundAndMarkerOnly) {
    // A list of only the head gives no curve line, just the single background fill.
    samples[0] = ListOf(0, "1", [](int) { return "1"; });
    view.loadedLines = 1;
    Draw();
    EXPECT_TRUE(LinesIn(s.strip, 255).empty());
    EXPECT_EQ(ArgsOf(s.strip, "FillRect").size(), 1u);
}

TEST_F(OverviewStripTest, ModuleRowsFollowTheUnitsWithTheirFirstCharacterOnStateRows) {
    tables.units[0] = nullptr;
    Rows module{4};
    module.Set(1, Row{.color = "21", .trip = "H", .max = "10"});
    module.Set(2, Row{.draw = ""});
    module.Set(3, Row{.color = "23"});
    tables.modules[0] = module.Curve();
    tables.moduleRegisterCount = 2;  // row 3 is no register row
    // Module 0's samples sit in slot 4, after the unit slots.
    samples[4] = ListOf(
        5, "PEBB1", [](int) { return "50"; }, 3);
    view.loadedLines = 5;
    Draw();
    // Row 1 is a trip H row, so only the first character of "50" counts.
    const Lines lines = LinesIn(s.strip, 21);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), (std::vector<int>{-178, 110, 1, 55}));  // "5" of 10
    // Row 3 lies past the register count, so its colour never appears.
    EXPECT_TRUE(LinesIn(s.strip, 23).empty());
}

}  // namespace
