#include "pultrix/recorder/CurvePrintout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/RecordingPrinter.h"

namespace {

using gfx::DrawCall;
using pultrix::CurveChannel;
using pultrix::CurvePrintout;
using Samples = std::vector<pultrix::SampleStore::Sample>;

// A landscape page 14000 x 9900 pixels: s = 9.38, X0 = 1400, Y0 = 1465 and the chart's bottom
// B = 6419; step u lies at x = trunc(14.07 u + 1120).
constexpr int kWide = 14000, kHigh = 9900;
constexpr int kTop = 1465, kBottom = 6419;
// The pen of unit 1's curves with the "Fat" line width.
constexpr int kFatPen = 42;

CurveChannel Analog(const char* description, const char* color, const char* min, const char* max,
                    const char* draw = "ON") {
    return {description, "", "Hz", color, "N", "N", min, max, draw};
}

// A unit's channels padded to the ten rows that make the screen draw a unit.
std::vector<CurveChannel> DrawnUnit(std::vector<CurveChannel> channels) {
    while (channels.size() < 10)
        channels.push_back(Analog("Spare", "0", "0", "100", ""));
    return channels;
}

// A sample of unit `tag` recorded at `time` with the values of rows 1 on.
pultrix::SampleStore::Sample At(const std::string& time, std::vector<std::string> values,
                                const std::string& tag = "1") {
    pultrix::SampleStore::Sample sample{"", time, tag};
    sample.insert(sample.end(), values.begin(), values.end());
    return sample;
}

CurvePrintout Printout() {
    CurvePrintout p;
    p.header.printDate = "14.12.2026";
    p.header.unitCaption = "Unit";
    p.header.fileNameCaption = "Complete File Name";
    p.header.dateCaption = "Date";
    p.header.path = "/data/run1.rec";
    p.header.recordingDate = "01.12.2026";
    p.units[0].deviceName = "QTR";
    p.units[0].type = "QTR-0022";
    p.units[1].deviceName = "QT";
    p.units[1].type = "QTR-0022";
    p.lineWidthChoice = 1;
    return p;
}

std::vector<const DrawCall*> Calls(const gfx::RecordingCanvas& page, const std::string& op) {
    std::vector<const DrawCall*> calls;
    for (const DrawCall& call : page.Calls())
        if (call.Op == op)
            calls.push_back(&call);
    return calls;
}

const DrawCall* FindText(const gfx::RecordingCanvas& page, const std::string& text) {
    for (const DrawCall* call : Calls(page, "TextOut"))
        if (call->Text == text)
            return call;
    return nullptr;
}

std::vector<std::vector<int>> LinesOfPen(const gfx::RecordingCanvas& page, int width,
                                         gfx::TColor color) {
    std::vector<std::vector<int>> lines;
    for (const DrawCall* call : Calls(page, "Line"))
        if (call->Pen.Width == width && call->Pen.Color == color)
            lines.push_back(call->Args);
    return lines;
}

TEST(CurvePrintout, FirstPageHeaderGridCurveTimeAndScales) {
    CurvePrintout p = Printout();
    p.units[0].channels = DrawnUnit({
        Analog("Speed", "255", "0", "100"),
        Analog("Flat", "65280", "5", "5"),  // Max = Min: no curve, no scale
        Analog("Torque", "16777215", "P", "200", ""),
    });
    const Samples unit1 = {At("10:00:00,000", {"10"}), At("10:00:00,250", {"50"}),
                           At("10:00:00,500", {"-75"}), At("10:00:00,750", {"25"})};
    p.units[0].samples = &unit1;
    // Unit 2's table is too short for curves; its coloured channel still gets a scale.
    p.units[1].channels = {Analog("Voltage", "16711680", "0", "400")};
    const Samples unit2 = {At("10:00:00,000", {"1"}, "2"), At("10:00:00,250", {"2"}, "2")};
    p.units[1].samples = &unit2;
    p.sampleCount = 3;

    gfx::RecordingPrinter printer(kHigh, kWide);
    EXPECT_TRUE(pultrix::PrintCurves(printer, p));
    ASSERT_EQ(printer.PageCount(), 1);  // no trip or digital channel drawn
    EXPECT_EQ(printer.DocumentOrientations().back(), gfx::TPrinterOrientation::Landscape);
    EXPECT_EQ(printer.DocumentsEnded(), 1);
    EXPECT_EQ(printer.Orientation(), gfx::TPrinterOrientation::Portrait);
    const gfx::RecordingCanvas& page = printer.Page(0);

    // All four unit lines, named by the rule of device name and type.
    EXPECT_EQ(FindText(page, "1: QTR-0022")->Args, (std::vector<int>{840, 752}));
    EXPECT_EQ(FindText(page, "2: QTQTR-0022")->Args, (std::vector<int>{840, 910}));
    EXPECT_EQ(FindText(page, "3: ")->Args, (std::vector<int>{2520, 752}));
    EXPECT_NE(FindText(page, "4: "), nullptr);

    // The grid: nine grey rows from step -17 to step 650, time marks from the top to the bottom.
    const auto grid = LinesOfPen(page, 1, gfx::Rgb(128, 128, 128));
    ASSERT_EQ(grid.size(), 9u + 18u);
    EXPECT_EQ(grid.front(), (std::vector<int>{880, kTop, 10265, kTop}));
    EXPECT_EQ(grid[8], (std::vector<int>{880, kBottom, 10265, kBottom}));
    EXPECT_EQ(grid[9], (std::vector<int>{880, kTop, 880, kBottom}));
    EXPECT_EQ(grid.back(), (std::vector<int>{10265, kTop, 10265, kBottom}));

    // Speed: the head sample is not drawn, the first drawn one only sets the level; a negative
    // value is drawn as its magnitude.
    EXPECT_EQ(LinesOfPen(page, kFatPen, 255),
              (std::vector<std::vector<int>>{{1134, 3977, 1148, 2748}, {1148, 2748, 1162, 5207}}));
    EXPECT_TRUE(LinesOfPen(page, kFatPen, 65280).empty());
    // Unit 1's time at the first mark, written whole; unit 2 draws nothing.
    EXPECT_EQ(FindText(page, "10:00:00,250")->Args, (std::vector<int>{1120, 6592}));
    EXPECT_EQ(FindText(page, "10:00:00"), nullptr);

    // Scales: Speed in column 1 from 0,00 at the bottom to 100,00 at the top; Flat gets none, so
    // the white Torque (printed black, "P" read as 0) takes column 2 and unit 2's Voltage column 3.
    struct Label {
        const char* text;
        int x;
        int y;
        gfx::TColor color;
    };
    const Label labels[] = {
        {"0,00", 10388, kBottom, 255},          {"12,50", 10388, 5800, 255},
        {"100,00", 10388, kTop, 255},           {"Hz", 10360, 1245, 255},
        {"1: Speed", 840, 7105, 255},           {"200,00", 10947, kTop, gfx::clBlack},
        {"1: Torque", 840, 7471, gfx::clBlack}, {"400,00", 11508, kTop, 16711680},
        {"2: Voltage", 840, 7837, 16711680},
    };
    for (const Label& l : labels) {
        const DrawCall* text = FindText(page, l.text);
        ASSERT_NE(text, nullptr) << l.text;
        EXPECT_EQ(text->Args, (std::vector<int>{l.x, l.y})) << l.text;
        EXPECT_EQ(text->Font.Color, l.color) << l.text;
    }
    EXPECT_EQ(FindText(page, "1: Flat"), nullptr);
    const auto axes = LinesOfPen(page, 2, 255);
    ASSERT_EQ(axes.size(), 1u + 9u);
    EXPECT_EQ(axes[0], (std::vector<int>{10360, kBottom, 10360, kTop}));
    EXPECT_EQ(axes[1], (std::vector<int>{10360, kTop, 10460, kTop}));
}

// One analog channel of unit 1 between two recorded values: what segment, if any, is drawn.
TEST(CurvePrintout, AnalogSegmentsAreScaledWideAndClampedIntoTheChart) {
    struct Case {
        const char* name;
        const char* before;
        const char* now;
        const char* min;
        const char* max;
        const char* prefix;
        std::vector<int> segment;  // empty: none drawn
        bool complete;
    };
    const Case cases[] = {
        {"in range", "50", "75", "0", "100", "", {1134, 3977, 1148, 2748}, true},
        {"decimal point read as comma",
         "50",
         "50.5",
         "0",
         "100",
         "",
         {1134, 3977, 1148, 3942},
         true},
        {"unit prefix", "50000", "75000", "0", "100", "k", {1134, 3977, 1148, 2748}, true},
        {"limits beyond 16 bits",
         "35000",
         "70000",
         "0",
         "70000",
         "",
         {1134, 3977, 1148, 1518},
         true},
        {"end above the chart", "50", "1E9", "0", "100", "", {1134, 3977, 1148, kTop}, true},
        {"edge to edge", "1E9", "0", "0", "100", "", {1134, kTop, 1148, kBottom}, true},
        {"both ends above", "1E9", "2E9", "0", "100", "", {}, true},
        {"both ends below", "0", "10", "1000", "2000", "", {}, true},
        {"Max equal to Min", "50", "75", "5", "5", "", {}, true},
        {"value not a number", "50", "7x", "0", "100", "", {}, false},
        {"limit not a number", "50", "75", "0", "1,5x", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurvePrintout p = Printout();
        CurveChannel channel = Analog("Speed", "255", c.min, c.max);
        channel.unitPrefix = c.prefix;
        p.units[0].channels = DrawnUnit({channel});
        const Samples samples = {At("t0", {"0"}), At("t1", {c.before}), At("t2", {c.now})};
        p.units[0].samples = &samples;
        p.sampleCount = 2;
        gfx::RecordingPrinter printer(kHigh, kWide);
        EXPECT_EQ(pultrix::PrintCurves(printer, p), c.complete);
        EXPECT_EQ(printer.DocumentsEnded(), 1);
        const auto lines = LinesOfPen(printer.Page(0), kFatPen, 255);
        if (c.segment.empty())
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(lines, (std::vector<std::vector<int>>{c.segment}));
    }
}

TEST(CurvePrintout, AValueLeftOutBreaksTheCurveAndALaterViewStartsFromZero) {
    CurvePrintout p = Printout();
    p.units[0].channels = DrawnUnit({Analog("Speed", "255", "0", "100")});
    Samples samples;
    for (int i = 0; i <= 30; ++i)
        samples.push_back(At("t", {i == 24 ? "?" : "50"}));
    p.units[0].samples = &samples;
    p.sampleCount = 30;
    p.firstShown = 20;
    gfx::RecordingPrinter printer(kHigh, kWide);
    EXPECT_FALSE(pultrix::PrintCurves(printer, p));
    const auto lines = LinesOfPen(printer.Page(0), kFatPen, 255);
    ASSERT_FALSE(lines.empty());
    // The first sample in view (step 4 - 20) starts at the level of 0, the chart's bottom.
    EXPECT_EQ(lines.front(), (std::vector<int>{880, kBottom, 894, 3977}));
    // Samples 24 (left out) and 25 (no level to start from) draw nothing: no segment ends at
    // their steps 4 and 5.
    for (const auto& line : lines)
        EXPECT_TRUE(line[2] != 1176 && line[2] != 1190) << line[0];
    EXPECT_EQ(lines.back()[2], 1260);  // the last sample counted, at step 30 - 20
}

TEST(CurvePrintout, ASampleCountOfZeroDrawsNoCurveButFinishesThePages) {
    CurvePrintout p = Printout();
    CurveChannel trip{"Fault", "", "", "255", "N", "Y", "0", "50", "ON"};
    p.units[0].channels = DrawnUnit({Analog("Speed", "255", "0", "100"), trip});
    const Samples samples = {At("t0", {"10", "F:0"}), At("t1", {"50", "F:3"}),
                             At("t2", {"60", "F:3"})};
    for (const Samples* list : {static_cast<const Samples*>(nullptr), &samples}) {
        p.units[0].samples = list;
        p.sampleCount = 0;
        gfx::RecordingPrinter printer(kHigh, kWide);
        EXPECT_TRUE(pultrix::PrintCurves(printer, p));
        EXPECT_EQ(printer.DocumentsEnded(), 1);
        EXPECT_EQ(printer.Orientation(), gfx::TPrinterOrientation::Portrait);
        ASSERT_EQ(printer.PageCount(), 2);
        EXPECT_TRUE(LinesOfPen(printer.Page(0), kFatPen, 255).empty());
        EXPECT_NE(FindText(printer.Page(0), "100,00"), nullptr);
        EXPECT_TRUE(LinesOfPen(printer.Page(1), kFatPen, 255).empty());
        EXPECT_EQ(LinesOfPen(printer.Page(1), 2, gfx::Rgb(128, 128, 128)).size(), 2u + 18u);
    }
}

TEST(CurvePrintout, SecondPageTracesTripAndDigitalChannels) {
    CurvePrintout p = Printout();
    p.lineWidthChoice = 0;
    p.units[0].channels = DrawnUnit({
        {"Fault", "", "", "255", "N", "Y", "0", "50", "ON"},
        {"Bits", "", "", "0", "D", "N", "0", "90", "ON"},
    });
    p.units[0].noTripText = "No trip";
    const Samples samples = {At("t0", {"F:0", "L-L"}), At("10:00:01,000", {"F:0", "H-L"}),
                             At("t2", {"F:12", "L-H"}), At("t3", {"No trip", "LLH"})};
    p.units[0].samples = &samples;
    p.sampleCount = 3;
    gfx::RecordingPrinter printer(kHigh, kWide);
    EXPECT_TRUE(pultrix::PrintCurves(printer, p));
    ASSERT_EQ(printer.PageCount(), 2);
    const gfx::RecordingCanvas& page = printer.Page(1);

    // The frame: two grey lines at 0.3 and 0.8 of the height and the time marks between them.
    const auto grid = LinesOfPen(page, 2, gfx::Rgb(128, 128, 128));
    ASSERT_EQ(grid.size(), 2u + 18u);
    EXPECT_EQ(grid[0], (std::vector<int>{880, 2970, 10265, 2970}));
    EXPECT_EQ(grid[2], (std::vector<int>{880, 2970, 880, 7920}));

    // Fault (Max 50): its base at 0.55 of the height, raised by 0.005 of it while active; "F:0"
    // and the text of trip index 0 are not active.
    EXPECT_EQ(LinesOfPen(page, 2, 255),
              (std::vector<std::vector<int>>{
                  {1120, 5445, 1134, 5445}, {1134, 5396, 1148, 5396}, {1148, 5445, 1162, 5445}}));
    // Bits (Max 90): positions 1 and 3 take bit rows 1 and 2, "-" takes none; "H" is raised.
    EXPECT_EQ(LinesOfPen(page, 2, gfx::clBlack),
              (std::vector<std::vector<int>>{{1120, 3663, 1134, 3663},
                                             {1120, 3959, 1134, 3959},
                                             {1134, 3712, 1148, 3712},
                                             {1134, 3910, 1148, 3910},
                                             {1148, 3712, 1162, 3712},
                                             {1148, 3959, 1162, 3959},
                                             {1148, 4158, 1162, 4158}}));
    struct Label {
        const char* text;
        int y;
    };
    for (const Label& l : {Label{"1: Fault", 5346}, Label{"1: Bits 1", 3613},
                           Label{"1: Bits 3", 3860}, Label{"1: Bits 2", 3860}}) {
        const DrawCall* text = FindText(page, l.text);
        ASSERT_NE(text, nullptr) << l.text;
        EXPECT_EQ(text->Args, (std::vector<int>{10500, l.y})) << l.text;
    }
    EXPECT_EQ(FindText(page, "10:00:01,000")->Args, (std::vector<int>{1120, 8019}));
}

}  // namespace
