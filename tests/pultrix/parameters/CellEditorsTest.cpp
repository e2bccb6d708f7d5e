// The cell editors' decisions as tables: which editor, where it lies, the number filter, the
// split of part values, the range with its chains (shown, and held to when a value is sent), and
// the group toggle.

#include <gtest/gtest.h>

#include <map>

#include "pultrix/description/HexText.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/RowFormOf.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/StepText.h"

namespace pultrix {
namespace {

const auto Line = testing::DescriptionLine;

TEST(CellEditors, EditorFollowsTheDescription) {
    struct Case {
        std::map<int, std::string> fields;
        CellEditorKind kind;
    };
    // Every row is written in the first pass unless it says otherwise.
    const std::vector<Case> cases = {
        {{{3, "M"}, {4, ""}}, CellEditorKind::Group},
        {{{3, "0"}, {4, "0"}}, CellEditorKind::ReadOnly},
        // Never written to the drive: a blank write order.
        {{{3, "0"}, {4, ""}}, CellEditorKind::ReadOnly},
        {{{3, "3"}, {4, " "}}, CellEditorKind::ReadOnly},
        {{{3, "2"}, {15, "Y"}}, CellEditorKind::ListAndNumber},
        {{{3, "3"}}, CellEditorKind::List},
        {{{3, "3"}, {25, "3"}}, CellEditorKind::List},
        {{{3, "0"}, {20, "T"}}, CellEditorKind::Time},
        {{{3, "0"}}, CellEditorKind::Number},
        {{{3, " "}, {25, "1"}}, CellEditorKind::Number},
        {{{3, "0"}, {25, "4"}}, CellEditorKind::Parts},
        // Two registers held as one number (the wide mark), also of a time type.
        {{{3, "0"}, {25, "2"}, {13, "W"}, {20, "T"}}, CellEditorKind::Number},
        {{{3, "0"}, {25, "5"}}, CellEditorKind::None},
        {{{3, "-1"}}, CellEditorKind::None},
    };
    for (Case c : cases) {
        c.fields.try_emplace(4, "1");
        EXPECT_EQ(ChooseCellEditor(Line(c.fields)), c.kind) << Line(c.fields);
    }
    EXPECT_EQ(ChooseCellEditor(""), CellEditorKind::None);  // no description matched
}

TEST(CellEditors, GeometryPutsTheEditorOnThePressedCell) {
    struct Case {
        int y, top;
    };
    // The heading row (y below 42) places the editor on the first row.
    for (const Case& c :
         std::vector<Case>{{0, 127}, {10, 127}, {42, 127}, {43, 148}, {63, 148}, {84, 169}})
        EXPECT_EQ(CellEditorTop(c.y, 21), c.top) << c.y;
    const std::array<int, 12> widths = {39, 116, 39, 77, 77, 77, 77, 77, 0, 0, 0, 0};
    EXPECT_EQ(CellEditorLeft(widths, 4), 285);
    EXPECT_EQ(CellEditorLeft(widths, 6), 285 + 2 * 78);
    struct Column {
        std::string line;
        int pressed, edited;
    };
    for (const Column& c : std::vector<Column>{
             {Line({}), 1, 4}, {Line({}), 6, 6}, {Line({}), 10, 7}, {Line({{26, "Y"}}), 6, 4}})
        EXPECT_EQ(EditedSetColumn(c.line, c.pressed), c.edited) << c.pressed;
}

TEST(CellEditors, NumberFilterKeepsSignDigitsAndOneSeparator) {
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"-12.5.3a", "-12,53"}, {"1-2", "12"}, {"", ""}, {"3,5,1", "3,51"}, {"abc", ""}})
        EXPECT_EQ(FilterNumberText(typed), kept) << typed;
    // A register shown in hexadecimal keeps its digits, upper case.
    EXPECT_EQ(FilterHexText("1f-x0G,a"), "1F0A");
}

TEST(CellEditors, PartValuesSplitIntoTheirFields) {
    using Parts = std::array<std::string, 4>;
    EXPECT_EQ(SplitPartValue("192.168.0.1", 4, '.'), (Parts{"192", "168", "0", "1"}));
    EXPECT_EQ(SplitPartValue("192.168.0.1", 3, '.'), (Parts{"192", "168", "0", ""}));
    EXPECT_EQ(SplitPartValue("192.168", 4, '.'), (Parts{"192", "168", "", ""}));
    EXPECT_EQ(SplitPartValue("123456", 3, ' '), (Parts{"12", "34", "56", ""}));
    using Time = std::array<std::string, 3>;
    EXPECT_EQ(SplitTimeValue("1:23:45"), (Time{"1", "23", "45"}));
    EXPECT_EQ(SplitTimeValue("12:34:56"), (Time{"12", "34", "56"}));
    EXPECT_EQ(SplitTimeValue("5"), (Time{"5", "", ""}));
}

class RangeTest : public ::testing::Test {
  protected:
    int AddRow(std::map<int, std::string> fields, const std::string& value) {
        auto& lines = data.descriptions.lines;
        if (lines.empty())
            lines.push_back("[PARAMETER SETS]");
        const int row = data.descriptions.ParameterCount() + 1;
        fields[2] = "2." + std::to_string(row);
        lines.push_back(Line(fields));
        lines.push_back("*English;Name");
        data.table.SetRowCount(row + 1);
        data.table.SetCell(0, row, ParameterTable::MenuCellText(fields[2]));
        data.table.SetCell(4, row, value);
        data.table.SetCell(5, row, value + "0");
        return row;
    }
    ParameterRange Range(int row, int setColumn = 4) {
        RangeInputs in;
        in.data = &data;
        in.line = data.descriptions.DataLine(row);
        in.setColumn = setColumn;
        in.ratedCurrent = "12,5";
        in.ratedPower = "5,5";
        return ShowParameterRange(in);
    }
    ParameterSourceData data;
};

TEST_F(RangeTest, LimitsFollowTheirChains) {
    const int plain = AddRow({{6, "0"}, {7, "100"}, {21, "2"}}, "1");
    const int current =
        AddRow({{6, "0"}, {7, "9"}, {21, "1"}, {27, "Inom"}, {28, "1"}, {29, "2"}}, "1");
    const int power = AddRow({{7, "9"}, {27, "Pnom"}, {28, "1"}, {29, "1"}}, "1");
    const int head = AddRow({{7, "50"}, {27, "Lim"}, {28, "1"}}, "40");
    const int member = AddRow(
        {{6, "1"}, {7, "9"}, {27, "Lim"}, {28, "2"}, {29, "0,5"}, {31, "Lo"}, {32, "2"}, {33, "2"}},
        "1");
    AddRow({{31, "Lo"}, {32, "1"}}, "3");
    const int broken = AddRow({{7, "9"}, {27, "Lim"}, {28, "x"}}, "1");
    struct Case {
        int row, setColumn;
        std::string minimum, maximum;
    };
    for (const Case& c : std::vector<Case>{{plain, 4, "0,00", "100,00"},
                                           {current, 4, "0,0", "25,0"},
                                           {power, 4, " ", "5"},  // no decimals
                                           {member, 4, "6", "20"},
                                           {member, 5, "60", "200"},
                                           {broken, 4, " ", "9"}}) {
        const ParameterRange range = Range(c.row, c.setColumn);
        EXPECT_EQ(range.minimum, c.minimum) << c.row << " " << c.setColumn;
        EXPECT_EQ(range.maximum, c.maximum) << c.row << " " << c.setColumn;
    }
    (void)head;
}

// A limit that a decimal factor gives is the exact product cut to the row's decimals, for every
// step of the rated current and of the preceding member's value.
TEST_F(RangeTest, ChainedLimitsAreExactProductsOfEveryStep) {
    const struct {
        const char* factor;
        std::int64_t steps, perUnit;  // the factor in steps of its last place
    } factors[] = {{"0,7", 7, 10}, {"0,03", 3, 100}, {"2", 2, 1}};
    for (const auto& f : factors) {
        SCOPED_TRACE(std::string("factor ") + f.factor);
        data = {};
        const int rated =
            AddRow({{7, "9"}, {21, "1"}, {27, "Inom"}, {28, "1"}, {29, f.factor}}, "");
        const int head = AddRow({{31, "Lo"}, {32, "1"}}, "");
        const int member = AddRow({{6, "0"}, {21, "1"}, {31, "Lo"}, {32, "2"}, {33, f.factor}}, "");
        for (std::int64_t n = -10000; n <= 10000; ++n) {
            const std::string text = testing::StepText(n, 1);
            // n tenths x the factor, cut toward zero to one decimal.
            const std::string limit = testing::StepText(n * f.steps / f.perUnit, 1);
            RangeInputs in;
            in.data = &data;
            in.line = data.descriptions.DataLine(rated);
            in.setColumn = 4;
            in.ratedCurrent = text;
            ASSERT_EQ(ShowParameterRange(in).maximum, limit) << text;
            data.table.SetCell(4, head, text);
            ASSERT_EQ(Range(member).minimum, limit) << text;
        }
    }
}

// A number sent from a table (exported, or written on line) is held to the range the number
// editor shows for its row on that table: the chains resolved against the same table's set and
// the same ratings, a chain that gives no limit keeping the description's, a wide number without
// decimals; a list and a value of parts have none.
TEST_F(RangeTest, AValueSentIsHeldToTheRangeTheEditorShows) {
    const int plain = AddRow({{3, "0"}, {6, "0"}, {7, "100"}, {21, "2"}}, "1");
    const int current =
        AddRow({{3, "0"}, {6, "0"}, {7, "90"}, {21, "1"}, {27, "Inom"}, {28, "1"}, {29, "2"}}, "1");
    AddRow({{3, "0"}, {7, "50"}, {27, "Lim"}, {28, "1"}}, "40");
    const int member = AddRow({{3, "0"},
                               {6, "1"},
                               {7, "90"},
                               {27, "Lim"},
                               {28, "2"},
                               {29, "0,5"},
                               {31, "Lo"},
                               {32, "2"},
                               {33, "2"}},
                              "1");
    AddRow({{3, "0"}, {31, "Lo"}, {32, "1"}}, "3");
    const int headless = AddRow({{3, "0"}, {7, "9"}, {27, "None"}, {28, "2"}, {29, "2"}}, "1");
    const int unread = AddRow({{3, "0"}, {7, "9"}, {27, "Gap"}, {28, "2"}, {29, "2"}}, "1");
    AddRow({{3, "0"}, {27, "Gap"}, {28, "1"}}, "");  // its value not read
    const int wide =
        AddRow({{3, "0"}, {5, "2"}, {6, "-5"}, {7, "1000"}, {13, "W"}, {21, "2"}, {25, "2"}}, "1");
    const int list = AddRow({{3, "3"}, {6, "1"}, {7, "3"}}, "1");
    const int time = AddRow({{3, "0"}, {6, "0"}, {7, "9"}, {20, "T"}, {25, "3"}}, "1:02:03");
    struct Case {
        int row, setColumn;
        std::string lowest, highest;
    };
    for (const Case& c : std::vector<Case>{{plain, 4, "0,00", "100,00"},
                                           {current, 4, "0,0", "25,0"},
                                           {member, 4, "6", "20"},
                                           {member, 5, "60", "200"},
                                           {headless, 4, " ", "9"},
                                           {unread, 4, " ", "9"},
                                           {wide, 4, "-5", "1000"},
                                           {list, 4, "", ""},
                                           {time, 4, "", ""}}) {
        SCOPED_TRACE(data.descriptions.DataLine(c.row) + " set column " +
                     std::to_string(c.setColumn));
        RangeInputs in;
        in.data = &data;
        in.line = data.descriptions.DataLine(c.row);
        in.position = 2 * c.row - 1;
        in.setColumn = c.setColumn;
        in.ratedCurrent = "12,5";
        in.ratedPower = "5,5";
        const ValueRange sent =
            SentValueRange(RowFormOf(data.descriptions, in.position, FormContext{}), in);
        EXPECT_EQ(sent.lowest, c.lowest);
        EXPECT_EQ(sent.highest, c.highest);
        if (!c.highest.empty()) {
            const ParameterRange shown = ShowParameterRange(in);
            EXPECT_EQ(sent.lowest, shown.minimum);
            EXPECT_EQ(sent.highest, shown.maximum);
        }
    }
}

TEST_F(RangeTest, GroupToggleShowsDirectMembersAndExpandedSubgroups) {
    const int group = AddRow({{3, "M"}, {18, "1"}}, "");
    const int member = AddRow({{18, "2"}}, "");
    const int subgroup = AddRow({{3, "M"}, {18, "2"}}, "");
    const int inner = AddRow({{18, "3"}}, "");
    const int next = AddRow({{3, "M"}, {18, "1"}}, "");
    data.table.SetCell(0, group, "+2.1");
    data.table.SetCell(0, subgroup, "+2.3");
    data.table.SetCell(0, next, "+2.5");
    for (int row : {member, subgroup, inner})
        data.table.SetRowShown(row, false);
    auto shown = [&] {
        std::string marks;
        for (int row = 1; row < data.table.RowCount(); ++row)
            marks += data.table.RowShown(row) ? 'S' : 'h';
        return marks;
    };
    ToggleGroup(data.table, data.descriptions, group, 2 * group - 1);
    EXPECT_EQ(data.table.Cell(0, group), "-2.1");
    EXPECT_EQ(shown(), "SSShS");  // the collapsed subgroup keeps its member hidden
    data.table.SetCell(0, subgroup, "-2.3");
    data.table.SetRowShown(inner, true);
    ToggleGroup(data.table, data.descriptions, group, 2 * group - 1);
    EXPECT_EQ(data.table.Cell(0, group), "+2.1");
    EXPECT_EQ(shown(), "ShhhS");
    ToggleGroup(data.table, data.descriptions, group, 2 * group - 1);
    EXPECT_EQ(shown(), "SSSSS");  // the expanded subgroup shows its member
}

}  // namespace
}  // namespace pultrix
