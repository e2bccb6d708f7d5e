/*
 * Checks PrintParameterTable by printing onto a RecordingPrinter, which keeps each page's draw
 * calls with their op name, text, integer arguments, font and pen. The tests then find texts and
 * rules on a page by their coordinates. Each test fills a Source fixture with parameters, takes a
 * ParameterPrintout from Printout(), adjusts it, prints and inspects the recorded pages. The
 * helpers read a TextOut's Args as x then y, and a Line's Args as x1, y1, x2, y2. Every expected
 * position below rests on that layout.
 */
#include "pultrix/parameters/ParameterPrintout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "platform/gfx/RecordingPrinter.h"
#include "platform/text/ConvertError.h"
#include "tests/pultrix/parameters/PrintoutFixture.h"

namespace {

using gfx::DrawCall;
using gfx::RecordingCanvas;
using printout_test::Parameter;
using printout_test::Source;
using pultrix::ParameterPrintout;

// Printable areas at 600 dots per inch: a whole A4 page and a whole US Letter page.
constexpr int kA4Width = 4961, kA4Height = 7016;
constexpr int kLetterWidth = 5100, kLetterHeight = 6600;

// The A4 page's lengths in printer pixels (computed by hand from its width of 4961 pixels).
constexpr int kX0 = 125, kY0 = 90, kFirstTop = 1040, kLaterTop = 100, kRuleLift = 15;

// Fills all eight headings and the header's unit, type, version, serial, date and company fields.
// sets goes unparsed into printSetCount, so a test can also pass a count such as " 4x".
ParameterPrintout Printout(const std::string& sets = "4") {
    ParameterPrintout p;
    p.printSetCount = sets;
    p.headings = {"Menu", "Name", "Unit", "Default", "A", "B", "C", "D"};
    p.header.unitCaption = "Unit";
    p.header.typeText = "VX 400";
    p.header.softwareVersion = "3,12";
    p.header.serialCaption = "Serial number";
    p.header.serialNumber = "SN-77";
    p.header.date = "14.12.2026";
    p.header.companyCaption = "Company";
    p.header.company = {"Lift Ltd", "Main St 1", "Town", "Land", "555", "Eve"};
    return p;
}

// Returns the first TextOut with this text, limited to line y (Args[1]) when y is given, or
// nullptr; tests that dereference the result unchecked rely on the text being drawn.
const DrawCall* FindText(const RecordingCanvas& page, const std::string& text,
                         std::optional<int> y = std::nullopt) {
    for (const DrawCall& call : page.Calls())
        if (call.Op == "TextOut" && call.Text == text && (!y || call.Args[1] == *y))
            return &call;
    return nullptr;
}

// The texts written on line y, left to right.
std::vector<std::string> TextsOnLine(const RecordingCanvas& page, int y) {
    std::vector<const DrawCall*> calls;
    for (const DrawCall& call : page.Calls())
        if (call.Op == "TextOut" && call.Args[1] == y)
            calls.push_back(&call);
    // The sort is stable, so texts at the same x keep their drawing order.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const DrawCall* a, const DrawCall* b) { return a->Args[0] < b->Args[0]; });
    std::vector<std::string> texts;
    for (const DrawCall* call : calls)
        texts.push_back(call->Text);
    return texts;
}

// The x of the vertical rules that start at y.
std::vector<int> VerticalRulesFrom(const RecordingCanvas& page, int y) {
    // The x values come back in drawing order, unsorted. Callers compare them with ascending lists
    // and binary-search them, so they rely on the rules being drawn left to right.
    std::vector<int> xs;
    for (const DrawCall& call : page.Calls())
        if (call.Op == "Line" && call.Args[0] == call.Args[2] && call.Args[1] == y)
            xs.push_back(call.Args[0]);
    return xs;
}

bool HasHorizontalRule(const RecordingCanvas& page, int y, int left, int right) {
    // Matches only a line drawn exactly from (left, y) to (right, y); the same rule drawn right to
    // left would not count.
    const std::vector<int> expected = {left, y, right, y};
    return std::any_of(page.Calls().begin(), page.Calls().end(), [&](const DrawCall& call) {
        return call.Op == "Line" && call.Args == expected;
    });
}

// The names of the parameter rows on a page ("P..." texts), in order.
std::vector<std::string> RowNames(const RecordingCanvas& page) {
    // A 'P' followed by a digit selects the names AddNumbered gives, and not other texts that
    // start with P.
    std::vector<std::string> names;
    for (const DrawCall& call : page.Calls())
        if (call.Op == "TextOut" && call.Text.size() > 1 && call.Text[0] == 'P' &&
            std::isdigit(static_cast<unsigned char>(call.Text[1])))
            names.push_back(call.Text);
    return names;
}

// Prints one parameter on A4, with an empty set C, set D "50,0" and a logo, while the printer is
// set to landscape.
TEST(ParameterPrintout, FourSetPageOnA4) {
    Source source;
    Parameter p;
    p.sets = {"50", "60", "", "50,0"};
    source.Add(p);
    gfx::Bitmap logo(827, 99);
    ParameterPrintout printout = Printout();
    printout.logo = {&logo, false};
    gfx::RecordingPrinter printer(kA4Width, kA4Height);
    // Landscape is set beforehand, so the check below shows that the printout itself switches the
    // document to portrait.
    printer.SetOrientation(gfx::TPrinterOrientation::Landscape);
    pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);

    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(printer.DocumentOrientations().back(), gfx::TPrinterOrientation::Portrait);
    EXPECT_EQ(printer.DocumentsEnded(), 1);
    const RecordingCanvas& page = printer.Page(0);

    // Header: captions bold and underlined, data regular, the frame 20 pixels wide.
    const DrawCall* caption = FindText(page, "Unit", kY0);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Args, (std::vector<int>{2375, kY0}));
    EXPECT_EQ(caption->Font.Style, gfx::fsBold | gfx::fsUnderline);
    EXPECT_EQ(caption->Font.Name, "MS Sans Serif");
    EXPECT_EQ(caption->Font.Size, 8);
    EXPECT_EQ(FindText(page, "VX 400")->Args, (std::vector<int>{2375, kY0 + 100}));
    EXPECT_EQ(FindText(page, "SN-77")->Font.Style, 0);
    EXPECT_EQ(FindText(page, "14.12.2026")->Args, (std::vector<int>{3126, kY0}));
    EXPECT_EQ(FindText(page, "Eve")->Args, (std::vector<int>{225, kY0 + 516}));
    const auto logoCall = std::find_if(page.Calls().begin(), page.Calls().end(),
                                       [](const DrawCall& c) { return c.Op == "StretchDraw"; });
    ASSERT_NE(logoCall, page.Calls().end());
    EXPECT_EQ(logoCall->Args, (std::vector<int>{3796, 71, 4624, 169, 827, 99}));
    const auto frame = std::find_if(page.Calls().begin(), page.Calls().end(),
                                    [](const DrawCall& c) { return c.Op == "Line"; });
    // The first Line drawn is the top edge of the header frame, drawn with the 20-pixel pen before
    // any table rule.
    EXPECT_EQ(frame->Args, (std::vector<int>{175, 75, 3776, 75}));
    EXPECT_EQ(frame->Pen.Width, 20);

    // Heading row in bold, the parameter's line below it.
    EXPECT_EQ(TextsOnLine(page, kFirstTop),
              (std::vector<std::string>{"Menu", "Name", "Default", "A", "B", "C", "D", "Unit"}));
    // Sorted by x, Unit comes last: its column stands right of the four sets, although it is the
    // third heading.
    EXPECT_EQ(FindText(page, "Menu")->Args, (std::vector<int>{200, kFirstTop}));
    EXPECT_EQ(FindText(page, "D")->Args, (std::vector<int>{3825, kFirstTop}));
    EXPECT_TRUE(FindText(page, "Name")->Font.Bold());
    const int row = kFirstTop + kY0;
    EXPECT_EQ(TextsOnLine(page, row),
              (std::vector<std::string>{"1.01", "Speed", "50", "50", "60", "", "50,0", "Hz"}));
    EXPECT_EQ(FindText(page, "1.01")->Args, (std::vector<int>{175, row}));
    EXPECT_EQ(FindText(page, "Hz")->Args, (std::vector<int>{4425, row}));
    EXPECT_FALSE(FindText(page, "Speed")->Font.Bold());
    EXPECT_TRUE(FindText(page, "60", row)->Font.Bold());     // differs from the default
    EXPECT_FALSE(FindText(page, "50,0", row)->Font.Bold());  // the same number
    // Set B's text starts 25 pixels right of its rule at 2600, as Menu stands at 200 after the
    // rule at 175.
    EXPECT_EQ(FindText(page, "60", row)->Args[0], 2625);

    // Rules: 1 pixel, the verticals of four sets, the table closed below the row.
    const std::vector<int> rules = {175, 800, 1400, 2000, 2600, 3200, 3800, 4400, 4676};
    EXPECT_EQ(VerticalRulesFrom(page, kFirstTop - kRuleLift), rules);
    EXPECT_EQ(VerticalRulesFrom(page, row - kRuleLift), rules);
    // The closing rule lies on the line a next row would use, lifted like the others: 1130 + 90 -
    // 15 = 1205.
    EXPECT_TRUE(HasHorizontalRule(page, row + kY0 - kRuleLift, 175, 4676));
    // It is the last call, so nothing is drawn after the table's closing rule.
    const auto last = page.Calls().back();
    EXPECT_EQ(last.Args,
              (std::vector<int>{175, row + kY0 - kRuleLift, 4676, row + kY0 - kRuleLift}));
    EXPECT_EQ(last.Pen.Width, 1);
}

// With "1" the row shows the default and set A in wide columns. "2" and " 4x" both show only the
// menu, name and unit columns.
TEST(ParameterPrintout, SetCountChoosesTheColumns) {
    struct Case {
        const char* count;
        std::vector<std::string> row;  // left to right
        std::vector<int> rules;
    };
    const Case cases[] = {
        {"1", {"1.01", "Speed", "50", "60", "Hz"}, {175, 800, 2626, 3513, 4400, 4676}},
        {"2", {"1.01", "Speed", "Hz"}, {175, 800, 4400, 4676}},
        {" 4x", {"1.01", "Speed", "Hz"}, {175, 800, 4400, 4676}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Source source;
        Parameter p;
        p.sets = {"60", "70", "80", "90"};
        source.Add(p);
        gfx::RecordingPrinter printer(kA4Width, kA4Height);
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, Printout(c.count));
        const RecordingCanvas& page = printer.Page(0);
        EXPECT_EQ(TextsOnLine(page, kFirstTop + kY0), c.row);
        EXPECT_EQ(VerticalRulesFrom(page, kFirstTop + kY0 - kRuleLift), c.rules);
        // In the one-set layout texts start 50 pixels right of their rule: Default at 2626 + 50 =
        // 2676 and set A's 60 at 3513 + 50 = 3563, which is bold because it differs from the
        // default 50.
        if (std::string(c.count) == "1") {
            EXPECT_EQ(FindText(page, "Default")->Args[0], 2676);
            EXPECT_EQ(FindText(page, "60")->Args[0], 3563);
            EXPECT_TRUE(FindText(page, "60")->Font.Bold());
        }
    }
}

// Every text stays inside its column: it keeps the longest beginning that ends at the next
// column's rule (the header's blocks: at the next block, the date at the frame). The recording
// canvas's characters are 6 pixels wide.
TEST(ParameterPrintout, TextsEndWhereTheNextColumnBegins) {
    // 800 W's are wider than any column or header block, so every text must come out cut.
    const std::string longText(800, 'W');
    ParameterPrintout printout = Printout();
    printout.headings.fill(longText);
    pultrix::ParameterPrintHeader& h = printout.header;
    for (std::string* text :
         {&h.unitCaption, &h.typeText, &h.softwareVersion, &h.serialCaption, &h.serialNumber,
          &h.date, &h.companyCaption, &h.projectCaption, &h.projectName, &h.applicationCaption,
          &h.application, &h.commissionCaption, &h.commissionedBy})
        *text = longText;
    h.company.fill(longText);
    Parameter p;
    p.menu = longText;
    p.name = longText;
    p.unit = longText;
    p.byDefault = longText;
    p.sets.fill(longText);
    Source source;
    source.Add(p);
    p.level = "2";  // indented: less room before the name's rule
    source.Add(p);

    // Expects the text cut to the whole characters that fit between its x and end: at x 200 before
    // a rule at 800, that is 600 / 6 = 100 W's.
    const auto expectFitted = [](const DrawCall& call, int end) {
        const int room = end - call.Args[0];
        EXPECT_EQ(call.Text,
                  std::string(static_cast<std::size_t>(room / RecordingCanvas::kCharWidth), 'W'))
            << "text at " << call.Args[0] << "," << call.Args[1] << " ending at " << end;
    };
    // Each set count gives different columns, so all three layouts are checked with the same long
    // texts.
    for (const char* count : {"4", "1", "2"}) {
        SCOPED_TRACE(count);
        printout.printSetCount = count;
        gfx::RecordingPrinter printer(kA4Width, kA4Height);
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);
        const RecordingCanvas& page = printer.Page(0);
        // The table: heading row and both parameter rows, each text up to the next rule.
        for (const int y : {kFirstTop, kFirstTop + kY0, kFirstTop + 2 * kY0}) {
            const std::vector<int> rules = VerticalRulesFrom(page, y - kRuleLift);
            int texts = 0;
            for (const DrawCall& call : page.Calls()) {
                if (call.Op != "TextOut" || call.Args[1] != y)
                    continue;
                ++texts;
                // upper_bound finds the first rule strictly right of the text's x, which requires
                // the rules in ascending order.
                const auto next = std::upper_bound(rules.begin(), rules.end(), call.Args[0]);
                ASSERT_NE(next, rules.end());
                expectFitted(call, *next);
            }
            // A line holds eight texts for four sets, five (menu, name, default, A, unit) for one
            // set, and three (menu, name, unit) for two.
            EXPECT_EQ(texts, std::string(count) == "4" ? 8 : std::string(count) == "1" ? 5 : 3);
        }
        // The header's blocks.
        const int unitX = 2375, dateX = 3126, frameRight = 3776, companyX = 225, projectX = 1375;
        for (const DrawCall& call : page.Calls()) {
            // Only texts above the heading row belong to the header.
            if (call.Op != "TextOut" || call.Args[1] >= kFirstTop)
                continue;
            const int x = call.Args[0];
            expectFitted(call, x == companyX   ? projectX
                               : x == projectX ? unitX
                               : x == unitX    ? dateX
                                               : frameRight);
        }
    }
}

// The first page holds 63 rows on A4 and 59 on Letter, later pages 73 and 69, since they carry no
// header; 150 rows on A4 therefore split into 63 + 73 + 14.
TEST(ParameterPrintout, PagesBreakAtTheLineLimitAndNeverBelowThePage) {
    struct Case {
        const char* paper;
        int width, height, rows;
        std::vector<std::size_t> rowsPerPage;
    };
    const Case cases[] = {
        {"A4", kA4Width, kA4Height, 62, {62}},
        {"A4", kA4Width, kA4Height, 63, {63, 0}},  // a full page 1 opens an empty page 2
        {"A4", kA4Width, kA4Height, 64, {63, 1}},
        {"A4", kA4Width, kA4Height, 150, {63, 73, 14}},
        {"Letter", kLetterWidth, kLetterHeight, 150, {59, 69, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.rows));
        Source source;
        source.AddNumbered(c.rows);
        gfx::RecordingPrinter printer(c.width, c.height);
        ParameterPrintout printout = Printout();
        printout.header.company = {};
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);
        ASSERT_EQ(printer.PageCount(), static_cast<int>(c.rowsPerPage.size()));
        // Row numbers run on across pages, so a repeated or dropped row shows up as a mismatch.
        int next = 1;
        for (int i = 0; i < printer.PageCount(); ++i) {
            const RecordingCanvas& page = printer.Page(i);
            const std::vector<std::string> names = RowNames(page);
            ASSERT_EQ(names.size(), c.rowsPerPage[static_cast<std::size_t>(i)]) << "page " << i;
            for (const std::string& name : names)
                EXPECT_EQ(name, "P" + std::to_string(next++));
            // Odd argument indexes hold y values for TextOut and Line, so each drawn point must
            // lie above the page's bottom.
            for (const DrawCall& call : page.Calls())
                for (std::size_t a = 1; a < call.Args.size(); a += 2)
                    EXPECT_LT(call.Args[a], c.height) << call.Op << " " << call.Text;
            if (i == 0)
                continue;
            // Later pages: no header, the heading row at the top.
            EXPECT_EQ(FindText(page, "Unit", kY0), nullptr);
            EXPECT_NE(FindText(page, "Menu"), nullptr);
        }
    }

    // The A4 page 2 of 64 rows: heading row at its top, its one row below, then the closing rule.
    Source source;
    source.AddNumbered(64);
    gfx::RecordingPrinter printer(kA4Width, kA4Height);
    pultrix::PrintParameterTable(printer, source.table, source.descriptions, Printout());
    // Page 1 closes below its 63rd row, on the line of a 64th row: 1040 + 64 × 90 − 15 = 6785.
    EXPECT_TRUE(HasHorizontalRule(printer.Page(0), kFirstTop + 64 * kY0 - kRuleLift, 175, 4676));
    const RecordingCanvas& second = printer.Page(1);
    // Page 2 puts its heading row at 100 and P64 one row lower at 190, in the name column (800 +
    // 25). Its closing rule lies at 100 + 2 × 90 − 15 = 265.
    EXPECT_EQ(FindText(second, "Menu")->Args, (std::vector<int>{200, kLaterTop}));
    EXPECT_EQ(FindText(second, "P64")->Args, (std::vector<int>{825, kLaterTop + kY0}));
    EXPECT_TRUE(HasHorizontalRule(second, kLaterTop + 2 * kY0 - kRuleLift, 175, 4676));
}

TEST(ParameterPrintout, OptionsChooseTheRows) {
    // OnlyB and OnlyA differ only in set B and only in set A. With changesOnly they print only
    // while that set's column is shown, so "1" prints just OnlyA and "2" prints neither.
    Source source;
    Parameter same;
    same.name = "Same";
    source.Add(same);
    Parameter onlyB;
    onlyB.name = "OnlyB";
    onlyB.sets = {"50", "51", "50", "50"};
    source.Add(onlyB);
    Parameter onlyA;
    onlyA.name = "OnlyA";
    onlyA.sets = {"49", "50", "50", "50"};
    source.Add(onlyA);
    Parameter readOnly;
    readOnly.name = "ReadOnly";
    readOnly.writeOrder = "0";
    readOnly.sets = {"7", "7", "7", "7"};
    source.Add(readOnly);
    Parameter factory;
    factory.name = "Factory";
    factory.factory = "Y";
    factory.sets = {"1", "1", "1", "1"};
    source.Add(factory);

    struct Case {
        const char* sets;
        pultrix::ParameterPrintOptions options;
        std::vector<std::string> printed;
    };
    // The Factory row appears only with factoryValues. The write-order-0 row is left out when
    // readOnlyValues is false; with changesOnly it still prints while readOnlyValues is true.
    const Case cases[] = {
        {"4", {}, {"Same", "OnlyB", "OnlyA", "ReadOnly"}},
        {"4", {.changesOnly = true, .readOnlyValues = false}, {"OnlyB", "OnlyA"}},
        {"1", {.changesOnly = true, .readOnlyValues = false}, {"OnlyA"}},
        {"2", {.changesOnly = true, .readOnlyValues = false}, {}},
        {"4", {.readOnlyValues = false}, {"Same", "OnlyB", "OnlyA"}},
        {"4", {.factoryValues = true}, {"Same", "OnlyB", "OnlyA", "ReadOnly", "Factory"}},
        {"4", {.changesOnly = true, .readOnlyValues = true}, {"OnlyB", "OnlyA", "ReadOnly"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sets) + " " + std::to_string(c.options.changesOnly) +
                     std::to_string(c.options.readOnlyValues) +
                     std::to_string(c.options.factoryValues));
        ParameterPrintout printout = Printout(c.sets);
        printout.options = c.options;
        gfx::RecordingPrinter printer(kA4Width, kA4Height);
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);
        std::vector<std::string> printed;
        for (const DrawCall& call : printer.Page(0).Calls())
            if (call.Op == "TextOut" && call.Args[0] == 825 && call.Args[1] > kFirstTop)
                printed.push_back(call.Text);
        EXPECT_EQ(printed, c.printed);
        // A read-only value that differs from its default is never bold.
        if (const DrawCall* seven = FindText(printer.Page(0), "7")) {
            EXPECT_FALSE(seven->Font.Bold());
        }
    }
}

// The menu number's x is 25 + 150 × level: 175 for level 1, 325 for level 2 and 25 for an empty
// level.
TEST(ParameterPrintout, MenuLevelIndentsTheMenuNumber) {
    Source source;
    for (const char* level : {"1", "2", ""}) {
        Parameter p;
        p.menu = std::string("M") + level;
        p.level = level;
        source.Add(p);
    }
    gfx::RecordingPrinter printer(kA4Width, kA4Height);
    pultrix::PrintParameterTable(printer, source.table, source.descriptions, Printout());
    EXPECT_EQ(FindText(printer.Page(0), "M1")->Args[0], 175);
    EXPECT_EQ(FindText(printer.Page(0), "M2")->Args[0], 175 + 150);  // u(300) further right
    EXPECT_EQ(FindText(printer.Page(0), "M")->Args[0], 25);          // empty level counts as 0
}

// A taller picture keeps the rectangle's left, top and right from the A4 test and moves its bottom
// down to 367. With no logo, nothing is stretched, and the rest of the header still prints.
TEST(ParameterPrintout, LogoRectangleFollowsThePicture) {
    Source source;
    source.AddNumbered(1);
    gfx::Bitmap tallPicture(424, 152);
    for (const std::optional<pultrix::PrintLogo> logo :
         {std::optional<pultrix::PrintLogo>{},
          std::optional(pultrix::PrintLogo{&tallPicture, true})}) {
        ParameterPrintout printout = Printout();
        if (logo)
            printout.logo = *logo;
        gfx::RecordingPrinter printer(kA4Width, kA4Height);
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, printout);
        std::vector<std::vector<int>> pictures;
        for (const DrawCall& call : printer.Page(0).Calls())
            if (call.Op == "StretchDraw")
                pictures.push_back(call.Args);
        if (logo)
            EXPECT_EQ(pictures, (std::vector<std::vector<int>>{{3796, 71, 4624, 367, 424, 152}}));
        else
            EXPECT_TRUE(pictures.empty());
        // The rest of the header is the same either way.
        EXPECT_NE(FindText(printer.Page(0), "SN-77"), nullptr);
    }
}

// The descriptions hold one leading line and two lines per row, so 1 + 2 × 2 lines cover only the
// first two of the three rows. PrintableRowCount stops there, and the printout follows it.
TEST(ParameterPrintout, RowsWithoutDescriptionAreNotRead) {
    Source source;
    source.AddNumbered(3);
    source.descriptions.lines.resize(1 + 2 * 2);  // only two rows keep their description
    EXPECT_EQ(pultrix::PrintableRowCount(source.table, source.descriptions), 2);
    gfx::RecordingPrinter printer(kA4Width, kA4Height);
    pultrix::PrintParameterTable(printer, source.table, source.descriptions, Printout());
    EXPECT_EQ(RowNames(printer.Page(0)), (std::vector<std::string>{"P1", "P2"}));

    source.descriptions.lines.clear();
    EXPECT_EQ(pultrix::PrintableRowCount(source.table, source.descriptions), 0);
}

// A level that cannot be converted ("1,5x") makes the conversion throw out of PrintParameterTable.
// The printer must then be left not printing, with the document aborted and not ended.
TEST(ParameterPrintout, MalformedLevelAbortsTheDocument) {
    Source source;
    Parameter p;
    p.level = "1,5x";
    source.Add(p);
    gfx::RecordingPrinter printer(kA4Width, kA4Height);
    EXPECT_THROW(
        pultrix::PrintParameterTable(printer, source.table, source.descriptions, Printout()),
        txt::EConvertError);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.DocumentsAborted(), 1);
    EXPECT_EQ(printer.DocumentsEnded(), 0);
}

}  // namespace
