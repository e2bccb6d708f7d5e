// What is shown goes back unchanged: for every kind of row the import shows, the registers read
// from the drive, decoded into the table, then committed through the editor that row gets with
// the shown text left as it is, give back the very registers that were read.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/ParameterBlockDecoder.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/ValueCommit.h"
#include "tests/pultrix/parameters/CommitOutcome.h"
#include "tests/pultrix/parameters/DescriptionLine.h"

namespace pultrix {
namespace {

using Fields = std::map<int, std::string>;  // logical field number -> text

// Host for DecodeParameterBlock whose callbacks do nothing and whose SizeTypeText gives back an
// empty text, so the decode runs without any window and its only visible result is what it writes
// into the table.
class NoWindows : public ParameterBlockHost {
  public:
    void ShowStatusText(const std::string&) override {}
    std::string SizeTypeText(const std::string&) override { return ""; }
    void SetModuleTypeText(int, const std::string&) override {}
    void SetModuleBuildText(int, const std::string&) override {}
    void PresentPowerModules(std::int32_t) override {}
};

// One round trip: the registers to decode, the text the import must show for them, and the choice
// texts that follow "Value" on the row's text line; panelType is passed to the decode and to the
// commit alike, and only the soft starter case replaces "INV" with "SLQ".
struct RoundTrip {
    const char* kind;
    Fields fields;
    std::vector<std::int32_t> registers;
    std::string shown;  // what the import shows
    std::vector<std::string> choices = {};
    std::string panelType = "INV";
};

// One parameter of set A at 40101, alone in its block, with the range -32768 to 65535 unless the
// case names another.
Fields Parameter(Fields extra) {
    // Base fields, overwritten field by field by `extra`, so a multi-register case replaces fields
    // 5 and 25 together and a case with its own range replaces 6 and 7.
    Fields fields{{1, "40101"},  {2, "1.01"},  {3, "0"},  {4, "1"}, {5, "1"},
                  {6, "-32768"}, {7, "65535"}, {23, "N"}, {25, "1"}};
    for (const auto& [field, text] : extra)
        fields[field] = text;
    return fields;
}

class ValueRoundTripTest : public ::testing::Test {
  protected:
    // Decodes `c.registers` into a fresh table and commits the shown text unchanged; returns the
    // result and leaves the table in `data`.
    txt::Refusable<CommitResult> ImportAndCommit(const RoundTrip& c) {
        // Reset on every call, because the test runs all cases through one fixture and a leftover
        // description line or table row would change how the next case decodes.
        data = {};
        // The same string goes to ListEntries below, so the choices stand in value order: in the
        // choice list case register 1 decodes to "Two", the entry at index 1.
        std::string texts = "*English;Value;";
        for (const std::string& choice : c.choices)
            texts += choice + ";";
        // Header, the row's description line, then its text line; DataLine(1) reads back the same
        // description line for the commit.
        data.descriptions.lines = {"[PARAMETER SETS]", testing::DescriptionLine(c.fields), texts};
        // Row 1 carries the menu number with a leading blank in column 0; both the decode, given
        // "1.01", and the commit, with in.row 1, work on that row.
        data.table.SetRowCount(2);
        data.table.SetCell(0, 1, " 1.01");
        NoWindows windows;
        const std::vector<std::string> trips;
        const StatusTexts status = StatusTexts::ConnectedUnitDefault();
        const ConnectedUnitData unit{data.descriptions, trips,  status,
                                     c.panelType,       "5000", "V4.10"};
        DecodeParameterBlock(c.registers, {"1.01", 'A'}, unit, data.table, windows);
        // Taken right after the decode and before the commit, so the test can check that the
        // commit leaves the format value in column 8 and the shown text in column 4 exactly as the
        // import wrote them.
        imported = data.table.Cell(8, 1);
        importedText = data.table.Cell(4, 1);

        CommitInputs in;
        in.data = &data;
        in.row = 1;
        in.column = 4;
        // referenceMaximum matches the "5000" the unit gives the decode, so Ref% rows scale the
        // same way both ways: 2500 shows as "50" and 350 as "7,0".
        in.setIncrement = 250;
        in.panelType = c.panelType;
        in.referenceMaximum = "5000";
        const std::string line = data.descriptions.DataLine(1);
        const std::string shown = data.table.Cell(4, 1);
        const std::string separator = DescriptionField(line, parameter_field::kSeparator);
        const int parts = std::stoi(DescriptionField(line, parameter_field::kRegisterCount));
        // Each branch prepares the inputs the way its editor would from the unchanged shown text,
        // then commits through the same commit function that editor uses.
        switch (ChooseCellEditor(line)) {
            case CellEditorKind::Number: {
                RangeInputs range;
                range.data = &data;
                range.line = line;
                // The number editor commits within the range the row shows, so the limits come
                // from ShowParameterRange rather than straight from fields 6 and 7.
                const ParameterRange limits = ShowParameterRange(range);
                return CommitNumberValue(in, shown, limits.minimum, limits.maximum);
            }
            case CellEditorKind::List: {
                const int count = std::stoi(DescriptionField(line, parameter_field::kKind));
                const std::vector<std::string> entries = ListEntries(texts, count, 3);
                const auto at = std::find(entries.begin(), entries.end(), shown);
                // The choice is committed by its position among the entries: "Two" in One, Two,
                // Three gives index 1.
                return CommitListChoice(in, static_cast<int>(at - entries.begin()), count, 0, 0);
            }
            case CellEditorKind::Time: {
                const std::array<std::string, 3> fields = SplitTimeValue(shown);
                return CommitPartValue(in, {fields.begin(), fields.end()});
            }
            case CellEditorKind::Parts: {
                const std::array<std::string, 4> fields =
                    SplitPartValue(shown, parts, separator[0]);
                return CommitPartValue(in, {fields.begin(), fields.begin() + parts});
            }
            default:
                // ADD_FAILURE marks the case as failed but lets the loop go on with the next case.
                ADD_FAILURE() << "no editor for " << line;
                return CommitResult{};
        }
    }

    ParameterSourceData data;
    std::string imported;      // the format value the import wrote
    std::string importedText;  // and the text it showed
};

TEST_F(ValueRoundTripTest, TheShownTextCommittedUnchangedGivesBackTheRegisters) {
    const std::vector<RoundTrip> cases = {
        {"gain without a type", Parameter({{12, "10"}, {21, "1"}}), {26}, "2,6"},
        {"gain without a type, negative", Parameter({{12, "10"}, {21, "1"}}), {65511}, "-2,5"},
        {"N", Parameter({{12, "10"}, {21, "1"}, {20, "N"}}), {25}, "2,5"},
        {"N, negative", Parameter({{12, "10"}, {21, "1"}, {20, "N"}}), {65511}, "-2,5"},
        {"S_Int", Parameter({{12, "10"}, {21, "1"}, {20, "S_Int"}}), {65526}, "-1,0"},
        {"S_Int 32768", Parameter({{12, "10"}, {21, "1"}, {20, "S_Int"}}), {32768}, "3276,8"},
        {"U_Int", Parameter({{12, "10"}, {21, "1"}, {20, "U_Int"}}), {60000}, "6000,0"},
        {"gain of 100", Parameter({{12, "100"}, {21, "2"}, {20, "N"}}), {435}, "4,35"},
        {"E", Parameter({{12, "1"}, {21, "2"}, {20, "E"}}), {61590}, "1,50"},
        {"H", Parameter({{12, "1"}, {20, "H"}}), {0xAB}, "AB"},
        {"H, one digit", Parameter({{12, "1"}, {20, "H"}}), {0x0A}, "0A"},
        {"time",
         Parameter({{5, "3"}, {25, "3"}, {8, "0:00:00"}, {12, "1"}, {20, "T"}}),
         {1, 5, 30},
         "1:05:30"},
        {"dotted",
         Parameter({{5, "4"}, {25, "4"}, {24, "."}, {8, "0.0.0.0"}, {12, "1"}, {21, "0"}}),
         {192, 168, 0, 1},
         "192.168.0.1"},
        {"wide pair",
         Parameter({{5, "2"}, {25, "2"}, {13, "h"}, {6, "-2147483648"}, {7, "2147483647"}}),
         {1, 2},
         "65538"},
        {"wide pair, negative",
         Parameter({{5, "2"}, {25, "2"}, {13, "h"}, {6, "-2147483648"}, {7, "2147483647"}}),
         {65535, 65534},
         "-2"},
        {"choice list", Parameter({{3, "3"}, {6, "0"}}), {1}, "Two", {"One", "Two", "Three"}},
        {"Ref%", Parameter({{12, "1"}, {21, "0"}, {19, "Ref%"}}), {2500}, "50"},
        {"Ref%, low", Parameter({{12, "1"}, {21, "1"}, {19, "Ref%"}}), {350}, "7,0"},
        {"Y below the mark", Parameter({{12, "10"}, {21, "1"}, {17, "Y"}}), {1000}, "100,0"},
        {"Y at the mark", Parameter({{12, "1"}, {21, "0"}, {17, "Y"}}), {32768}, "32768"},
        {"Y above the mark", Parameter({{12, "10"}, {21, "1"}, {17, "Y"}}), {33168}, "4000,0"},
        {"Y on a soft starter",
         Parameter({{12, "10"}, {21, "1"}, {17, "Y"}}),
         {33768},
         "100,0",
         {},
         "SLQ"},
    };
    for (const RoundTrip& c : cases) {
        // Labels any failure below with the case's kind, since every case runs in the one test.
        SCOPED_TRACE(c.kind);
        const txt::Refusable<CommitResult> result = ImportAndCommit(c);
        EXPECT_EQ(importedText, c.shown);
        // ASSERT rather than EXPECT because the next lines read the commit's result, which a
        // refused commit does not carry.
        ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
        EXPECT_EQ(data.table.Cell(8, 1), imported);
        EXPECT_EQ(data.table.Cell(4, 1), c.shown);
        // The write spans as many registers as were read: three for the time case, four for the
        // dotted one.
        EXPECT_EQ(result->write.registers, static_cast<int>(c.registers.size()));
    }
}

// The on-line write of a number of two registers carries the two registers it was read from.
TEST_F(ValueRoundTripTest, AWidePairIsWrittenAsItsTwoRegisters) {
    // The two registers read as one 32-bit number: 540 x 65536 + 547 = 35389987.
    const txt::Refusable<CommitResult> result = ImportAndCommit(
        {"wide pair",
         Parameter({{5, "2"}, {25, "2"}, {13, "h"}, {6, "-2147483648"}, {7, "2147483647"}}),
         {540, 547},
         "35389987"});
    ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
    // The write carries each register followed by ';', high word first, and is addressed to the
    // row's register 40101 from field 1.
    EXPECT_EQ(result->write.value, "540;547;");
    EXPECT_EQ(result->write.reference, 40101);
}

}  // namespace
}  // namespace pultrix
