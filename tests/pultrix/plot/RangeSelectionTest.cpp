// The range selection in the overview strip: the rubber band, the jump of the view to the
// range's centre and the zoom steps to the range's bucket.

#include "pultrix/plot/RangeSelection.h"

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "pultrix/plot/CurvePlot.h"

namespace {

using namespace plottest;

// Drives a range selection on the overview strip through CurvePlot's mouse handlers. It checks the
// band, the new first shown position, the zoom and the marker drawn after release. The fixture's
// lambdas capture this and build the tables and lists on each call, so a later Load is seen by the
// next redraw. unit1, s and list are declared before curves, so they exist when it is built.
// Marker returns the x of the first line drawn on the strip, which the cases treat as the view
// marker.
class RangeSelectionTest : public ::testing::Test {
  protected:
    Rows unit1{11};
    Surfaces s;
    std::vector<plot::Sample> list;
    plot::CurvePlot curves{s.surfaces,
                           [this] {
                               plot::PlotTables tables;
                               tables.units[0] = unit1.Curve();
                               return tables;
                           },
                           [this] {
                               plot::SampleLists lists;
                               lists[0] = list;
                               return lists;
                           }};

    RangeSelectionTest() {
        unit1.Set(1, Row{});
        curves.RecordingShown = [] { return true; };
    }
    // n lines mean the head plus n - 1 samples, all of them loaded.
    void Load(int lines) {
        list = ListOf(lines - 1, "1", [](int) { return "1"; });
        curves.View = {.sampleCount = lines, .loadedLines = lines};
    }
    int Marker() const {
        for (const gfx::DrawCall& call : s.strip.Calls())
            if (call.Op == "Line")
                return call.Args[0];
        return -1;
    }
};

TEST_F(RangeSelectionTest, ReleaseJumpsToTheRangeAndStepsTheZoom) {
    struct Case {
        int lines, zoom, from, to;
        int firstShown, finalZoom, marker;
    };
    // The expected zooms fit ZoomBucket of 633 over the samples the range covers. 50 strip columns
    // at step 6 are 300 samples; 633 / 300 gives 2 and bucket 1. 10 columns are 60 samples, giving
    // 10 and bucket 8. At width 8, 80 columns are 10 samples, and the bucket stops at 16. A
    // zero-wide range keeps the zoom, and the drag direction does not matter.
    for (const Case& c :
         {Case{5000, 1, 100, 150, 434, 1, 125}, Case{5000, 1, 150, 100, 434, 1, 125},
          Case{5000, 1, 100, 110, 4682, 8, 105}, Case{100, 1, 400, 480, 474, 16, 440},
          Case{5000, 4, 200, 200, 4482, 4, 199}, Case{5000, 8, 300, 330, 3468, 2, 314}}) {
        Load(c.lines);
        curves.View.zoom = static_cast<std::int16_t>(c.zoom);
        s.strip.Clear();
        curves.ImageLegendMouseDown(c.from);
        curves.ImageLegendMouseMove(c.to);
        curves.ImageLegendMouseUp(c.to);
        EXPECT_EQ(curves.View.firstShown, c.firstShown) << c.from << "-" << c.to;
        EXPECT_EQ(curves.View.zoom, c.finalZoom) << c.from << "-" << c.to;
        EXPECT_EQ(Marker(), c.marker) << c.from << "-" << c.to;
        EXPECT_FALSE(curves.Range.BandVisible());
    }
}

TEST_F(RangeSelectionTest, ReleaseWithNothingLoadedOnlyHidesTheBand) {
    Load(5000);
    // Samples exist but the loaded count is zero, so the release must neither move the view nor
    // redraw.
    curves.View.loadedLines = 0;
    curves.View.firstShown = 77;
    curves.ImageLegendMouseDown(100);
    EXPECT_TRUE(curves.Range.BandVisible());
    curves.ImageLegendMouseUp(300);
    EXPECT_FALSE(curves.Range.BandVisible());
    EXPECT_EQ(curves.View.firstShown, 77);
    EXPECT_TRUE(s.strip.Calls().empty());
    EXPECT_TRUE(s.analog.Calls().empty());
}

TEST_F(RangeSelectionTest, BandReachesFromTheMouseToTheStartWhenDraggedLeft) {
    Load(5000);
    // The band's left is the strip's left plus the mouse x: 88 + 100 is 188.
    curves.Range.SetStripLeft(88);
    curves.ImageLegendMouseDown(100);
    EXPECT_EQ(curves.Range.BandLeft(), 188);
    EXPECT_EQ(curves.Range.BandWidth(), 1);
    curves.ImageLegendMouseMove(150);
    EXPECT_EQ(curves.Range.BandLeft(), 188);
    EXPECT_EQ(curves.Range.BandWidth(), 50);
    curves.ImageLegendMouseMove(60);
    EXPECT_EQ(curves.Range.BandLeft(), 148);
    EXPECT_EQ(curves.Range.BandWidth(), 40);
    // Back to the right: the leftmost edge reached stays.
    curves.ImageLegendMouseMove(80);
    EXPECT_EQ(curves.Range.BandLeft(), 148);
    EXPECT_EQ(curves.Range.BandWidth(), 20);
}

TEST(ZoomBucketTest, LargestPowerOfTwoBelowTheTarget) {
    const std::pair<int, int> cases[] = {{0, 1}, {2, 1}, {3, 2},  {4, 2},   {5, 4},
                                         {8, 4}, {9, 8}, {16, 8}, {17, 16}, {880, 16}};
    for (const auto& [target, zoom] : cases)
        EXPECT_EQ(plot::ZoomBucket(target), zoom) << target;
}

}  // namespace
