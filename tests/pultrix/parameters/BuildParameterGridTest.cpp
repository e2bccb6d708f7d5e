#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "tests/pultrix/parameters/StepText.h"

namespace pultrix {
namespace {

namespace field = parameter_field;
using Fields = std::map<int, std::string>;  // by logical column

// A data line from its logical fields; writable, shown, one register, one value per set unless
// the fields say otherwise.
std::string DataLine(Fields fields) {
    Fields all = {{field::kKind, "0"},
                  {field::kWriteOrder, "1"},
                  {field::kLevel, "1"},
                  {field::kGain, "1"},
                  {field::kDecimals, "0"},
                  {field::kRegisterCount, "1"},
                  {field::kOneValueForAllSets, "N"}};
    for (const auto& [n, text] : fields)
        all[n] = text;
    std::vector<std::string> physical(30);
    for (const auto& [n, text] : all)
        physical[static_cast<std::size_t>(PhysicalColumn(n) - 1)] = text;
    std::string line;
    for (const auto& f : physical)
        line += f + ";";
    return line;
}

struct Grid {
    ParameterSourceData data;
    GridBuildInputs inputs;

    Grid(std::vector<std::string> lines) {
        data.descriptions.lines = {"[PARAMETER SETS]"};
        for (auto& line : lines)
            data.descriptions.lines.push_back(std::move(line));
        inputs.ratedCurrent = "45,5";
        inputs.ratedPower = "22";
        inputs.panelType = "INV";
    }
    void Build(ParameterSource source = ParameterSource::Connected) {
        BuildParameterGrid(data, source, true, inputs);
    }
    std::string Cell(int column, int row) const { return data.table.Cell(column, row); }
    std::string Row(int row, int from, int to) const {
        std::string text;
        for (int c = from; c <= to; ++c)
            text += Cell(c, row) + "|";
        return text;
    }
};

TEST(BuildParameterGridTest, NumbersTakeTheirDefaultsTimesTheGain) {
    Grid grid(
        {DataLine({{field::kMenu, "1.01"},
                   {field::kDefault, "12,5"},
                   {field::kDecimals, "2"},
                   {field::kGain, "10"},
                   {field::kUnitText, "Hz"}}),
         "*English;Frequency",
         DataLine({{field::kMenu, "1.02"},
                   {field::kDefault, "4,35"},
                   {field::kGain, "100"},
                   {field::kDecimals, "2"},
                   {field::kOneValueForAllSets, "Y"}}),
         "*English;Ramp",
         DataLine({{field::kMenu, "1.03"}, {field::kWriteOrder, "0"}, {field::kDefault, "7"}}),
         "*English;Read-only", DataLine({{field::kMenu, "1.04"}, {field::kRegisterCount, "3"}}),
         "*English;Clock", DataLine({{field::kMenu, "1.05"}, {29 - 2, "Inom"}}),
         "*English;Current"});
    grid.Build();
    ASSERT_EQ(grid.data.table.RowCount(), 6);
    EXPECT_EQ(grid.Row(1, 0, 11),
              " 1.01|Frequency|Hz|12,50|12,50|12,50|12,50|12,50|125|125|125|125|");
    // From the digits: 4,35 x 100 is 435; one value for all sets fills only set A.
    EXPECT_EQ(grid.Row(2, 3, 11), "4,35|4,35||||435||||");
    EXPECT_EQ(grid.Row(3, 3, 8), "||||||");
    EXPECT_EQ(grid.Cell(8, 4), "0:0:0");
    EXPECT_EQ(grid.Cell(11, 4), "0:0:0");
    // The rated current as the row's register holds it.
    EXPECT_EQ(grid.Cell(3, 5), "45");
    EXPECT_EQ(grid.Cell(4, 5), "45");
    EXPECT_EQ(grid.Cell(8, 5), "45");
}

TEST(BuildParameterGridTest, OffsetsOfThePanelAndOfTheFile) {
    const std::string offset =
        DataLine({{field::kMenu, "2.01"}, {field::kOffset, "Y"}, {field::kDefault, "10"}});
    Grid connected({offset, "*English;Speed"});
    connected.inputs.panelType = "SLQ";
    connected.Build();
    EXPECT_EQ(connected.Cell(8, 1), "32778");

    Grid file(
        {DataLine({{field::kMenu, "2.01"}, {field::kOffset, "Y"}, {field::kDefault, "40000"}}),
         "*English;High",
         DataLine({{field::kMenu, "2.02"}, {field::kOffset, "Y"}, {field::kDefault, "20000"}}),
         "*English;Low"});
    file.Build(ParameterSource::File);
    EXPECT_EQ(file.Cell(8, 1), "33168");
    EXPECT_EQ(file.Cell(8, 2), "20000");
}

TEST(BuildParameterGridTest, ListsShowTheirTextsAndFactoryRowsHideAtStandard) {
    const std::string list = DataLine({{field::kMenu, "3.01"},
                                       {field::kKind, "4"},
                                       {field::kMinimum, "1"},
                                       {field::kDefault, "2"},
                                       {9, "1"},
                                       {10, "3"},
                                       {11, "2"}});
    Grid grid({list, "*English;Mode;Off;On;Auto",
               DataLine({{field::kMenu, "3.02"}, {field::kFactory, "Y"}, {field::kDefault, "1"}}),
               "*English;Factory"});
    grid.Build();
    EXPECT_EQ(grid.Row(1, 3, 11), "On|On|Off|Auto|On|2|1|3|2|");
    EXPECT_EQ(grid.data.table.RowHeight(2), 0);
    grid.inputs.standardLevel = false;
    grid.Build();
    EXPECT_EQ(grid.data.table.RowHeight(2), ParameterTable::kRowHeight);

    // A refresh in another language keeps the values and renews the texts.
    grid.data.table.SetCell(8, 1, "3");
    grid.data.table.SetCell(4, 2, "5");
    grid.data.descriptions.lines[2] = "*Deutsch;Modus;Aus;Ein;Auto";
    BuildParameterGrid(grid.data, ParameterSource::Connected, false, grid.inputs);
    EXPECT_EQ(grid.Row(1, 1, 11), "Modus| |Ein|Auto|Aus|Auto|Ein|3|1|3|2|");
    EXPECT_EQ(grid.Cell(4, 2), "5");
}

// A new table's list of several elements shows the texts of its registers, the last element's
// first, in each set, as the import and a file's open show them.
TEST(BuildParameterGridTest, ListsOfSeveralRegistersShowTheTextsOfTheirRegisters) {
    const std::string list =
        DataLine({{field::kMenu, "3.01"}, {field::kKind, "3"}, {field::kRegisterCount, "2"}});
    Grid file({list, "*English;Pair;First;Second"});
    file.Build(ParameterSource::File);
    EXPECT_EQ(file.Row(1, 4, 9), "FirstFirst|FirstFirst|FirstFirst|FirstFirst|0:0|0:0|");
    Grid connected({list, "*English;Pair;First;Second"});
    connected.Build();
    EXPECT_EQ(connected.Cell(4, 1), "FirstFirst");
}

TEST(BuildParameterGridTest, SpecialValuesNameTheirTextByTheExponentWord) {
    // 59392 reads as 0 (text field 3), 34814 as -2 (text field 5), 5 as the number 5. The
    // default (column 3) reads as the same register of set A does.
    const auto line = [](const std::string& menu, const std::string& a, const std::string& b) {
        return DataLine({{field::kMenu, menu},
                         {field::kKind, "3"},
                         {field::kSpecialValue, "Y"},
                         {field::kMinimum, "0"},
                         {field::kDefault, a},
                         {9, b},
                         {10, "5"},
                         {11, "59392"}});
    };
    const std::string texts = "*English;Limit;Off;Auto;Max";
    Grid grid({line("4.01", "59392", "34814"), texts, line("4.02", "5", "65534"), texts,
               line("4.03", "34814", "x"), texts});
    grid.Build();
    EXPECT_EQ(grid.Row(1, 3, 7), "Off|Off|Max|5|Off|");
    // 65534 is the exponent word of -0,2: text field 3.
    EXPECT_EQ(grid.Row(2, 3, 7), "5|5|Off|5|Off|");
    EXPECT_EQ(grid.Row(3, 3, 7), "Max|Max||5|Off|");
}

// A list's minimum and values at the ends of 32 bits (a description written by hand) make fields
// no line has: the texts read as blanks, in a build and in a refresh.
TEST(BuildParameterGridTest, AListValueAtTheEndsOfAWholeNumberNamesNoField) {
    Grid grid({DataLine({{field::kMenu, "4.09"},
                         {field::kKind, "3"},
                         {field::kMinimum, "-2147483648"},
                         {field::kDefault, "2147483647"}}),
               "*English;Mode;A;B;C"});
    grid.Build();
    EXPECT_EQ(grid.Row(1, 3, 4), " | |");
    BuildParameterGrid(grid.data, ParameterSource::Connected, false, grid.inputs);
    EXPECT_EQ(grid.Row(1, 3, 4), " | |");
}

// A refresh (after a file's values are read, or in another language) shows a status, trip, list
// or special value's text from its format value only where that holds the one register the text
// is made of; a value of several registers that keeps its text as its format value, and a
// hand-written one that holds no register, keep the text they show.
TEST(BuildParameterGridTest, ARefreshShowsTheRegistersTextOrKeepsTheShownOne) {
    const std::vector<std::string> trips = {"No trip", "Overcurrent", "Overvoltage"};
    Grid grid(
        {DataLine({{field::kMenu, "5.01"},
                   {field::kWriteOrder, "0"},
                   {field::kTypeName, "VSD_Status"},
                   {field::kRegisterCount, "2"},
                   {field::kSeparator, ":"}}),
         "*English;Status pair",
         DataLine({{field::kMenu, "5.02"}, {field::kWriteOrder, "0"}, {field::kTripWord, "Y"}}),
         "*English;Trip",
         DataLine({{field::kMenu, "5.03"}, {field::kKind, "2"}, {field::kMinimum, "0"}}),
         "*English;Mode;Off;On;Auto",
         DataLine({{field::kMenu, "5.04"},
                   {field::kKind, "3"},
                   {field::kSpecialValue, "Y"},
                   {field::kMinimum, "0"},
                   {field::kDefault, "59392"}}),
         "*English;Limit;Off;Auto;Max"});
    grid.inputs.tripTexts = &trips;
    grid.Build(ParameterSource::File);
    ParameterTable& table = grid.data.table;
    const std::vector<std::pair<std::string, std::string>> held = {
        {"B/Rem/Rem/--", "B/Rem/Rem/--"}, {"Overcurrent", "1"}, {"Auto", "2"}, {"Max", "34814"}};
    const std::vector<std::pair<std::string, std::string>> handWritten = {
        {"B/Rem/Rem/--", "1.0"}, {"Overcurrent", "2,5"}, {"Auto", "2 "}, {"Max", ""}};
    for (const auto& values : {held, handWritten}) {
        for (int row = 1; row <= 4; ++row) {
            table.SetCell(4, row, values[static_cast<std::size_t>(row - 1)].first);
            table.SetCell(8, row, values[static_cast<std::size_t>(row - 1)].second);
        }
        BuildParameterGrid(grid.data, ParameterSource::File, false, grid.inputs);
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(grid.Cell(4, row), values[static_cast<std::size_t>(row - 1)].first)
                << row << " " << grid.Cell(8, row);
    }
    // A register the text is made of gives the text.
    table.SetCell(8, 2, "2");
    table.SetCell(8, 3, "0");
    BuildParameterGrid(grid.data, ParameterSource::File, false, grid.inputs);
    EXPECT_EQ(grid.Cell(4, 2), "Overvoltage");
    EXPECT_EQ(grid.Cell(4, 3), "Off");
}

TEST(BuildParameterGridTest, CountsFromTheFileSizeNothingBeyondWhatIsThere) {
    // Eight status names asked for, two given; a register count of a million.
    Grid grid(
        {DataLine(
             {{field::kMenu, "5.01"}, {field::kKind, "8"}, {field::kTypeName, "VSD_Status_Src"}}),
         "*English;Source;Remote;Keyboard",
         DataLine({{field::kMenu, "5.02"}, {field::kRegisterCount, "1000000"}}), "*English;Huge"});
    grid.Build();
    EXPECT_EQ(grid.data.statusTexts.entries, (std::vector<std::string>{"Rem", "Key"}));
    EXPECT_EQ(grid.Cell(8, 2).size(), 2u * 125 - 1);
}

TEST(BuildParameterGridTest, AnEmptyDescriptionGivesTheTitleRowAlone) {
    Grid grid({});
    grid.Build();
    EXPECT_EQ(grid.data.table.RowCount(), 1);
}

// A new table's register values: every default on the gain's step gives exactly that step and
// one with a place more than the gain takes is truncated toward zero; a negative one is held in
// two's complement; the high range holds values up to 32768 as they are and larger ones as
// x 0,01 + 32768 (32769 to 32799 as the mark 32768, the nearest below them that a register holds),
// on an "SLQ" panel 1 to 32767 + 32768. The table shows what the registers hold.
struct DefaultSweep {
    const char* gain;
    int decimals;
    std::int64_t stepsPerRaw;  // 10 when the default has a place more than the gain takes
    std::int64_t first, last;
    ParameterSource source;
    const char* highRangePanel;  // the panel type of a row with the high range, else nullptr
};

void PrintTo(const DefaultSweep& s, std::ostream* out) {
    *out << "gain " << s.gain << ", " << s.decimals << " decimals";
}

class DefaultStepsTest : public ::testing::TestWithParam<DefaultSweep> {};

TEST_P(DefaultStepsTest, EveryDefaultStepGivesItsRegisterValue) {
    const DefaultSweep& s = GetParam();
    std::vector<std::string> lines;
    for (std::int64_t n = s.first; n <= s.last; ++n) {
        lines.push_back(DataLine({{field::kMenu, "1." + std::to_string(n - s.first)},
                                  {field::kDefault, testing::StepText(n, s.decimals)},
                                  {field::kGain, s.gain},
                                  {field::kDecimals, std::to_string(s.decimals)},
                                  {field::kOffset, s.highRangePanel ? "Y" : "N"}}));
        lines.push_back("*English;Value");
    }
    Grid grid(std::move(lines));
    if (s.highRangePanel)
        grid.inputs.panelType = s.highRangePanel;
    grid.Build(s.source);
    for (std::int64_t n = s.first; n <= s.last; ++n) {
        const int row = static_cast<int>(n - s.first) + 1;
        const std::int64_t raw = n / s.stepsPerRaw;  // truncated toward zero
        std::int64_t reg = raw < 0 ? raw + 65536 : raw;
        std::int64_t held = raw * s.stepsPerRaw;  // what the register reads as, in steps of n
        if (s.highRangePanel && std::string(s.highRangePanel) == "SLQ") {
            reg = raw >= 1 && raw < 32768 ? raw + 32768 : raw;
        } else if (s.highRangePanel && raw > 32768 && raw < 32800) {
            reg = 32768;
            held = 32768 * s.stepsPerRaw;
        } else if (s.highRangePanel && raw > 32768) {
            reg = raw / 100 + 32768;
            held = raw / 100 * 100 * s.stepsPerRaw;
        }
        const std::string text = testing::StepText(n, s.decimals);
        ASSERT_EQ(grid.Cell(3, row), testing::StepText(held, s.decimals)) << text;
        ASSERT_EQ(grid.Cell(4, row), grid.Cell(3, row)) << text;
        ASSERT_EQ(grid.Cell(8, row), std::to_string(reg)) << text;
        ASSERT_EQ(grid.Cell(11, row), std::to_string(reg)) << text;
    }
}

constexpr ParameterSource kConnected = ParameterSource::Connected;
constexpr ParameterSource kFile = ParameterSource::File;

INSTANTIATE_TEST_SUITE_P(
    GainsAndSources, DefaultStepsTest,
    ::testing::Values(DefaultSweep{"1", 0, 1, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"10", 1, 1, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"100", 2, 1, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"1000", 3, 1, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"10", 2, 10, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"100", 3, 10, -10000, 10000, kConnected, nullptr},
                      DefaultSweep{"100", 2, 1, -10000, 10000, kFile, nullptr},
                      DefaultSweep{"100", 3, 10, -10000, 10000, kFile, nullptr},
                      DefaultSweep{"100", 2, 1, 0, 10000, kConnected, "SLQ"},
                      DefaultSweep{"100", 2, 1, 29000, 65535, kFile, "INV"}),
    [](const ::testing::TestParamInfo<DefaultSweep>& info) {
        const DefaultSweep& s = info.param;
        return std::string(s.source == kFile ? "File" : "Connected") + "Gain" + s.gain +
               "Decimals" + std::to_string(s.decimals) +
               (s.highRangePanel ? std::string("HighRange") + s.highRangePanel : "");
    });

}  // namespace
}  // namespace pultrix
