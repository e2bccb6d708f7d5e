// The parameter printout on the recording printer: the rows of the first and later pages, the
// columns at the list's tab stops scaled to the page, the groups of five of the 207x list, and
// the guards against empty lists and pages too short for the body.
#include "WindowFixture.h"
#include "korvane/windows/TParaPrintout.h"
#include "platform/gfx/RecordingPrinter.h"

namespace {

using korvane::ParaPrintout;
using korvane::TParaPrintout;

constexpr int kRow = gfx::RecordingCanvas::kLineHeight;

struct Text {
    int x, y;
    std::string text;
    bool bold;
    bool operator==(const Text&) const = default;
};

std::vector<Text> Texts(const gfx::RecordingCanvas& page) {
    std::vector<Text> texts;
    for (const gfx::DrawCall& call : page.Calls())
        if (call.Op == "TextOut")
            texts.push_back({call.Args.at(0), call.Args.at(1), call.Text, call.Font.Bold()});
    return texts;
}

bool Has(const std::vector<Text>& texts, const Text& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// The rows holding a list line's first column.
std::vector<int> ListRows(const std::vector<Text>& texts) {
    std::vector<int> rows;
    for (const Text& t : texts)
        if (t.bold && t.x == 100 && t.text.rfind("K", 0) == 0)
            rows.push_back(t.y / kRow);
    return rows;
}

class ParaPrintoutTest : public WindowTest {
  protected:
    ParaPrintout Source(int lines, bool lineGroups) const {
        ParaPrintout source;
        for (int i = 0; i < lines; ++i)
            source.lines.push_back("K" + std::to_string(i) + "\tSpeed\t500\trpm");
        source.tabStops = lineGroups ? std::array<int, 10>{30, 170, 200, 259, -1}
                                     : std::array<int, 10>{35, 50, 160, 200, 259, -1};
        source.lineGroups = lineGroups;
        source.fileName = "motor.kom";
        return source;
    }
    rt::LocalDateTime When() const {
        rt::LocalDateTime when;
        when.year = 2026;
        when.month = 3;
        when.day = 7;
        when.hour = 9;
        when.minute = 5;
        return when;
    }
};

TEST_F(ParaPrintoutTest, TabStopsMapToThePageWithTheLastAtTheRightEdge) {
    EXPECT_EQ(TParaPrintout::TabPositions({30, 170, 200, 259, -1}, 1000),
              (std::vector<int>{204, 690, 794}));
    EXPECT_EQ(TParaPrintout::TabPositions({35, 50, 160, 200, 259, -1}, 1000),
              (std::vector<int>{221, 273, 655, 794}));
    EXPECT_TRUE(TParaPrintout::TabPositions({30, -1}, 1000).empty());
    EXPECT_TRUE(TParaPrintout::TabPositions({30, 0, -1}, 1000).empty());
}

TEST_F(ParaPrintoutTest, FirstPageHasHeaderIdentityAndGroupsOfFive) {
    Settings().Profile.CnfPath.Set("anlage.cfg");
    gfx::RecordingPrinter printer(1000, 20 * kRow);  // 20 rows a page
    TParaPrintout printout(*language, Settings(), Source(12, true), When());
    ASSERT_EQ(printout.Print(printer), 2);
    ASSERT_EQ(printer.PageCount(), 2);

    const std::vector<Text> first = Texts(printer.Page(0));
    EXPECT_TRUE(Has(first, {0, 0, language->Text(13809), true}));
    EXPECT_TRUE(Has(first, {500 - 16 * 6 / 2, 0, "07.03.2026 09:05", true}));
    const std::string page = language->Format(13503, {1LL});
    EXPECT_TRUE(Has(first, {1000 - static_cast<int>(page.size()) * 6 - 1, 0, page, true}));
    EXPECT_TRUE(Has(first, {100, 2 * kRow, language->Format(13865, {"anlage.cfg"}), false}));
    EXPECT_TRUE(Has(first, {100, 3 * kRow, language->Format(13866, {"motor.kom"}), false}));
    EXPECT_TRUE(Has(first, {100, 4 * kRow, language->Format(13868, {2075LL}), false}));
    // Two empty rows before the first line, then five lines and an empty row; the last list
    // row is 20 - 5.
    EXPECT_EQ(ListRows(first), (std::vector<int>{7, 8, 9, 10, 11, 13, 14, 15}));
    // A line's columns: the key bold, the rest at the tab positions.
    EXPECT_TRUE(Has(first, {100, 7 * kRow, "K0", true}));
    EXPECT_TRUE(Has(first, {204, 7 * kRow, "Speed", false}));
    EXPECT_TRUE(Has(first, {690, 7 * kRow, "500", false}));
    EXPECT_TRUE(Has(first, {794, 7 * kRow, "rpm", false}));
    // The footer, centred on row 20 - 2.
    const auto footer =
        std::find_if(first.begin(), first.end(), [](const Text& t) { return t.y == 18 * kRow; });
    ASSERT_NE(footer, first.end());
    EXPECT_TRUE(footer->bold);

    // The second page has no identity rows; its groups start after the header's empty row.
    const std::vector<Text> second = Texts(printer.Page(1));
    EXPECT_EQ(ListRows(second), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(Has(second, {100, 3 * kRow, "K8", true}));
}

TEST_F(ParaPrintoutTest, The208xListHasNoGapsAndLinesWithoutTabsPrintTheirKeyOnly) {
    Settings().Session.SelectFamilyOf(2082);
    ParaPrintout source = Source(3, false);
    source.lines[1] = "Kalone";
    source.fileName.clear();
    gfx::RecordingPrinter printer(1000, 20 * kRow);
    TParaPrintout printout(*language, Settings(), source, When());
    ASSERT_EQ(printout.Print(printer), 1);
    const std::vector<Text> texts = Texts(printer.Page(0));
    EXPECT_EQ(ListRows(texts), (std::vector<int>{6, 7, 8}));
    EXPECT_TRUE(
        Has(texts, {100, 3 * kRow, language->Format(13867, {language->Text(13820)}), false}));
    EXPECT_EQ(
        std::count_if(texts.begin(), texts.end(), [](const Text& t) { return t.y == 7 * kRow; }),
        1);
}

TEST_F(ParaPrintoutTest, EmptyListsAndShortPagesCannotRunAway) {
    gfx::RecordingPrinter printer(1000, 20 * kRow);
    TParaPrintout empty(*language, Settings(), Source(0, true), When());
    EXPECT_EQ(empty.Print(printer), 0);
    EXPECT_EQ(printer.DocumentsEnded(), 0);

    // A page of four rows has no room for the body: each page still takes one line.
    gfx::RecordingPrinter tiny(1000, 4 * kRow);
    TParaPrintout three(*language, Settings(), Source(3, true), When());
    EXPECT_EQ(three.Print(tiny), 3);

    TParaPrintout many(*language, Settings(), Source(TParaPrintout::kMaxPages + 5, false), When());
    EXPECT_EQ(many.Print(tiny), TParaPrintout::kMaxPages);
    EXPECT_EQ(tiny.DocumentsEnded(), 2);
}

}  // namespace
