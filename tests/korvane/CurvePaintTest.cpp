// Diagram painting and the curve printout on recording canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "korvane/curves/CurvePlot.h"
#include "korvane/curves/TIstWertKurvePrintout.h"
#include "platform/gfx/RecordingPrinter.h"
#include "tests/korvane/WindowFixture.h"

namespace {

using gfx::RecordingCanvas;
using korvane::CurveSetup;
using korvane::Tini_struct;

CurveSetup Diagrams(int count, std::vector<Tini_struct> curves) {
    CurveSetup setup;
    setup.Diagrams.resize(static_cast<std::size_t>(count));
    for (const Tini_struct& curve : curves)
        setup.AddCurve(0, curve);
    setup.Messdauer = 2.0f;
    return setup;
}

korvane::nPktStruct Sample(float time, std::int32_t a, std::int32_t b = 0) {
    return {time, {a, b}};
}

std::vector<const gfx::DrawCall*> Calls(const RecordingCanvas& canvas, const std::string& op,
                                        std::optional<gfx::TColor> colour = std::nullopt) {
    std::vector<const gfx::DrawCall*> found;
    for (const auto& call : canvas.Calls())
        if (call.Op == op && (!colour || call.Pen.Color == *colour))
            found.push_back(&call);
    return found;
}

std::vector<std::string> Texts(const RecordingCanvas& canvas) {
    std::vector<std::string> texts;
    for (const auto* call : Calls(canvas, "TextOut"))
        texts.push_back(call->Text);
    return texts;
}

TEST(CurvePaint, DiagramShowsGridLabelsAndCurvesFromTheMiddleLine) {
    CurveSetup setup = Diagrams(1, {{"A", "0x100", "-1", "", "", "", "", "", "V", "0", "1000.9"},
                                    {"B", "0x102", "0.5", "", "", "", "", "", "A", "7", "7"}});
    const korvane::DiagramPaint area{400, 200, 400, 200, 2.0f, true};
    RecordingCanvas empty;
    korvane::PaintDiagram(empty, area, setup, 0, {});
    // 11 lines each way; factor -1 shows the limits unscaled, 0.5 halves them.
    EXPECT_EQ(Calls(empty, "Line", gfx::clGray).size(), 22u);
    EXPECT_EQ(Texts(empty),
              (std::vector<std::string>{"1000 V", "0 V", "3 A", "3 A", "t=0", "1.00", "2.00"}));
    EXPECT_TRUE(Calls(empty, "Line", korvane::PaletteColour(1)).empty());

    RecordingCanvas drawn;
    korvane::PaintDiagram(drawn, area, setup, 0, {Sample(0.0f, 1000, 99), Sample(1.0f, 0, -5)});
    const auto a = Calls(drawn, "Line", korvane::PaletteColour(1));
    ASSERT_EQ(a.size(), 2u);
    // From the left end of the middle line; max at the top, min at the bottom of the plot.
    EXPECT_EQ(a[0]->Args, (std::vector<int>{0, 100, 0, 1}));
    EXPECT_EQ(a[1]->Args, (std::vector<int>{0, 1, 200, 199}));
    // Equal limits: the curve lies on the middle line.
    for (const auto* line : Calls(drawn, "Line", korvane::PaletteColour(3)))
        EXPECT_EQ(line->Args[3], 100);
}

TEST(CurvePaint, SmallClientsAndZeroDurationsAreGuarded) {
    EXPECT_EQ(korvane::PlotSize(409, 7), (gfx::TSize{400, 7}));
    EXPECT_EQ(korvane::PixelsPerMs(400, 0.0), 0.0);
    CurveSetup setup = Diagrams(1, {{"A", "0x100", "", "", "", "", "", "", "V", "x", "y"}});
    RecordingCanvas canvas;
    korvane::PaintDiagram(canvas, {5, 3, 5, 3, 0.0f, false}, setup, 0,
                          {Sample(1e30f, korvane::FloatBits(1e30f))});
    // No duration and no scale: the trace stays at the left end of the middle line.
    EXPECT_EQ(canvas.PenPos(), (gfx::TPoint{0, 1}));
    // 16-bit drawing coordinates wrap as they did.
    EXPECT_EQ(korvane::LiveSampleX(70000, 1.0), 4464);
}

class CurvePrintout : public WindowTest {};

TEST_F(CurvePrintout, TwoDiagramsToAPageWithLegendsAndTheSourceInTheFooter) {
    CurveSetup setup = Diagrams(5, {{"A", "0x100", "", "", "", "", "", "", "V", "0", "10"},
                                    {"B", "0x102", "", "", "", "", "", "", "A", "100", "200"}});
    const std::vector<korvane::nPktStruct> samples = {Sample(0.5f, 5, 5), Sample(1.0f, 6, 6)};
    gfx::RecordingPrinter printer(2100, 2970);
    korvane::TIstWertKurvePrintout printout(
        *language, {&setup, &samples, "", true, {2026, 3, 4, 5, 6}}, printer);
    printout.Print();
    ASSERT_EQ(printer.PageCount(), 3);
    const RecordingCanvas& first = printer.Page(0);
    // Curve A is drawn; curve B lies wholly below its scale: only its legend box.
    EXPECT_FALSE(Calls(first, "Line", korvane::PaletteColour(1)).empty());
    EXPECT_TRUE(Calls(first, "Line", korvane::PaletteColour(3)).empty());
    EXPECT_EQ(Calls(first, "Rectangle", korvane::PaletteColour(3)).size(), 1u);
    const auto texts = Texts(first);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Min: 100 A"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Data source : QLT"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "04.03.2026 05:06"), texts.end());
    // The third page holds the fifth diagram only.
    EXPECT_TRUE(Calls(printer.Page(2), "Rectangle").empty());

    gfx::RecordingPrinter second(2100, 2970);
    korvane::TIstWertKurvePrintout fromFile(*language,
                                            {&setup, &samples, "/tmp/ride.iwk", true, {}}, second);
    fromFile.Print();
    const auto footer = Texts(second.Page(0));
    EXPECT_NE(std::find(footer.begin(), footer.end(), "Data source : 'ride.iwk'"), footer.end());
}

}  // namespace
