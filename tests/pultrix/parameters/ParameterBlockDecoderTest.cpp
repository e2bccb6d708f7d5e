/*
 * Tests DecodeParameterBlock, which takes the registers read for one block, finds the description
 * row of the requested menu and walks the rows from there. It converts each row's registers into a
 * shown value and a format value in the table, and passes status, module and size texts to a
 * ParameterBlockHost. The fixture builds descriptions as a section line followed by data and
 * language line pairs, 64 trip texts and a table. Decode builds the connected-unit data anew on
 * every call, so changes to panelType or referenceMaximum made between calls take effect. Set A
 * writes columns 4 and 8; a set letter moves the row to the matching set columns.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/ConvertError.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterBlockDecoder.h"

namespace pultrix {
namespace {

using Fields = std::map<int, std::string>;  // logical field number -> text

// A description data line with the given logical fields at their physical columns; field 1, the
// register reference, defaults to a number, since a line beginning with ';' is an empty row.
std::string DataLine(const Fields& fields) {
    // 34 columns hold every physical column used. at() throws for a field whose physical column
    // lies beyond them, so a wrong field number fails loudly rather than writing past the end.
    std::vector<std::string> columns(34);
    columns[0] = "40001";
    for (const auto& [field, text] : fields) {
        columns.at(PhysicalColumn(field) - 1) = text;
    }
    std::string line;
    // Every column, the last included, is followed by ';'.
    for (const auto& column : columns) {
        line += column + ";";
    }
    return line;
}

std::string LanguageLine(const std::string& name, const std::vector<std::string>& choices = {}) {
    // Choices become the list texts after the name, so the first choice is field 3 of the language
    // line.
    std::string line = "*English;" + name + ";";
    for (const auto& choice : choices) {
        line += choice + ";";
    }
    return line;
}

// Records every host call; SizeTypeText returns "Size" plus the code, so the tests can see which
// code the decoder looked up.
class RecordingHost : public ParameterBlockHost {
  public:
    void ShowStatusText(const std::string& text) override { statusTexts.push_back(text); }
    std::string SizeTypeText(const std::string& code) override { return "Size" + code; }
    void SetModuleTypeText(int module, const std::string& text) override {
        moduleTypes[module] = text;
    }
    void SetModuleBuildText(int module, const std::string& text) override {
        moduleBuilds[module] = text;
    }
    void PresentPowerModules(std::int32_t count) override { moduleCounts.push_back(count); }

    std::vector<std::string> statusTexts;
    std::map<int, std::string> moduleTypes;
    std::map<int, std::string> moduleBuilds;
    std::vector<std::int32_t> moduleCounts;
};

class DecoderTest : public ::testing::Test {
  protected:
    DecoderTest() {
        descriptions.lines.push_back("[PARAMETER SETS];");
        tripTexts.resize(64);
        for (int i = 0; i < 64; ++i) {
            tripTexts[i] = "Trip" + std::to_string(i);
        }
        table.SetRowCount(20);
    }

    void Add(const Fields& fields, const std::string& name,
             const std::vector<std::string>& choices = {}) {
        descriptions.lines.push_back(DataLine(fields));
        descriptions.lines.push_back(LanguageLine(name, choices));
    }
    void AddEmptyRow() {
        // A data line beginning with ';' is an empty row, with a blank name.
        descriptions.lines.push_back(";;;;;");
        descriptions.lines.push_back(LanguageLine(" "));
    }

    // A set letter of 0 is the default; the returned strings are the rows the decoder refused.
    std::vector<std::string> Decode(const std::vector<std::int32_t>& registers,
                                    const std::string& menu, char setLetter = 0) {
        const ConnectedUnitData unit{descriptions, tripTexts,        statusTexts,
                                     panelType,    referenceMaximum, "V2.05"};
        return DecodeParameterBlock(registers, ParameterBlockRequest{menu, setLetter}, unit, table,
                                    host);
    }

    ParameterDescriptions descriptions;
    std::vector<std::string> tripTexts;
    StatusTexts statusTexts = StatusTexts::ConnectedUnitDefault();
    std::string panelType = "INV";
    std::string referenceMaximum = "20000";
    ParameterTable table;
    RecordingHost host;
};

// One parameter "100" alone in its block; the block's register count is the value's.
struct RowCase {
    const char* what;
    Fields fields;
    std::vector<std::int32_t> registers;
    std::string value;
    std::string format;
    std::vector<std::string> choices = {};
    std::string panelType = "INV";
    std::string referenceMaximum = "20000";
};

// The extra fields override the defaults, so a case writes only what makes it differ.
Fields Value(Fields extra) {
    Fields fields{{2, "100"}, {3, "0"}, {5, "1"}, {25, "1"}, {23, "N"}};
    for (auto& [field, text] : extra) {
        fields[field] = text;
    }
    return fields;
}

TEST_F(DecoderTest, RowKindsAndConversions) {
    // Bit texts are 20 characters: three letters and 17 dashes here, or two letters and 18 dashes
    // in the scaled case below.
    const std::string dashes(17, '-');
    // Worked examples: signed 65526 is -10, and gain 10 with one decimal gives -1,0; U_Int 65535
    // over gain 100 is 655,35. In the high range 32769 counts (32769 - 32768) x 100 = 100, which
    // gain 10 makes 10,0; on an SLQ panel the same register shows 0,1. With a reference maximum of
    // 20000, a register of 10000 shows 50. For a choice, field 6 is the lowest value and field 3
    // the highest: with lowest 10, register 12 names the third text, and 9 or 3 outside the range
    // show "---" or "+++".
    const std::vector<RowCase> cases = {
        {"two registers with a separator",
         Value({{5, "2"}, {25, "2"}, {24, "."}, {12, "1"}, {21, "0"}, {20, "U_Int"}}),
         {1, 5},
         "1.05",
         "1.05"},
        {"dotted value",
         Value({{5, "4"}, {25, "4"}, {24, "."}, {12, "1"}, {21, "0"}, {8, "0.0.0.0"}}),
         {192, 168, 0, 1},
         "192.168.0.1",
         "192.168.0.1"},
        {"time whatever the gain",
         Value({{5, "3"}, {25, "3"}, {8, "0:00:00"}, {12, "10"}, {21, "2"}, {20, "U_Int"}}),
         {1, 5, 30},
         "1:05:30",
         "1:05:30"},
        {"signed negative",
         Value({{12, "10"}, {21, "1"}, {20, "S_Int"}}),
         {65526},
         "-1,0",
         "65526"},
        {"signed 32768 stays positive",
         Value({{12, "10"}, {21, "1"}, {20, "S_Int"}}),
         {32768},
         "3276,8",
         "32768"},
        {"N reads signed", Value({{12, "100"}, {21, "2"}, {20, "N"}}), {65535}, "-0,01", "65535"},
        {"a gain without a type reads as N", Value({{12, "10"}, {21, "1"}}), {26}, "2,6", "26"},
        {"and signed", Value({{12, "10"}, {21, "1"}}), {65511}, "-2,5", "65511"},
        {"U_Int unsigned",
         Value({{12, "100"}, {21, "2"}, {20, "U_Int"}}),
         {65535},
         "655,35",
         "65535"},
        {"blank gain keeps the register text",
         Value({{12, " "}, {21, "2"}, {20, "E"}}),
         {61590},
         "61590",
         "61590"},
        {"exponent word", Value({{12, "1"}, {21, "2"}, {20, "E"}}), {61590}, "1,50", "61590"},
        {"exponent word cut to one decimal",
         Value({{12, "1"}, {21, "1"}, {20, "E"}}),
         {55420},
         "0,0",
         "55420"},
        {"hexadecimal drops the separator",
         Value({{5, "2"}, {25, "2"}, {24, "/"}, {12, "1"}, {21, "3"}, {20, "H"}}),
         {10, 11},
         "0A0B",
         "0A0B"},
        {"gain 0 shows the register unscaled",
         Value({{12, "0"}, {21, "0"}, {20, "U_Int"}}),
         {1234},
         "1234",
         "1234"},
        {"high range below the mark",
         Value({{12, "10"}, {21, "1"}, {17, "Y"}}),
         {1000},
         "100,0",
         "1000"},
        {"high range above the mark",
         Value({{12, "10"}, {21, "1"}, {17, "Y"}}),
         {32769},
         "10,0",
         "32769"},
        {"high range on a soft starter",
         Value({{12, "10"}, {21, "1"}, {17, "Y"}}),
         {32769},
         "0,1",
         "32769",
         {},
         "SLQ"},
        {"percent of the reference maximum",
         Value({{12, "1"}, {21, "0"}, {19, "Ref%"}}),
         {10000},
         "50",
         "10000"},
        {"percent without a reference maximum",
         Value({{12, "1"}, {21, "0"}, {19, "Ref%"}}),
         {10000},
         "",
         "10000",
         {},
         "INV",
         "0"},
        {"percent with a dash as reference maximum",
         Value({{12, "1"}, {21, "0"}, {19, "Ref%"}}),
         {10000},
         "",
         "10000",
         {},
         "INV",
         "-"},
        {"build information",
         Value({{5, "2"}, {25, "2"}, {19, "Build_Info"}}),
         {0x4241, 0x4443},
         "ABCD",
         "ABCD"},
        {"build information ends at its first NUL",
         Value({{5, "3"}, {25, "3"}, {19, "Build_Info"}}),
         {0x4241, 0x0043, 0x4544},
         "ABC",
         "ABC"},
        {"build information of NULs is empty; the format value is the first register",
         Value({{5, "2"}, {25, "2"}, {19, "Build_Info"}}),
         {0, 0},
         "",
         "0"},
        {"status word", Value({{19, "VSD_Status"}}), {265}, "B/Com/Rem/VL", "265"},
        {"trip word", Value({{22, "Y"}}), {0xC0C5}, "A S Trip35", "49349"},
        {"bit text", Value({{23, "7"}}), {1}, "HLL" + dashes, "1"},
        {"bit text of a scaled value",
         Value({{23, "-3"}, {12, "10"}, {21, "1"}, {20, "U_Int"}}),
         {25},
         "HL" + std::string(18, '-'),
         "25"},
        {"blank mask shows the value", Value({{23, " "}}), {7}, "7", "7"},
        {"bit text of a time reads the first register unconverted",
         Value({{5, "3"},
                {25, "3"},
                {8, "0:00:00"},
                {12, "10"},
                {21, "0"},
                {20, "U_Int"},
                {23, "7"}}),
         {25, 5, 30},
         "HLL" + dashes,
         "HLL" + dashes},
        {"size key of a time is the first register unconverted",
         Value({{5, "3"}, {25, "3"}, {8, "0:00:00"}, {12, "10"}, {21, "0"}, {19, "S"}}),
         {25, 5, 30},
         "Size25",
         "Size25"},
        {"bit text of a hexadecimal register",
         Value({{12, "1"}, {21, "0"}, {20, "H"}, {23, "7"}}),
         {0x00FF},
         "HHH" + dashes,
         "255"},
        {"bit text of a hexadecimal register with decimal-looking digits",
         Value({{12, "1"}, {21, "0"}, {20, "H"}, {23, "7"}}),
         {0x0012},
         "LHL" + dashes,
         "18"},
        {"bit text of a hexadecimal register in the high range",
         Value({{12, "10"}, {21, "0"}, {20, "H"}, {17, "Y"}, {23, "7"}}),
         {0x0064},
         "LHL" + dashes,
         "100"},  // the high range's 10, not the register's 100
        {"size key of a hexadecimal register",
         Value({{12, "1"}, {21, "0"}, {20, "H"}, {19, "S"}}),
         {0x000A},
         "Size10",
         "10"},
        {"size code", Value({{19, "S"}}), {3}, "Size3", "3"},
        {"size code 0", Value({{19, "S"}}), {0}, "", "0"},
        {"version", Value({{19, "V"}}), {12}, "V2.05", "12"},
        {"menu group row", Value({{3, "M"}, {12, "1"}, {21, "1"}}), {5}, "5,0", "5"},
        {"choice", Value({{3, "2"}, {6, "0"}}), {1}, "Two", "1", {"One", "Two", "Three"}},
        {"choice from a lowest value",
         Value({{3, "12"}, {6, "10"}}),
         {12},
         "Three",
         "12",
         {"One", "Two", "Three"}},
        {"choice above the highest",
         Value({{3, "2"}, {6, "0"}}),
         {3},
         "+++",
         "3",
         {"One", "Two", "Three"}},
        {"choice below the lowest",
         Value({{3, "12"}, {6, "10"}}),
         {9},
         "---",
         "9",
         {"One", "Two", "Three"}},
        {"choice missing in the language line",
         Value({{3, "5"}, {6, "0"}}),
         {4},
         " ",
         "4",
         {"One"}},
        {"choice of two registers, last first",
         Value({{3, "10"}, {6, "0"}, {5, "2"}, {25, "2"}}),
         {7, 9},
         "NineSeven",
         "9:7:",
         {"0", "1", "2", "3", "4", "5", "6", "Seven", "8", "Nine"}},
        {"choice with blank register count",
         Value({{3, "2"}, {6, "0"}, {25, " "}}),
         {2},
         "Three",
         "2",
         {"One", "Two", "Three"}},
        {"a value of -1 names the text of its magnitude",
         Value({{3, "9"}, {15, "Y"}}),
         {0x87FF},
         "Second",
         "34815",
         {"First", "Second"}},
        {"a value of -0,1 is cut to 0 and names the first text",
         Value({{3, "9"}, {15, "Y"}}),
         {0xFFFF},
         "First",
         "65535",
         {"First", "Second"}},
        {"positive mantissa shows the value",
         Value({{3, "9"}, {15, "Y"}, {12, "1"}, {20, "E"}, {21, "1"}}),
         {61590},
         "1,5",
         "61590",
         {"First", "Second"}},
        {"negative mantissa of a time reads the first register unconverted",
         Value({{3, "9"},
                {15, "Y"},
                {5, "3"},
                {25, "3"},
                {8, "0:00:00"},
                {12, "10"},
                {21, "1"},
                {20, "U_Int"}}),
         {25, 5, 30},
         "25",
         "25",
         {"First", "Second"}},
        {"a value of 0 shows the first text",
         Value({{3, "9"}, {15, "Y"}, {16, "Y"}}),
         {0x9000},
         "First",
         "36864",
         {"First", "Second"}},
    };
    // The descriptions are cut back to the section line and the table is replaced for each case,
    // so no case sees the rows or cells of another.
    for (const auto& c : cases) {
        descriptions.lines.resize(1);
        Add(c.fields, "Name", c.choices);
        panelType = c.panelType;
        referenceMaximum = c.referenceMaximum;
        table = ParameterTable();
        table.SetRowCount(5);
        Decode(c.registers, "100");
        EXPECT_EQ(table.Cell(4, 1), c.value) << c.what;
        EXPECT_EQ(table.Cell(8, 1), c.format) << c.what;
    }
}

TEST_F(DecoderTest, WideBlockCombinesTwoRegisters) {
    // Field 13 "W" makes every value of the block two registers wide; the block count of 4 covers
    // both rows.
    Add({{2, "200"}, {3, "0"}, {5, "4"}, {13, "W"}, {25, "2"}, {23, "N"}}, "Counter");
    Add({{2, "201"}, {3, "0"}, {25, "2"}, {23, "N"}}, "Hours");
    Decode({1, 2, 65535, 65535}, "200");
    // 1 x 65536 + 2 = 65538.
    EXPECT_EQ(table.Cell(4, 1), "65538");
    EXPECT_EQ(table.Cell(8, 1), "65538");
    EXPECT_EQ(table.Cell(4, 2), "-1");  // computed as a signed 32-bit number
}

TEST_F(DecoderTest, WidePairsCombineWithoutFailing) {
    const struct {
        const char* type;
        std::vector<std::int32_t> registers;
        const char* value;
        const char* format;
    } cases[] = {
        // The registers, not their hexadecimal texts.
        {"H", {0x1234, 0x0001}, "305397761", "305397761"},
        {"H", {0xCA00, 0x0000}, "-905969664", "-905969664"},  // a signed 32-bit number
        {"H", {0x0012, 0x00FF}, "1179903", "1179903"},
        // An exponent word for 10000000000, more than a 32-bit integer holds, times 65536 in
        // 32 bits. That number's two words are other registers: the format value keeps the two
        // read, so that an export writes them back.
        {"E", {0xBBE8, 0x0000}, "-469762048", "48104:0"},
        {"S_Int", {65526, 3}, "-655357", "-655357"},  // -10 * 65536 + 3
    };
    for (const auto& c : cases) {
        descriptions.lines.resize(1);
        Add({{2, "210"},
             {3, "0"},
             {5, "2"},
             {13, "W"},
             {25, "2"},
             {12, "1"},
             {21, "0"},
             {20, c.type},
             {23, "N"}},
            "Serial number");
        Decode(c.registers, "210");
        EXPECT_EQ(table.Cell(4, 1), c.value) << c.type;
        EXPECT_EQ(table.Cell(8, 1), c.format) << c.type;
    }
}

TEST_F(DecoderTest, WalksTheBlockAcrossEmptyRowsIntoTheSetColumns) {
    // This row lies before the requested menu and so takes up table row 1 without being decoded.
    Add({{2, "10"}, {3, "0"}, {5, "1"}, {25, "1"}, {23, "N"}}, "Before");
    Add({{2, "20"}, {3, "0"}, {5, "3"}, {25, "1"}, {23, "N"}}, "First");
    AddEmptyRow();
    Add({{2, "21"}, {3, "0"}, {25, "2"}, {24, ":"}, {23, "N"}}, "Second");
    Add({{2, "22"}, {3, "0"}, {25, "1"}, {23, "N"}}, "Outside the block");

    // The block count of 3 on menu 20 covers First (register 7), the empty row (none) and Second
    // (registers 1 and 2); set C writes columns 6 and 10.
    Decode({7, 1, 2}, "20", 'C');

    // The host is given the first row's menu and name once for the block.
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{"20 First"});
    EXPECT_EQ(table.Cell(6, 2), "7");
    EXPECT_EQ(table.Cell(10, 2), "7");
    EXPECT_EQ(table.Cell(6, 3), "");  // the empty row keeps its place, no register
    EXPECT_EQ(table.Cell(6, 4), "1:02");
    EXPECT_EQ(table.Cell(10, 4), "1:02");
    EXPECT_EQ(table.Cell(6, 5), "");  // the register count ends the block
    EXPECT_EQ(table.Cell(4, 2), "");  // set A untouched
}

TEST_F(DecoderTest, OneValueForAllSetsClearsTheOtherSets) {
    Add({{2, "30"}, {3, "0"}, {5, "1"}, {25, "1"}, {23, "N"}, {26, "Y"}}, "Shared");
    // Old texts are placed in set C's columns to show that they are cleared, not left.
    table.SetCell(6, 1, "old");
    table.SetCell(10, 1, "old");
    Decode({42}, "30", 'B');
    // Both the shown columns and the format columns of the other sets are checked.
    for (int column : {5, 6, 7, 9, 10, 11}) {
        EXPECT_EQ(table.Cell(column, 1), "") << column;
    }
}

TEST_F(DecoderTest, BlankOrZeroRegisterCountDecodesNoRow) {
    for (const char* count : {" ", "0"}) {
        descriptions.lines.resize(1);
        host.statusTexts.clear();
        Add({{2, "40"}, {3, "0"}, {5, count}, {25, "1"}, {23, "N"}}, "Nothing");
        Decode({5}, "40");
        EXPECT_EQ(table.Cell(4, 1), "") << "'" << count << "'";
        // No row is read, yet the status text for the requested menu is still sent.
        EXPECT_EQ(host.statusTexts, std::vector<std::string>{"40 Nothing"});
    }
}

TEST_F(DecoderTest, RegistersBeyondTheReplyAreNotRead) {
    Add({{2, "50"}, {3, "0"}, {5, "4"}, {25, "1"}, {23, "N"}}, "A");
    Add({{2, "51"}, {3, "0"}, {25, "1"}, {23, "N"}}, "B");
    Add({{2, "52"}, {3, "0"}, {25, "2"}, {24, "."}, {23, "N"}}, "C");
    // Rows A and B take registers 1 and 2; C needs two more and only one is left, so it is skipped
    // entirely rather than read in part.
    Decode({1, 2, 3}, "50");  // the description promises four registers, the reply has three
    EXPECT_EQ(table.Cell(4, 1), "1");
    EXPECT_EQ(table.Cell(4, 2), "2");
    EXPECT_EQ(table.Cell(4, 3), "");  // needs registers 3 and 4
}

TEST_F(DecoderTest, WideValueAtTheLastRegisterOfTheReplyIsNotRead) {
    // With the block count of 3 and only two registers in the reply, Single takes 4 and Double
    // would need the one left plus one more.
    Add({{2, "55"}, {3, "0"}, {5, "3"}, {13, "W"}, {25, "1"}, {23, "N"}}, "Single");
    Add({{2, "56"}, {3, "0"}, {25, "2"}, {23, "N"}}, "Double");
    Decode({4, 5}, "55");
    EXPECT_EQ(table.Cell(4, 1), "4");
    EXPECT_EQ(table.Cell(4, 2), "");
}

TEST_F(DecoderTest, DescriptionsEndingInsideTheBlockStopTheWalk) {
    Add({{2, "60"}, {3, "0"}, {5, "5"}, {25, "1"}, {23, "N"}}, "Only");
    // This data line has no language line, so the walk stops at it although the block count of 5
    // asks for more.
    descriptions.lines.push_back(DataLine({{2, "61"}, {3, "0"}, {25, "1"}, {23, "N"}}));
    Decode({1, 2, 3, 4, 5}, "60");  // the last data line has no language line
    EXPECT_EQ(table.Cell(4, 1), "1");
    EXPECT_EQ(table.Cell(4, 2), "2");
    EXPECT_EQ(table.Cell(4, 3), "");
}

TEST_F(DecoderTest, UnknownMenuChangesNothing) {
    Add({{2, "70"}, {3, "0"}, {5, "1"}, {25, "1"}, {23, "N"}}, "Known");
    // The menu 71 matches no row, so neither the host nor the table is touched.
    Decode({1}, "71");
    EXPECT_TRUE(host.statusTexts.empty());
    EXPECT_EQ(table.Cell(4, 1), "");
}

// A gain written with a decimal part of zeros is that whole number; one that is no whole number
// refuses its row alone, named, and the rows after it in the block are read (the refused row's
// old texts of the set are emptied, not left as if read).
TEST_F(DecoderTest, AGainThatIsNoWholeNumberRefusesItsRowAlone) {
    // "10,0" counts as gain 10, so register 123 shows 12,3. The block of 6 registers is 1 each for
    // rows 74 to 77 plus 2 for row 78.
    Add({{2, "74"}, {3, "0"}, {5, "6"}, {25, "1"}, {12, "10,0"}, {21, "1"}, {23, "N"}}, "Gain");
    Add({{2, "75"}, {3, "0"}, {25, "1"}, {12, "0,5"}, {23, "N"}}, "Half");
    Add({{2, "76"}, {3, "0"}, {25, "1"}, {12, "x"}, {23, "N"}}, "Letter");
    Add({{2, "77"}, {3, "0"}, {25, "1"}, {12, "1 2"}, {23, "N"}}, "Blank");
    Add({{2, "78"}, {3, "0"}, {25, "2"}, {12, "1"}, {24, ":"}, {23, "N"}}, "After");
    // Old texts in row 2, which is refused, show that a refused row is emptied.
    table.SetCell(4, 2, "0,0");
    table.SetCell(8, 2, "0");
    const std::vector<std::string> refused = Decode({123, 1, 2, 3, 7, 40000}, "74");
    // Refusals come back in row order, each naming the gain text and the menu.
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "The gain \"0,5\" of 75 is no whole number",
                           "The gain \"x\" of 76 is no whole number",
                           "The gain \"1 2\" of 77 is no whole number",
                       }));
    EXPECT_EQ(table.Cell(4, 1), "12,3");
    EXPECT_EQ(table.Cell(4, 2), "");
    EXPECT_EQ(table.Cell(8, 2), "");
    // Row 78 still receives the last two registers after three refused rows, so refused rows
    // consume their registers.
    EXPECT_EQ(table.Cell(4, 5), "7:40000");
    EXPECT_EQ(table.Cell(8, 5), "7:40000");
}

TEST_F(DecoderTest, PowerModuleTextsAndCount) {
    Add({{2, "P3D"}, {3, "0"}, {5, "4"}, {25, "2"}, {19, "Build_Info"}, {23, "N"}}, "Build");
    Add({{2, "PFE"}, {3, "0"}, {25, "1"}, {19, "S"}, {23, "N"}}, "Type");
    Add({{2, "PN"}, {3, "0"}, {25, "1"}, {19, "PEBB_Nr"}, {23, "N"}}, "Modules");
    // Build takes two registers, Type the third and Modules the fourth.
    Decode({0x3176, 0x3030, 7, 10}, "P3D");

    // The module numbers 3 and 15 match the second characters of "P3D" and "PFE" read as
    // hexadecimal digits, and the size code 7 becomes the host's "Size7".
    EXPECT_EQ(host.moduleBuilds, (std::map<int, std::string>{{3, "v100"}}));
    EXPECT_EQ(host.moduleTypes, (std::map<int, std::string>{{15, "Size7"}}));
    EXPECT_EQ(host.moduleCounts, std::vector<std::int32_t>{10});
    // The module count is both passed to the host and shown in the row's cell.
    EXPECT_EQ(table.Cell(4, 3), "10");
}

}  // namespace
}  // namespace pultrix
