// One step of the live plot on recording canvases: the shift through the scroll buffers, the
// cleared label strips and the newest pieces and labels of units and modules.

#include "pultrix/plot/LivePlot.h"

#include <gtest/gtest.h>

#include "PlotFixture.h"

namespace {

using namespace plottest;
using pultrix::kRecOld;
using pultrix::kRecRaw;
using pultrix::kRecValue;
using Lines = std::vector<std::vector<int>>;

class LivePlotTest : public ::testing::Test {
  protected:
    Rows unit1{3}, unit2{4}, unit3{2};
    Surfaces s;
    plot::PlotTables tables;
    plot::PlotView view;
    plot::PlotStyle style;
    plot::LiveSources sources;

    LivePlotTest() {
        // The fourth unit slot has no table, and unit 3 has rows but is switched off below, so
        // only units 1 and 2 draw.
        tables.units = {unit1.Curve(), unit2.Curve(), unit3.Curve(), nullptr};
        sources.unitActive = {true, true, false, false};
    }
    // One live step over every surface; the buffers and canvases keep recording across steps, so a
    // test that steps twice sees both steps' calls.
    void Step() { plot::PlotLiveTraces(view, style, s.surfaces, tables, sources); }
    static void Values(Rows& rows, int r, const std::string& value, const std::string& old) {
        // Sets the newest value and the one before it, from which a piece runs.
        rows.SetCell(kRecValue, r, value).SetCell(kRecOld, r, old);
    }
};

TEST_F(LivePlotTest, EveryStepShiftsBothPlotsByTheZoomEvenWithNothingDrawn) {
    // With no unit active nothing is drawn, yet the buffers still scroll and the plots are still
    // cleared and copied.
    sources.unitActive = {};
    view.zoom = 16;
    Step();
    for (const gfx::RecordingCanvas* buffer : {&s.analogBuffer, &s.digitalBuffer}) {
        ASSERT_EQ(buffer->Calls().size(), 2u);
        EXPECT_EQ(buffer->Calls()[0].Op, "FillRect");
        EXPECT_EQ(buffer->Calls()[0].Args, (std::vector<int>{0, 0, 593, 281}));
        EXPECT_EQ(buffer->Calls()[0].Brush.Color, gfx::clBlack);
        EXPECT_EQ(buffer->Calls()[1].Op, "Draw");
        // The buffer is drawn back onto itself shifted left by the zoom: zoom 16 puts it at x -16.
        EXPECT_EQ(buffer->Calls()[1].Args, (std::vector<int>{-16, 0, 593, 281}));
    }
    for (const gfx::RecordingCanvas* plot : {&s.analog, &s.digital}) {
        ASSERT_EQ(plot->Calls().size(), 2u);
        // First the label strip right of the plotted width is cleared, then the buffer is copied
        // onto the plot.
        EXPECT_EQ(plot->Calls()[0].Args, (std::vector<int>{593, 0, 633, 281}));
        EXPECT_EQ(plot->Calls()[1].Op, "Draw");
        EXPECT_EQ(plot->Calls()[1].Args, (std::vector<int>{0, 0, 593, 281}));
    }
}

TEST_F(LivePlotTest, AnalogPiecesRunFromTheOldToTheNewValueWithTheirLabel) {
    unit2.Set(1, Row{.color = "255", .unit = "V"});
    Values(unit2, 1, "50", "0");
    unit2.Set(2, Row{.color = "254", .min = "P", .prefix = "k", .unit = "W"});
    Values(unit2, 2, "-20", "0");
    unit2.Set(3, Row{.color = "0"});
    Values(unit2, 3, "50", "0");
    view.zoom = 2;
    Step();
    // With zoom 2 each piece spans the last two pixels, x 591 to 593, and runs from the old
    // value's height to the new one's.
    EXPECT_EQ(LinesIn(s.analogBuffer, 255), (Lines{{591, 278, 593, 141}}));
    EXPECT_EQ(LinesIn(s.analogBuffer, 254), (Lines{{591, 141, 593, 168}}));
    EXPECT_TRUE(LinesIn(s.analogBuffer, 0).empty());  // colour "0" is not drawn live
    // Labels stand at x 595, 5 pixels above the new value's height, and read value, prefix and
    // unit: "-20" with "k" and "W" gives "-20kW".
    EXPECT_EQ(TextsOf(s.analog),
              (std::vector<Text>{{595, 136, "50V", 255}, {595, 163, "-20kW", 254}}));
    EXPECT_EQ(s.analogBuffer.Calls()[2].Pen.Width, 2);
}

TEST_F(LivePlotTest, BitPiecesShowTheOldLevelAndUnitOneLabelsTheNewOne) {
    unit1.Set(1, Row{.color = "100", .digital = "F", .min = "0", .max = "0"});
    Values(unit1, 1, "--H-L-------", "--L-H-------");
    unit2.Set(1, Row{.color = "200", .digital = "F", .min = "20", .max = "0"});
    Values(unit2, 1, "--H-L-------", "--H-L-------");
    unit3.Set(1, Row{.color = "300", .digital = "F"});
    Values(unit3, 1, "HHHHHHHHHHHH", "HHHHHHHHHHHH");
    Step();
    // Each bit row draws one-pixel pieces at the old levels; unit 2's bits change nowhere yet it
    // still draws, only without labels.
    EXPECT_EQ(LinesIn(s.digitalBuffer, 100), (Lines{{592, 210, 593, 210}, {592, 221, 593, 221}}));
    EXPECT_EQ(LinesIn(s.digitalBuffer, 200), (Lines{{592, 186, 593, 186}, {592, 217, 593, 217}}));
    EXPECT_TRUE(LinesIn(s.digitalBuffer, 300).empty());  // unit 3 is not active
    const auto texts = TextsOf(s.digital);
    // Unit 1 labels each changed bit with its position counted from 1 and its new level: the H at
    // the third character gives "D3:H".
    EXPECT_EQ(texts, (std::vector<Text>{{595, 201, "D3:H", 100}, {595, 214, "D5:L", 100}}));
    EXPECT_EQ(s.digital.Calls()[1].Font.Size, 4);
    for (const auto& call : s.digitalBuffer.Calls()) {
        if (call.Op == "Line") {
            EXPECT_EQ(call.Pen.Width, 1);
        }
    }
}

TEST_F(LivePlotTest, TripPieceRisesWhileTheRawWordIsNotZero) {
    unit2.Set(1, Row{.color = "400", .trip = "Y", .min = "5", .max = "0"});
    unit2.SetCell(kRecRaw, 1, "0");
    Step();
    unit2.SetCell(kRecRaw, 1, "12");
    Step();
    // The first step draws the piece at rest, the second one 6 pixels higher, once the raw word is
    // 12.
    EXPECT_EQ(LinesIn(s.digitalBuffer, 400), (Lines{{592, 207, 593, 207}, {592, 201, 593, 201}}));
}

TEST_F(LivePlotTest, RowsThatAreNoNumbersAreLeftOutAndTheStepCompletes) {
    unit2.Set(1, Row{.color = "1"});
    // The point is no decimal separator for live values, so this row draws nothing.
    Values(unit2, 1, "1.5", "0");  // the live values carry the program's ','
    unit2.Set(2, Row{.color = "2", .min = "P", .max = "0"});
    Values(unit2, 2, "0", "0");
    unit2.Set(3, Row{.color = "3", .digital = "F"});
    Values(unit2, 3, "H", "");
    ASSERT_NO_THROW(Step());
    EXPECT_TRUE(LinesIn(s.analogBuffer, 1).empty());
    EXPECT_TRUE(LinesIn(s.analogBuffer, 2).empty());
    // An empty old value does not stop the bit row: it still draws one piece.
    EXPECT_EQ(LinesIn(s.digitalBuffer, 3).size(), 1u);
    EXPECT_EQ(ArgsOf(s.analog, "Draw").size(), 1u);  // the copy back still happens
}

TEST_F(LivePlotTest, ModulesDrawOnlyWithPebbViewAndAnyColour) {
    Rows module{3};
    module.Set(1, Row{.color = "0", .unit = "A"});
    Values(module, 1, "-20", "-20");
    module.Set(2, Row{.color = "", .unit = "A"});
    Values(module, 2, "10", "10");
    module.Set(3, Row{.color = "9", .trip = "H", .max = "10"});
    Values(module, 3, "5 running", "1 stopped");
    tables.modules[0] = module.Curve();
    tables.moduleRegisterCount = 3;
    Step();
    // Without pebbView no module row draws a line.
    EXPECT_TRUE(ArgsOf(s.analogBuffer, "Line").empty());
    sources.pebbView = true;
    Step();
    EXPECT_EQ(LinesIn(s.analogBuffer, 0), (Lines{{592, 223, 593, 223}}));
    EXPECT_EQ(LinesIn(s.analogBuffer, 9), (Lines{{592, 251, 593, 141}}));
    const auto texts = TextsOf(s.analog);
    // Row 2 with no colour gets no label, and the trip row is labelled with its whole value text,
    // "5 running".
    EXPECT_EQ(texts, (std::vector<Text>{{595, 218, "-20A", 0}, {595, 136, "5 running", 9}}));
}

}  // namespace
