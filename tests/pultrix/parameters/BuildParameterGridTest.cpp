#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/BuildParameterGrid.h"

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
    // Extended precision: 4,35 x 100 is 435; one value for all sets fills only set A.
    EXPECT_EQ(grid.Row(2, 3, 11), "4,35|4,35||||435||||");
    EXPECT_EQ(grid.Row(3, 3, 8), "||||||");
    EXPECT_EQ(grid.Cell(8, 4), "0:0:0");
    EXPECT_EQ(grid.Cell(11, 4), "0:0:0");
    EXPECT_EQ(grid.Cell(3, 5), "45,5");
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

TEST(BuildParameterGridTest, FileListsOfSeveralRegistersKeepNoText) {
    const std::string list =
        DataLine({{field::kMenu, "3.01"}, {field::kKind, "3"}, {field::kRegisterCount, "2"}});
    Grid file({list, "*English;Pair;First;Second"});
    file.Build(ParameterSource::File);
    EXPECT_EQ(file.Row(1, 4, 9), "||||0:0|0:0|");
    Grid connected({list, "*English;Pair;First;Second"});
    connected.Build();
    EXPECT_EQ(connected.Cell(4, 1), "First");
}

TEST(BuildParameterGridTest, SpecialValuesNameTheirTextByTheExponentWord) {
    // 59392 reads as 0 (text field 3), 34814 as -2 (text field 5), 5 as 5 (left alone).
    Grid grid({DataLine({{field::kMenu, "4.01"},
                         {field::kKind, "0"},
                         {field::kSpecialValue, "Y"},
                         {field::kMinimum, "0"},
                         {field::kDefault, "59392"},
                         {9, "34814"},
                         {10, "5"},
                         {11, "59392"}}),
               "*English;Limit;Off;Auto;Max"});
    grid.Build();
    EXPECT_EQ(grid.Row(1, 3, 7), "Off|Off|Max|59392|Off|");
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

}  // namespace
}  // namespace pultrix
