// The view controls: scrolling, the zoom steps and their buttons, the plot heights, the line
// width and the background colour.

#include "pultrix/plot/ViewControls.h"

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "pultrix/plot/CurvePlot.h"

namespace {

using namespace plottest;

// Checks CurvePlot's view controls: the zoom buttons, scrolling, plot heights, line width and
// background. The fixture's plot has empty tables and lists, and RecordingShown reports the shown
// flag, so a test can switch the recording off. Redraws counts the analog clearing fills, one per
// redraw. firstShown is kept in zoomed columns: column c shows sample (firstShown + c) / zoom.
// Each zoom step moves it so that readout column 310 keeps its sample.
class ViewControlsTest : public ::testing::Test {
  protected:
    Surfaces s;
    bool shown = true;
    plot::CurvePlot curves{s.surfaces, [] { return plot::PlotTables{}; },
                           [] { return plot::SampleLists{}; }};

    ViewControlsTest() {
        curves.RecordingShown = [this] { return shown; };
    }
    // Each redraw starts by clearing the analog plot.
    int Redraws() const { return static_cast<int>(ArgsOf(s.analog, "FillRect").size()); }
};

TEST_F(ViewControlsTest, ZoomStepsKeepTheReadoutSampleAndFollowTheButtons) {
    struct Step {
        bool in;
        int firstShown, zoom;
        bool inEnabled, outEnabled;
    };
    // From zoom 1 at 0, the readout shows sample 310. Zoom 2 keeps it with (310 + 310) / 2, and
    // zoom 4 with (930 + 310) / 4. Back at zoom 1, Out is disabled.
    for (const Step& step : {Step{true, 310, 2, true, true}, Step{true, 930, 4, true, true},
                             Step{false, 310, 2, true, true}, Step{false, 0, 1, true, false}}) {
        step.in ? curves.BTZoomInClick() : curves.BTZoomOutClick();
        EXPECT_EQ(curves.View.firstShown, step.firstShown);
        EXPECT_EQ(curves.View.zoom, step.zoom);
        EXPECT_EQ(curves.Zoom.zoomInEnabled, step.inEnabled);
        EXPECT_EQ(curves.Zoom.zoomOutEnabled, step.outEnabled);
    }
    // Each of the four steps redraws once.
    EXPECT_EQ(Redraws(), 4);
    curves.View = {.firstShown = -101, .zoom = 8};
    // Zoom 16 is the largest, so In turns off.
    curves.BTZoomInClick();
    EXPECT_EQ(curves.View.zoom, 16);
    EXPECT_FALSE(curves.Zoom.zoomInEnabled);
    curves.View = {.firstShown = -101, .zoom = 2};
    // The readout sample (-101 + 310) / 2 is 104.5, and -205 puts sample 105 in column 310 at zoom
    // 1.
    curves.BTZoomOutClick();
    EXPECT_EQ(curves.View.firstShown, -205);
    EXPECT_EQ(curves.View.zoom, 1);
}

// A recording shorter than the readout column: each zoom step keeps its last sample in its column
// (213 after the load), so every step still draws the curve, and Out, Out comes back to the start.
// A view scrolled away from the recording keeps the nearest sample where it stands.
TEST_F(ViewControlsTest, ZoomStepsOfAShortRecordingKeepItsSamplesInView) {
    Rows unit1{11};
    unit1.Set(1, Row{});
    const std::vector<plot::Sample> samples =
        ListOf(213, "1", [](int i) { return std::to_string(i % 100); });
    plot::CurvePlot shortCurves{s.surfaces,
                                [&] {
                                    plot::PlotTables tables;
                                    tables.units[0] = unit1.Curve();
                                    return tables;
                                },
                                [&] {
                                    plot::SampleLists lists;
                                    lists[0] = samples;
                                    return lists;
                                }};
    shortCurves.RecordingShown = [] { return true; };
    shortCurves.ShowLoadedRecording(213, 214);
    struct Step {
        bool in;
        int firstShown, zoom;
    };
    for (const Step& step :
         {Step{true, 213, 2}, Step{true, 639, 4}, Step{false, 213, 2}, Step{false, 0, 1}}) {
        s.analog.Clear();
        step.in ? shortCurves.BTZoomInClick() : shortCurves.BTZoomOutClick();
        EXPECT_EQ(shortCurves.View.firstShown, step.firstShown);
        EXPECT_EQ(shortCurves.View.zoom, step.zoom);
        const auto curve = LinesIn(s.analog, 255);
        ASSERT_FALSE(curve.empty()) << step.firstShown;
        EXPECT_EQ(curve.back()[2], 213) << "the last sample's column at zoom " << step.zoom;
    }
    struct Away {
        int firstShown, zoom;
        bool in;
        int after;
    };
    // The last sample at column -87 stays there; the first one at column 402 stays there.
    for (const Away& a : {Away{300, 1, true, 513}, Away{-400, 2, false, -401}}) {
        shortCurves.View.firstShown = a.firstShown;
        shortCurves.View.zoom = static_cast<std::int16_t>(a.zoom);
        // Zooming in from 300 gives (513 - 87) / 2, which is 213. Zooming out from -400: sample 1
        // stands at column 402 at zoom 2, and -401 + 402 keeps it there at zoom 1.
        a.in ? shortCurves.BTZoomInClick() : shortCurves.BTZoomOutClick();
        EXPECT_EQ(shortCurves.View.firstShown, a.after) << a.firstShown;
    }
}

TEST_F(ViewControlsTest, ScrollStepsAreSamplesAtEveryZoom) {
    struct Case {
        int zoom, samples, firstShown;
    };
    // Scroll counts samples, so firstShown moves by samples times zoom: 64 at zoom 4 is 256.
    for (const Case& c : {Case{1, -1, -1}, Case{4, 64, 256}, Case{16, -16, -256}, Case{2, 1, 2}}) {
        curves.View = {.firstShown = 0, .zoom = static_cast<std::int16_t>(c.zoom)};
        curves.Scroll(c.samples);
        EXPECT_EQ(curves.View.firstShown, c.firstShown) << c.zoom << " " << c.samples;
    }
}

TEST_F(ViewControlsTest, WithNoRecordingShownOnlyTheZoomChanges) {
    // With the recording hidden, the scroll is ignored and nothing is redrawn. The zoom, the zoom
    // buttons and the pen width still change.
    shown = false;
    curves.Scroll(16);
    curves.BTZoomInClick();
    curves.GBLineWidthClick(1);
    EXPECT_EQ(curves.View.firstShown, 0);
    EXPECT_EQ(curves.View.zoom, 2);
    EXPECT_TRUE(curves.Zoom.zoomOutEnabled);
    EXPECT_EQ(curves.Style.PenWidth(), 4);
    EXPECT_EQ(Redraws(), 0);
    // The height buttons redraw all the same.
    curves.BitBtn2Click();
    EXPECT_EQ(Redraws(), 1);
}

TEST_F(ViewControlsTest, EnlargingOnePlotHidesTheOthersButtonUntilBack) {
    // Each height button toggles its plot, and the analog buffer with it, between heights 281 and
    // 562. While the plot is enlarged, the other plot's button is hidden.
    curves.BitBtn2Click();
    EXPECT_EQ(s.surfaces.analog.height, 562);
    EXPECT_EQ(s.surfaces.analogBuffer.height, 562);
    EXPECT_FALSE(curves.Layout.digitalButtonShown);
    curves.BitBtn2Click();
    EXPECT_EQ(s.surfaces.analog.height, 281);
    EXPECT_EQ(s.surfaces.digital.height, 281);
    EXPECT_TRUE(curves.Layout.digitalButtonShown);
    curves.BitBtn3Click();
    EXPECT_EQ(s.surfaces.digital.height, 562);
    // The enlarged digital plot moves up to 2; back at its normal height it returns to 288.
    EXPECT_EQ(curves.Layout.digitalTop, 2);
    EXPECT_FALSE(curves.Layout.analogButtonShown);
    curves.BitBtn3Click();
    EXPECT_EQ(curves.Layout.digitalTop, 288);
    EXPECT_TRUE(curves.Layout.analogButtonShown);
}

TEST_F(ViewControlsTest, NewBackgroundBlanksBothPlotsAndTheStrip) {
    // The new colour fills the analog plot, the digital plot and the strip once each, with nothing
    // else drawn.
    curves.SetBackground(gfx::clNavy);
    for (const gfx::RecordingCanvas* canvas : {&s.analog, &s.digital, &s.strip}) {
        ASSERT_EQ(canvas->Calls().size(), 1u);
        EXPECT_EQ(canvas->Calls()[0].Op, "FillRect");
        EXPECT_EQ(canvas->Calls()[0].Brush.Color, gfx::clNavy);
    }
    EXPECT_EQ(s.strip.Calls()[0].Args, (std::vector<int>{0, 0, 897, 113}));
}

}  // namespace
