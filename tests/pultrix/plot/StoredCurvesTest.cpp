// The stored-curve renderer on recording canvases: the exact lines, texts and readouts of a
// redraw for small fixed recordings.

#include "pultrix/plot/StoredCurves.h"

#include <gtest/gtest.h>

#include "PlotFixture.h"

namespace {

using namespace plottest;
using pultrix::kRecValue;
using Lines = std::vector<std::vector<int>>;

// Checks full redraws of stored recordings by DrawCurvesFromLists on recording canvases. It reads
// back lines by pen colour, texts with their places, and the value cells the readout writes into
// each row. The fixture gives unit 0 an 11-row table with every row off, plus trip texts, so each
// test turns on only the rows it checks. Across the tests, column c at zoom z shows sample
// (firstShown + c) / z. Markers stand at columns 10, 310 and 610, and column 310 is the readout.
constexpr gfx::TColor kRed = 255;
constexpr gfx::TColor kGreen = 65280;

class StoredCurvesTest : public ::testing::Test {
  protected:
    Rows unit1{11};
    Surfaces s;
    plot::PlotTables tables;
    plot::SampleLists lists;
    std::array<std::vector<plot::Sample>, plot::kSourceCount> samples;
    plot::PlotView view;
    plot::PlotStyle style;
    pultrix::TripTexts trips1;

    StoredCurvesTest() {
        tables.units[0] = unit1.Curve();
        tables.unitTrips[0] = &trips1;
        for (int r = 1; r <= 10; ++r)
            unit1.Set(r, Row{.draw = ""});
    }
    // Copies the sample slots into the lists and redraws; module k's list sits in slot 4 + k.
    void Draw() {
        for (std::size_t i = 0; i < samples.size(); ++i)
            lists[i] = samples[i];
        plot::DrawCurvesFromLists(view, style, s.surfaces, tables, lists);
    }
};

TEST_F(StoredCurvesTest, AfterLoadTheCurveStartsAtZeroInColumnZero) {
    unit1.Set(1, Row{});
    // The head holds 10 and samples 1 to 3 hold 20, 30 and 40. The curve starts in column 0 at row
    // 278, the zero row, not at the head's value.
    samples[0] = ListOf(3, "1", [](int i) { return std::to_string(10 + 10 * i); });
    view.sampleCount = 3;
    Draw();
    // On 0 to 100 at this height, 20 lands on row 223 and 40 on row 168, 55 rows per 20.
    EXPECT_EQ(LinesIn(s.analog, kRed),
              (Lines{{0, 278, 1, 223}, {1, 223, 2, 196}, {2, 196, 3, 168}}));
    // Cleared first, marker lines last and one pixel wide, on both plots.
    ASSERT_FALSE(s.analog.Calls().empty());
    EXPECT_EQ(s.analog.Calls().front().Op, "FillRect");
    EXPECT_EQ(s.analog.Calls().front().Args, (std::vector<int>{0, 0, 633, 281}));
    EXPECT_EQ(s.analog.Calls().front().Brush.Color, gfx::clBlack);
    const Lines markers{{310, 0, 310, 281}, {10, 0, 10, 281}, {610, 0, 610, 281}};
    EXPECT_EQ(LinesIn(s.analog, gfx::clWhite), markers);
    EXPECT_EQ(LinesIn(s.digital, gfx::clWhite), markers);
    EXPECT_EQ(s.analog.Calls().back().Pen.Width, 1);
    // The call after the clear uses pen width 2.
    EXPECT_EQ(s.analog.Calls()[1].Pen.Width, 2);
}

TEST_F(StoredCurvesTest, ReadoutColumnWritesValuesAndLabels) {
    unit1.Set(1, Row{});
    unit1.Set(3, Row{.color = "65280", .max = "1000", .prefix = "m", .unit = "V"});
    samples[0] = ListOf(
        500, "1", [](int i) { return i == 310 ? std::string("100") : std::string("50"); }, 3);
    for (auto& sample : samples[0]) {
        sample[4] = "7.5";  // row 2, not drawn, written with a point
        // Row 3 holds 0,5 with a comma; with max 1000 and prefix m, its readout becomes 500 and
        // its label 500mV.
        sample[5] = "0,5";
    }
    // At zoom 2, column 310 shows (310 + 310) / 2, which is sample 310. The markers at 10 and 610
    // show samples 160 and 460, matching the time labels below.
    view = {.sampleCount = 500, .firstShown = 310, .zoom = 2};
    Draw();
    EXPECT_EQ(unit1.Cell(kRecValue, 1), "100");
    // The readout writes the value with a comma in place of the point.
    EXPECT_EQ(unit1.Cell(kRecValue, 2), "7,5");
    EXPECT_EQ(unit1.Cell(kRecValue, 3), "500");
    const auto texts = TextsOf(s.analog);
    const auto has = [&](const Text& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has({245, 4, "t310", gfx::clWhite}));
    EXPECT_TRUE(has({317, 4, "100", kRed}));        // at Max: row 3, label kept at row 4
    EXPECT_TRUE(has({317, 127, "500mV", kGreen}));  // 500 of 1000 on row 141
    EXPECT_TRUE(has({12, 4, "t160", gfx::clWhite}));
    EXPECT_TRUE(has({545, 4, "t460", gfx::clWhite}));
    const Lines red = LinesIn(s.analog, kRed);
    // With two columns per sample, the segment into column 310 rises from 50 at row 141 to 100 at
    // row 3.
    EXPECT_NE(std::find(red.begin(), red.end(), std::vector<int>{308, 141, 310, 3}), red.end());
}

TEST_F(StoredCurvesTest, NoSampleInTheReadoutColumnReadsNothingOut) {
    unit1.Set(1, Row{});
    unit1.SetCell(kRecValue, 1, "kept");
    // At firstShown 0 and zoom 1, column 310 would show sample 310, past the 100 samples. So no
    // value is written and no time label appears at x 245.
    samples[0] = ListOf(100, "1", [](int) { return "50"; });
    view.sampleCount = 100;
    Draw();
    EXPECT_EQ(unit1.Cell(kRecValue, 1), "kept");
    for (const Text& t : TextsOf(s.analog))
        EXPECT_NE(t.x, 245);
}

TEST_F(StoredCurvesTest, TripAndBitTracesOnTheDigitalPlot) {
    unit1.Set(1, Row{.color = "1000", .trip = "Y", .min = "5", .max = "0"});
    unit1.Set(2, Row{.color = "2000", .digital = "FFFF", .min = "3", .max = "0"});
    // The number after F: picks the trip text, so F:12 names entry 12.
    trips1.assign(13, "no trip");
    trips1[12] = "Overcurrent";
    samples[0] = ListOf(
        320, "1", [](int i) { return i % 2 == 0 ? std::string("F:12") : std::string("F:0"); }, 2);
    for (auto& sample : samples[0])
        sample[4] = "H-L-H-------";
    view.sampleCount = 320;
    Draw();
    const Lines trip = LinesIn(s.digital, 1000);
    ASSERT_GE(trip.size(), 2u);
    // Sample 1 holds F:0 and sample 2 F:12, so the trip trace steps between rows 207 and 201.
    EXPECT_EQ(trip[0], (std::vector<int>{0, 207, 1, 207}));
    EXPECT_EQ(trip[1], (std::vector<int>{1, 201, 2, 201}));
    const Lines bits = LinesIn(s.digital, 2000);
    ASSERT_GE(bits.size(), 3u);
    EXPECT_EQ(bits[0], (std::vector<int>{0, 203, 1, 203}));
    EXPECT_EQ(bits[1], (std::vector<int>{0, 217, 1, 217}));
    EXPECT_EQ(bits[2], (std::vector<int>{0, 223, 1, 223}));
    // Sample 310 is even, so it holds F:12 and the readout shows trips1[12].
    EXPECT_EQ(unit1.Cell(kRecValue, 1), "Overcurrent");
    // Trip rows appear on the digital plot only.
    EXPECT_TRUE(LinesIn(s.analog, 1000).empty());
}

TEST_F(StoredCurvesTest, ATableOfTenRowsIsNotDrawnAndClearsOnly) {
    Rows small{10};
    small.Set(1, Row{});
    tables.units[0] = small.Curve();
    samples[0] = ListOf(50, "1", [](int) { return "50"; });
    view.sampleCount = 50;
    // With only 10 rows the table is skipped, and each plot gets just its clearing fill.
    Draw();
    ASSERT_EQ(s.analog.Calls().size(), 1u);
    EXPECT_EQ(s.analog.Calls()[0].Op, "FillRect");
    ASSERT_EQ(s.digital.Calls().size(), 1u);
}

TEST_F(StoredCurvesTest, NegativeFirstShownPositionShiftsTheCurveRight) {
    unit1.Set(1, Row{});
    samples[0] = ListOf(400, "1", [](int i) { return std::to_string(i % 100); });
    // Column c shows sample c - 5, so the curve begins in column 5 and the readout at 310 shows
    // sample 305, whose value is 5.
    view = {.sampleCount = 400, .firstShown = -5, .zoom = 1};
    Draw();
    const Lines red = LinesIn(s.analog, kRed);
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red[0], (std::vector<int>{5, 278, 6, 276}));  // value 1 on row 276
    EXPECT_EQ(unit1.Cell(kRecValue, 1), "5");               // sample 305
}

// Rows that cannot be drawn as the rules stand skip their piece; the others and the markers
// are drawn, and the rows' texts are never read past their end.
TEST_F(StoredCurvesTest, UndrawableRowsSkipTheirPieceAndTheRedrawFinishes) {
    Rows unit2{11};
    for (int r = 1; r <= 10; ++r)
        unit2.Set(r, Row{.draw = ""});
    tables.units[1] = unit2.Curve();
    unit1.Set(1, Row{.color = "1", .min = "5", .max = "5"});
    unit1.Set(2, Row{.color = "2", .min = "P", .max = "0"});
    unit1.Set(3, Row{.color = "3"});
    unit1.Set(4, Row{.color = "4", .digital = "F"});
    unit1.Set(5, Row{.color = "5", .trip = "Y", .max = "0"});
    unit1.Set(6, Row{.color = "6", .min = "-32768", .max = "32767"});
    unit1.Set(7, Row{.color = "7"});
    samples[0] = ListOf(
        20, "1", [](int) { return "50"; }, 7);
    for (auto& sample : samples[0]) {
        sample[5] = "abc";
        sample[6] = "HL";
        sample[7] = "F";
        sample[8] = "1E300";
    }
    samples[1] = ListOf(5, "2", [](int) { return "1"; });
    view.sampleCount = 20;
    ASSERT_NO_THROW(Draw());
    // Rows 1 to 3 draw nothing, yet the redraw goes on.
    for (gfx::TColor color : {1u, 2u, 3u})
        EXPECT_TRUE(LinesIn(s.analog, color).empty()) << color;
    // The digital row draws two lines for each of its 20 samples.
    EXPECT_EQ(LinesIn(s.digital, 4).size(), 2u * 20);
    EXPECT_EQ(LinesIn(s.digital, 5).front(), (std::vector<int>{0, 206, 1, 206}));
    // Far beyond Max: the 16-bit offset saturates, so the value falls off the surface.
    for (const auto& line : LinesIn(s.analog, 6))
        EXPECT_LT(line[3], -30000);
    // Row 7, after the undrawable rows, still gets one line per sample, and all three markers
    // follow.
    EXPECT_EQ(LinesIn(s.analog, 7).size(), 20u);
    EXPECT_EQ(LinesIn(s.analog, gfx::clWhite).size(), 3u);
}

// Row 1 of two units and of a module: each is drawn with its own colour and scale at every
// sample, and a row of one source with a malformed Max leaves the same row of the others drawn.
TEST_F(StoredCurvesTest, EachSourceDrawsRowOneWithItsOwnCells) {
    Rows unit2{11}, unit3{11}, module{2};
    for (Rows* rows : {&unit2, &unit3})
        for (int r = 1; r <= 10; ++r)
            rows->Set(r, Row{.draw = ""});
    unit1.Set(1, Row{.color = "1", .max = "100"});
    unit2.Set(1, Row{.color = "2", .max = "50"});
    unit3.Set(1, Row{.color = "3", .max = "1,5x"});
    module.Set(1, Row{.color = "4", .min = "P", .max = "50"});
    tables.units[1] = unit2.Curve();
    tables.units[2] = unit3.Curve();
    tables.modules[0] = module.Curve();
    // With register count 1, only row 1 of the two-row module is drawn.
    tables.moduleRegisterCount = 1;
    const auto fifty = [](int) { return "50"; };
    samples[0] = ListOf(4, "1", fifty);
    samples[1] = ListOf(4, "2", fifty);
    samples[2] = ListOf(4, "3", fifty);
    samples[4] = ListOf(4, "PEBB1", fifty);
    view.sampleCount = 4;
    Draw();
    const auto ends = [&](gfx::TColor color) {
        std::vector<int> out;
        for (const auto& line : LinesIn(s.analog, color))
            out.push_back(line[3]);
        return out;
    };
    EXPECT_EQ(ends(1), (std::vector<int>(4, 141)));  // 50 on 0 to 100
    EXPECT_EQ(ends(2), (std::vector<int>(4, 3)));    // 50 on 0 to 50
    // The malformed max 1,5x leaves out only unit 3's row.
    EXPECT_TRUE(ends(3).empty());
    EXPECT_EQ(ends(4), (std::vector<int>(4, 3)));  // 50 on -50 to 50
}

TEST_F(StoredCurvesTest, ModuleRowsAreDrawnAfterTheUnitsUpToTheRegisterCount) {
    tables.units[0] = nullptr;
    Rows module{8};
    for (int r = 1; r <= 7; ++r)
        module.Set(r, Row{.draw = ""});
    module.Set(1, Row{.color = "11", .trip = "H", .max = "10", .unit = "st"});
    module.Set(2, Row{.color = "12"});
    module.Set(3, Row{.color = "13", .min = "P"});
    module.Set(6, Row{.color = "16"});
    module.SetCell(kRecValue, 6, "untouched");
    tables.modules[2] = module.Curve();
    // An 8-row module in module slot 2, read from sample slot 6, with register count 5.
    tables.moduleRegisterCount = 5;
    samples[4 + 2] = ListOf(
        320, "PEBB3", [](int) { return "12"; }, 6);
    for (auto& sample : samples[4 + 2]) {
        sample[4] = "-20";
        sample[5] = "-20";
    }
    view.sampleCount = 320;
    Draw();
    // Row 1 is a trip H row: of "12" only the 1 counts, so 1 of 0 to 10 lands on row 251.
    EXPECT_EQ(LinesIn(s.analog, 11).front(), (std::vector<int>{0, 278, 1, 251}));
    EXPECT_EQ(LinesIn(s.analog, 12).front()[3], 223);  // -20 drawn at its magnitude
    EXPECT_EQ(LinesIn(s.analog, 13).front()[3], 168);  // -20 on -100 to 100
    // Row 6 lies past the register count, so it is not drawn and its value cell is left as it was.
    EXPECT_TRUE(LinesIn(s.analog, 16).empty());
    EXPECT_EQ(module.Cell(kRecValue, 1), "12");
    EXPECT_EQ(module.Cell(kRecValue, 6), "untouched");
    const auto texts = TextsOf(s.analog);
    // The readout label joins the value and the unit.
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text{317, 237, "12st", 11}), texts.end());
    // Every text stands at the readout's time place, x 245, or its value place, x 317.
    for (const Text& t : texts)
        EXPECT_TRUE(t.x == 245 || t.x == 317) << t.text << " at " << t.x;
}

}  // namespace
