// A stored and a live plot painted by Qt on offscreen bitmaps: the pictures are kept beside the
// build for a look, and checked for the curve, the markers and the shift of a live step.

#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "PlotFixture.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/plot/LivePlot.h"
#include "pultrix/plot/StoredCurves.h"

namespace {

using namespace plottest;

// Paints a stored recording and then live steps through Qt canvases onto real bitmaps, saves the
// pictures as PNG files beside the build, and checks pixels. QtSurfaces binds each of the four 633
// by 562 bitmaps to a Qt canvas. It hands the plot surfaces a height of 281, half the bitmap, and
// sets no strip surface. DrawCurvesFromLists paints the stored view first. PlotLiveTraces then
// reads each row's value and old cells and shifts the picture.
struct QtSurfaces {
    gfx::Bitmap analog{633, 562, gfx::clBlack}, digital{633, 562, gfx::clBlack};
    gfx::Bitmap analogBuffer{633, 562, gfx::clBlack}, digitalBuffer{633, 562, gfx::clBlack};
    gfx::QtCanvas analogCanvas{analog}, digitalCanvas{digital};
    gfx::QtCanvas analogBufferCanvas{analogBuffer}, digitalBufferCanvas{digitalBuffer};
    plot::PlotSurfaces surfaces;
    QtSurfaces() {
        surfaces.analog = {&analogCanvas, &analog, 633, 281};
        surfaces.digital = {&digitalCanvas, &digital, 633, 281};
        surfaces.analogBuffer = {&analogBufferCanvas, &analogBuffer, 633, 281};
        surfaces.digitalBuffer = {&digitalBufferCanvas, &digitalBuffer, 633, 281};
    }
};

// Counts the distinct pixel colours, so a bitmap of one colour counts 1.
std::size_t ColoursIn(const gfx::Bitmap& bitmap) {
    std::set<gfx::TColor> colours;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            colours.insert(bitmap.Pixel(x, y));
    return colours.size();
}

// Saves a copy of the bitmap's image into SUITE_BINARY_DIR under the given name, for a look after
// the run.
void Keep(const gfx::Bitmap& bitmap, const std::string& name) {
    gfx::ImageOf(bitmap).copy().save(QString::fromStdString(SUITE_BINARY_DIR "/" + name));
}

TEST(PlotPictureTest, StoredThenLivePlotIsPaintedAndScrolls) {
    // A Qt application has to exist before anything is painted.
    qtp::EnsureApplication();
    QtSurfaces q;
    Rows unit1{11};
    for (int r = 2; r <= 10; ++r)
        unit1.Set(r, Row{.draw = ""});
    unit1.Set(1, Row{.color = "255", .unit = "Hz"});
    // Set replaces every cell of the row, so row 2 is drawn again, now as a digital row.
    unit1.Set(2, Row{.color = "65535", .digital = "F", .min = "4", .max = "0"});
    plot::PlotTables tables;
    tables.units[0] = unit1.Curve();
    const auto list = ListOf(
        800, "1", [](int i) { return std::to_string(50 + (i % 40) - 20); }, 2);
    plot::SampleLists lists;
    lists[0] = list;
    const plot::PlotView view{.sampleCount = 800};
    const plot::PlotStyle style;
    plot::DrawCurvesFromLists(view, style, q.surfaces, tables, lists);
    Keep(q.analog, "plot_stored.png");
    EXPECT_GT(ColoursIn(q.analog), 3u) << "the stored plot is blank";
    // The readout marker at column 310 is white, and its left neighbour is still black.
    EXPECT_EQ(q.analog.Pixel(310, 100), gfx::clWhite);
    EXPECT_EQ(q.analog.Pixel(309, 100), gfx::clBlack);

    // One live step moves the picture one column to the left.
    plot::LiveSources sources;
    sources.unitActive[0] = true;
    unit1.SetCell(pultrix::kRecValue, 1, "80").SetCell(pultrix::kRecOld, 1, "20");
    unit1.SetCell(pultrix::kRecValue, 2, "HLHLHLHLHLHL")
        .SetCell(pultrix::kRecOld, 2, "LHLHLHLHLHLH");
    plot::PlotLiveTraces(view, style, q.surfaces, tables, sources);
    // After one step the markers from columns 310 and 10 stand one column further left.
    EXPECT_EQ(q.analog.Pixel(309, 100), gfx::clWhite);
    EXPECT_EQ(q.analog.Pixel(9, 100), gfx::clWhite);
    for (int i = 0; i < 60; ++i) {
        // Moving the last value into Old before writing the next makes each step draw from the
        // previous value to the new one.
        unit1.SetCell(pultrix::kRecOld, 1, unit1.Cell(pultrix::kRecValue, 1));
        unit1.SetCell(pultrix::kRecValue, 1, std::to_string(50 + (i % 20) * 2));
        plot::PlotLiveTraces(view, style, q.surfaces, tables, sources);
    }
    Keep(q.analog, "plot_live.png");
    Keep(q.digital, "plot_live_digital.png");
    bool red = false;
    // The live curve is sought in columns 540 to 592 over the full plot height.
    for (int y = 0; y < 281 && !red; ++y)
        for (int x = 540; x < 593 && !red; ++x)
            red = q.analog.Pixel(x, y) == gfx::clRed;
    EXPECT_TRUE(red) << "the live curve is missing";
    EXPECT_GT(ColoursIn(q.digital), 2u);
}

}  // namespace
