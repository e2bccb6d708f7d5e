#include "pultrix/recorder/ValuePrintout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/RecordingPrinter.h"

namespace {

using gfx::DrawCall;
using pultrix::ValuePrintout;

// A landscape page 14000 pixels wide (1200 dots per inch) and one half as wide (600).
constexpr int kWide = 14000, kHigh = 9900;

ValuePrintout Printout() {
    ValuePrintout p;
    p.header.printDate = "14.12.2026";
    p.header.unitCaption = "Unit";
    p.header.fileNameCaption = "Complete File Name";
    p.header.dateCaption = "Date";
    p.header.path = "/data/run1.rec";
    p.header.recordingDate = "01.12.2026";
    p.units[0] = {"QTR", "QTR-0022"};
    p.values = {{"Speed", "50,0", "Hz"}, {"Current", "12,5", "A"}};
    for (int z = 0; z < ValuePrintout::kRegisterRows; ++z)
        p.rowCaptions[static_cast<std::size_t>(z)] = "Row" + std::to_string(z + 1);
    return p;
}

// The first text `text` on the page, or the first one on line y.
const DrawCall* FindText(const gfx::RecordingCanvas& page, const std::string& text, int y = -1) {
    for (const DrawCall& call : page.Calls())
        if (call.Op == "TextOut" && call.Text == text && (y < 0 || call.Args[1] == y))
            return &call;
    return nullptr;
}

int CountTexts(const gfx::RecordingCanvas& page, const std::string& text) {
    return static_cast<int>(
        std::count_if(page.Calls().begin(), page.Calls().end(),
                      [&](const DrawCall& c) { return c.Op == "TextOut" && c.Text == text; }));
}

TEST(ValuePrintout, UnitTextNamesTheUnit) {
    struct Case {
        const char* deviceName;
        const char* type;
        int unit;
        const char* brand;
        const char* text;
    };
    const Case cases[] = {
        {"QTR", "QTR-0022", 2, "", "QTR-0022"},       // first three characters = device name
        {"QT", "QTR-0022", 2, "", "QTQTR-0022"},      // they differ
        {"QTRX", "QTR-0022", 2, "", "QTRXQTR-0022"},  // a longer device name differs too
        {"", "AB", 2, "", "AB"},                      // short type, no device name
        {"QTR", "AB", 2, "", "QTRAB"},
        {"QT", "QTR-0022", 3, "ZEMA", "QTR-0022"},  // this brand prints the type alone
        {"", "", 1, "", "IDENT-TYPE"},              // unit 1 falls back on the unit's identity
        {"", "", 2, "", ""},
    };
    for (const Case& c : cases) {
        ValuePrintout p;
        p.units[static_cast<std::size_t>(c.unit - 1)] = {c.deviceName, c.type};
        p.unit1IdentityType = "IDENT-TYPE";
        p.brandKey = c.brand;
        EXPECT_EQ(pultrix::ValuePrintoutUnitText(p, c.unit), c.text)
            << c.deviceName << "/" << c.type << " unit " << c.unit;
    }
}

TEST(ValuePrintout, OnePageWithHeaderValuesAndTheModuleGrid) {
    ValuePrintout printout = Printout();
    printout.shownUnit = 3;
    printout.units[2] = {"", "U3-TYPE"};
    for (int m = 0; m < 3; ++m) {
        auto& module = printout.modules[static_cast<std::size_t>(m)];
        module.type = "M" + std::to_string(m + 1);
        module.build = "B" + std::to_string(m + 1);
        for (auto& reg : module.registers)
            reg = {"", "7", "V"};
    }
    gfx::RecordingPrinter printer(kHigh, kWide);
    pultrix::PrintValues(printer, printout);

    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(printer.DocumentOrientations().back(), gfx::TPrinterOrientation::Landscape);
    EXPECT_EQ(printer.Orientation(), gfx::TPrinterOrientation::Portrait);
    const gfx::RecordingCanvas& page = printer.Page(0);
    const int r = 191;  // trunc(1800 / (14000 x 0.00067))
    const int s = 9;    // trunc(14000 x 0.00067)

    EXPECT_EQ(FindText(page, "14.12.2026")->Args, (std::vector<int>{9100, 297}));
    EXPECT_TRUE(FindText(page, "Complete File Name")->Font.Bold());
    EXPECT_EQ(FindText(page, "/data/run1.rec")->Args, (std::vector<int>{840, 445}));
    // The shown unit's text at its place in the header and above the value table.
    const DrawCall* unitText = FindText(page, "U3-TYPE");
    ASSERT_NE(unitText, nullptr);
    EXPECT_EQ(unitText->Args, (std::vector<int>{2520, 752}));
    EXPECT_EQ(CountTexts(page, "U3-TYPE"), 2);
    EXPECT_EQ(FindText(page, "QTR-0022"), nullptr);  // unit 1 is not shown
    const auto frame = std::find_if(page.Calls().begin(), page.Calls().end(),
                                    [](const DrawCall& c) { return c.Op == "Line"; });
    EXPECT_EQ(frame->Args, (std::vector<int>{700, 247, 10500, 247}));
    EXPECT_EQ(frame->Pen.Width, 5);

    // Value table: caption on line 8, unit text on line 9, rows from line 11.
    EXPECT_EQ(CountTexts(page, "Unit"), 2);
    EXPECT_EQ(FindText(page, "Speed")->Args, (std::vector<int>{770, 11 * r}));
    // 14000 x 0.145 truncates to 2029.
    EXPECT_EQ(FindText(page, "12,5 A")->Args, (std::vector<int>{2029, 12 * r}));
    EXPECT_FALSE(FindText(page, "Speed")->Font.Bold());

    // Module grid: all fifteen headings, values in the three present modules only.
    for (int m = 1; m <= 15; ++m)
        EXPECT_EQ(CountTexts(page, "PEBB " + std::to_string(m)), 1) << m;
    EXPECT_EQ(CountTexts(page, "7 V"), 3 * 15);
    EXPECT_EQ(FindText(page, "PEBB 9")->Args, (std::vector<int>{3430 + 1120, 28 * r}));
    EXPECT_EQ(FindText(page, "PEBB 1")->Args, (std::vector<int>{3430 + 1120, 8 * r}));
    EXPECT_EQ(CountTexts(page, "Row1"), 2);  // captions in both bands
    EXPECT_EQ(FindText(page, "Row15")->Args, (std::vector<int>{3430, 25 * r}));
    // Row 8 of a module column stands a little further left.
    EXPECT_EQ(FindText(page, "7 V", 18 * r)->Args[0], 3374 + 1120);
    EXPECT_EQ(FindText(page, "7 V", 17 * r)->Args[0], 3430 + 1120);
    // The lowest rule of the bottom band lies on the page.
    int lowest = 0;
    for (const DrawCall& c : page.Calls())
        if (c.Op == "Line")
            lowest = std::max({lowest, c.Args[1], c.Args[3]});
    EXPECT_EQ(lowest, 46 * r - s);
    EXPECT_LT(lowest, kHigh);
}

TEST(ValuePrintout, NoModuleOneMeansNoGridAndThePitchScalesWithThePage) {
    ValuePrintout printout = Printout();
    printout.modules[1].type = "M2";  // a later module alone makes no grid
    for (const int width : {kWide, kWide / 2}) {
        SCOPED_TRACE(width);
        gfx::RecordingPrinter printer(width * kHigh / kWide, width);
        pultrix::PrintValues(printer, printout);
        const gfx::RecordingCanvas& page = printer.Page(0);
        EXPECT_EQ(FindText(page, "PEBB 1"), nullptr);
        EXPECT_EQ(FindText(page, "Row1"), nullptr);
        const int r = pultrix::ValueTableLinePitch(width);
        EXPECT_EQ(r, width == kWide ? 191 : 95);
        EXPECT_EQ(FindText(page, "Speed")->Args[1], 11 * r);
        EXPECT_NE(FindText(page, "QTR-0022", 9 * r), nullptr);
    }
}

}  // namespace
