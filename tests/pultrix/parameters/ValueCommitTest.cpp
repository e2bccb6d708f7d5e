// The three value commits over a small table: entry text -> raw value -> shown text for every
// kind, the refusals (which change nothing), linked chains and the pole count.

#include <gtest/gtest.h>

#include <map>

#include "pultrix/description/CodedNumberMask.h"
#include "pultrix/description/VdxIntCodec.h"
#include "pultrix/parameters/ValueCommit.h"
#include "tests/pultrix/parameters/CommitOutcome.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/StepText.h"

namespace pultrix {
namespace {

const auto Line = testing::DescriptionLine;

class ValueCommitTest : public ::testing::Test {
  protected:
    // Adds a parameter row with `fields`; its set columns hold "5" and raw "5".
    int AddRow(std::map<int, std::string> fields, const std::string& texts = "*English;Name") {
        auto& lines = data.descriptions.lines;
        if (lines.empty())
            lines.push_back("[PARAMETER SETS]");
        const int row = data.descriptions.ParameterCount() + 1;
        if (!fields.count(1))
            fields[1] = std::to_string(40100 + row);
        if (!fields.count(2))
            fields[2] = "1." + std::to_string(row);
        lines.push_back(Line(fields));
        lines.push_back(texts);
        data.table.SetRowCount(row + 1);
        data.table.SetCell(0, row, ParameterTable::MenuCellText(fields[2]));
        for (int set = 4; set < 8; ++set) {
            data.table.SetCell(set, row, "5");
            data.table.SetCell(set + 4, row, "5");
        }
        return row;
    }
    CommitInputs At(int row, int column = 4) {
        CommitInputs in;
        in.data = &data;
        in.row = row;
        in.column = column;
        in.setIncrement = 250;
        in.panelType = "INV";
        in.referenceMaximum = "1000";
        return in;
    }
    std::string Cell(int column, int row) const { return data.table.Cell(column, row); }

    ParameterSourceData data;
};

TEST_F(ValueCommitTest, NumberEntryBecomesRawAndShownText) {
    struct Case {
        std::map<int, std::string> fields;
        std::string entry, min, max;
        std::string editor, shown, raw;
    };
    const std::string exponent2500 = std::to_string(FloatToRegister(2500) & 0xFFFF);
    const std::vector<Case> cases = {
        // Without a gain the register is shown as it stands: no decimals.
        {{{21, "2"}}, "100", "0", "100", "100,00", "100", "100"},
        {{{12, "10"}, {21, "2"}}, "1,239", "0", "100", "1,23", "1,20", "12"},
        {{{12, "10"}, {20, "E"}}, "2500", "0", "5000", "2500", "2500", exponent2500},
        {{{12, "1"}, {20, "S_Int"}}, "-1", "-10", "10", "-1", "-1", "65535"},
        // The product in extended precision: as doubles these truncate to 32, 434 and 81.
        {{{12, "10"}, {21, "1"}}, "3,3", "0", "100", "3,3", "3,3", "33"},
        {{{12, "100"}, {21, "2"}}, "4,35", "0", "100", "4,35", "4,35", "435"},
        {{{12, "10"}, {21, "1"}}, "8,2", "0", "100", "8,2", "8,2", "82"},
        // The high range holds values up to 32768 as they are, larger ones in hundreds.
        {{{12, "100"}, {17, "Y"}}, "50", "0", "100", "50", "50", "5000"},
        {{{12, "1"}, {17, "Y"}}, "40000", "0", "65000", "40000", "40000", "33168"},
        {{{12, "1"}, {19, "Ref%"}}, "50", "0", "100", "50", "50", "500"},  // of the maximum 1000
        {{{12, "0"}}, "7", "0", "10", "7", "7", "7"},  // a gain of 0 counts as 1
        {{{12, " "}}, "7", "0", "10", "7", "7", "7"},
        // On the gain step; a signed register holds it in two's complement.
        {{{12, "1"}, {21, "1"}}, "-12,5", "-20", "0", "-12,5", "-12,0", "65524"},
        // The register that shows the text, where the gain's step truncates below it: 1 / 7
        // shows 0,1.
        {{{12, "7"}, {20, "N"}, {21, "1"}}, "0,1", "-10", "10", "0,1", "0,1", "1"},
        // An exponent row: a whole number as its plain word, the smallest number an exponent
        // word holds, and the maximum on the step below where the encoder's word lies above it.
        {{{12, "1"}, {20, "E"}, {21, "3"}},
         "19699",
         "0",
         "99999",
         "19699,000",
         "19699,000",
         "19699"},
        {{{12, "1"}, {20, "E"}, {21, "8"}},
         "0,00000001",
         "0",
         "1",
         "0,00000001",
         "0,00000001",
         std::to_string(0x8000 + 8 * 2048 + 1)},
        {{{12, "1"}, {20, "E"}, {21, "2"}},
         "99999999",
         "0",
         "99999999",
         "99999999,00",
         "99900000,00",
         std::to_string(0x8000 + 5 * 2048 + 999)},
    };
    for (const Case& c : cases) {
        data = {};
        const int row = AddRow(c.fields);
        const txt::Refusable<CommitResult> result =
            CommitNumberValue(At(row), c.entry, c.min, c.max);
        SCOPED_TRACE(c.entry + " " + Line(c.fields));
        ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
        EXPECT_EQ(result->editorText, c.editor);
        EXPECT_EQ(Cell(4, row), c.shown);
        EXPECT_EQ(Cell(8, row), c.raw);
        EXPECT_EQ(result->write.value, c.raw);
        EXPECT_EQ(result->write.registers, 1);
        EXPECT_EQ(result->write.oldText, "5");
        EXPECT_EQ(result->write.oldValue, "5");
    }
}

TEST_F(ValueCommitTest, OffsetFormFollowsThePanelType) {
    const int row = AddRow({{12, "100"}, {17, "Y"}});
    CommitInputs in = At(row);
    in.panelType = "SLQ";
    ASSERT_EQ(Status(CommitNumberValue(in, "50", "0", "100")), CommitStatus::Committed);
    EXPECT_EQ(Cell(8, row), "37768");
}

// A reference in per cent of the maximum: maximum x shown x 0,01 from the digits, truncated
// toward zero, for every step of 0 to 100 per cent; where that register reads one percent lower
// than the typed whole percentage (a maximum that is no multiple of 100), the smallest register
// that reads as it.
TEST_F(ValueCommitTest, ReferencePercentIsAnExactShareOfTheMaximum) {
    const struct {
        const char* maximum;
        std::int64_t steps, perUnit;  // the maximum in steps of its last place
    } maxima[] = {{"1000", 1000, 1},
                  {"3000", 3000, 1},
                  {"5000", 5000, 1},
                  {"16384", 16384, 1},
                  {"1234,5", 12345, 10}};
    const struct {
        const char* gain;
        int decimals;
        std::int64_t perUnit;
    } gains[] = {{"1", 0, 1}, {"10", 1, 10}, {"100", 2, 100}};
    for (const auto& m : maxima) {
        for (const auto& g : gains) {
            SCOPED_TRACE(std::string("maximum ") + m.maximum + ", gain " + g.gain);
            data = {};
            const int row = AddRow({{12, g.gain}, {21, std::to_string(g.decimals)}, {19, "Ref%"}});
            CommitInputs in = At(row);
            in.referenceMaximum = m.maximum;
            for (std::int64_t n = 0; n <= 100 * g.perUnit; ++n) {
                const std::string text = testing::StepText(n, g.decimals);
                ASSERT_EQ(Status(CommitNumberValue(in, text, "0", "100")), CommitStatus::Committed);
                const std::int64_t share = m.steps * n / (100 * g.perUnit * m.perUnit);
                const std::int64_t percent = n / g.perUnit;
                // The whole percentage register w reads as: w x 100 / maximum.
                auto reads = [&](std::int64_t w) { return w * 100 * m.perUnit / m.steps; };
                std::int64_t held = share;
                while (reads(held) < percent)
                    ++held;
                ASSERT_EQ(Cell(8, row), std::to_string(reads(held) == percent ? held : share))
                    << text;
                ASSERT_EQ(reads(std::stoll(Cell(8, row))),
                          reads(held) == percent ? percent : reads(share))
                    << text;
            }
        }
    }
}

TEST_F(ValueCommitTest, RefusedNumbersChangeNothing) {
    struct Case {
        std::map<int, std::string> fields;
        std::string entry, min, max, referenceMaximum;
        std::optional<CommitStatus> status;
        std::string reason;  // when it is said here
    };
    const std::vector<Case> cases = {
        // Outside the range shown: refused with it, as the user reads it.
        {{{21, "2"}},
         "100,01",
         "0,00",
         "100,00",
         "1000",
         kRefused,
         "\"100,01\" is no number from 0,00 to 100,00"},
        {{}, "-1", "0", "100", "1000", kRefused, "\"-1\" is no number from 0 to 100"},
        {{{12, "x"}}, "1", "0", "100", "1000", kRefused},
        {{{12, "1"}, {21, "two"}}, "1", "0", "100", "1000", kRefused},
        {{}, "1", "0", "-", "1000", kRefused},
        {{{12, "1"}, {19, "Ref%"}}, "50", "0", "100", "-", kRefused},
        {{{12, "1"}, {19, "Ref%"}}, "50", "0", "100", "0", kRefused},
        {{{12, "1000"}}, "100", "0", "100", "1000", kRefused},  // 100000
        {{{12, "1"}, {20, "S_Int"}}, "-40000", "-50000", "0", "1000", kRefused},
        // Beyond the largest number an exponent word shows (1024 x 10^7).
        {{{12, "1"}, {20, "E"}}, "20000000000", "0", "99999999999", "1000", kRefused},
        // A wide number of exponent words that no two words show.
        {{{5, "2"}, {12, "1"}, {13, "W"}, {20, "E"}, {25, "2"}},
         "99999999",
         "0",
         "99999999",
         "1000",
         kRefused,
         "The value 99999999 of 1.1 would show 99942400: no two registers of it show that value "
         "(the nearest they show is 99999996)"},
    };
    for (const Case& c : cases) {
        data = {};
        const int row = AddRow(c.fields);
        CommitInputs in = At(row);
        in.referenceMaximum = c.referenceMaximum;
        SCOPED_TRACE(c.entry + " " + Line(c.fields));
        const txt::Refusable<CommitResult> result = CommitNumberValue(in, c.entry, c.min, c.max);
        EXPECT_EQ(Status(result), c.status);
        EXPECT_EQ(Cell(4, row), "5");
        EXPECT_EQ(Cell(8, row), "5");
        if (c.status == kRefused) {
            EXPECT_FALSE(Reason(result).empty());
        }
        if (!c.reason.empty()) {
            EXPECT_EQ(Reason(result), c.reason);
        }
    }
    // Nothing to commit while the entry or the maximum is empty.
    EXPECT_EQ(Status(CommitNumberValue(At(1), "", "0", "9")), CommitStatus::Ignored);
    EXPECT_EQ(Status(CommitNumberValue(At(1), "1", "0", "")), CommitStatus::Ignored);
}

TEST_F(ValueCommitTest, SetColumnAndReferenceFollowTheSetAndTheAddress) {
    const int plain = AddRow({{1, "40101"}});
    const int single = AddRow({{1, "40102"}, {26, "Y"}});
    const int coded = AddRow({{1, "C" + std::to_string(40103 ^ CodedNumberMask())}});
    struct Case {
        int row, column, setColumn;
        std::int32_t reference;
    };
    for (const Case& c : std::vector<Case>{{plain, 6, 6, 40601},
                                           {plain, 1, 4, 40101},
                                           {plain, 10, 7, 40851},
                                           {single, 6, 4, 40102},
                                           {coded, 5, 5, 40353}}) {
        const txt::Refusable<CommitResult> result =
            CommitNumberValue(At(c.row, c.column), "3", "0", "9");
        ASSERT_EQ(Status(result), CommitStatus::Committed);
        EXPECT_EQ(result->write.setColumn, c.setColumn) << c.row << " " << c.column;
        EXPECT_EQ(result->write.reference, c.reference) << c.row << " " << c.column;
        EXPECT_EQ(Cell(c.setColumn, c.row), "3");
    }
    // The file's table has no register to write.
    CommitInputs file = At(plain, 5);
    file.connected = false;
    EXPECT_EQ(CommitNumberValue(file, "4", "0", "9")->write.reference, 0);
    EXPECT_EQ(Cell(5, plain), "4");
}

TEST_F(ValueCommitTest, ChainOffersLowerValuesToItsMembers) {
    const int edited = AddRow({{27, "Lim"}, {28, "1"}});
    const int first = AddRow({{27, "Lim"}, {28, "2"}, {29, "2"}});
    const int second = AddRow({{27, "Lim"}, {28, "3"}, {29, "0,5"}});
    const int gapped = AddRow({{27, "Gap"}, {28, "2"}, {29, "1"}});
    AddRow({{27, "Gap"}, {28, "4"}, {29, "1"}});
    for (int row : {first, second})
        data.table.SetCell(4, row, "100");

    txt::Refusable<CommitResult> result = CommitNumberValue(At(edited), "10", "0", "100");
    ASSERT_EQ(Status(result), CommitStatus::Committed);
    EXPECT_EQ(Cell(4, first), "20");  // 10 x 2
    EXPECT_EQ(Cell(8, first), "20");
    EXPECT_EQ(Cell(4, second), "10");  // 10 x 2 x 0,5

    // A member already below the offer keeps its value.
    data.table.SetCell(4, first, "3");
    result = CommitNumberValue(At(edited), "9", "0", "100");
    EXPECT_EQ(Cell(4, first), "3");
    EXPECT_EQ(Cell(4, second), "9");

    // A gap in the positions ends the chain: only the first member is offered a value.
    const int gapStart = AddRow({{27, "Gap"}, {28, "1"}});
    data.table.SetCell(4, gapped, "100");
    data.table.SetCell(4, gapped + 1, "100");
    result = CommitNumberValue(At(gapStart), "1", "0", "100");
    EXPECT_EQ(Cell(4, gapped), "1");
    EXPECT_EQ(Cell(4, gapped + 1), "100");
}

// A decimal factor meets the value from its digits: every step of the edited value offers the
// member (raw x factor) truncated toward zero, shown on the member's step as its register holds
// it.
TEST_F(ValueCommitTest, ChainFactorsMultiplyEveryStepExactly) {
    const struct {
        const char* factor;
        std::int64_t steps;    // the factor in steps of its last place
        std::int64_t perUnit;  // steps in 1
    } factors[] = {{"0,7", 7, 10}, {"0,1", 1, 10}, {"0,03", 3, 100}, {"2", 2, 1}};
    for (const auto& f : factors) {
        SCOPED_TRACE(std::string("factor ") + f.factor);
        data = {};
        // Gain 10, one decimal: the raw value of n tenths is n.
        const int edited = AddRow({{12, "10"}, {21, "1"}, {27, "Lim"}, {28, "1"}});
        const int member =
            AddRow({{12, "10"}, {20, "N"}, {21, "1"}, {27, "Lim"}, {28, "2"}, {29, f.factor}});
        for (std::int64_t n = -10000; n <= 10000; ++n) {
            data.table.SetCell(4, member, "100000");
            const std::string text = testing::StepText(n, 1);
            ASSERT_EQ(Status(CommitNumberValue(At(edited), text, "-1000", "1000")),
                      CommitStatus::Committed);
            const std::int64_t raw = n * f.steps / f.perUnit;
            ASSERT_EQ(Cell(4, member), testing::StepText(raw, 1)) << text;
            ASSERT_EQ(Cell(8, member), std::to_string(raw < 0 ? raw + 65536 : raw)) << text;
        }
    }
}

TEST_F(ValueCommitTest, ChainMemberOutsideTheRegisterRangeRefusesTheCommit) {
    const int edited = AddRow({{27, "Lim"}, {28, "1"}});
    const int member = AddRow({{27, "Lim"}, {28, "2"}, {29, "1000"}});
    data.table.SetCell(4, member, "1000000");
    EXPECT_EQ(Status(CommitNumberValue(At(edited), "100", "0", "100")), kRefused);
    EXPECT_EQ(Cell(4, edited), "5");
    EXPECT_EQ(Cell(4, member), "1000000");
}

// What a commit sends is held to the range its row's chain gives on the table as it stands (the
// member before it in the same set, the source's rated current), whatever range texts the editor
// opened with: a value beyond it is refused by that range and changes nothing.
TEST_F(ValueCommitTest, ANumberBeyondTheLimitItsChainGivesIsNotSent) {
    AddRow({{6, "0"}, {27, "Lim"}, {28, "1"}});
    const int member = AddRow({{6, "0"}, {27, "Lim"}, {28, "2"}, {29, "0,5"}});
    const int current = AddRow({{6, "0"}, {27, "Inom"}, {28, "1"}, {29, "2"}});
    data.table.SetCell(4, 1, "40");
    data.table.SetCell(5, 1, "60");
    struct Case {
        int row, column;
        const char* entry;
        const char* refusal;  // nullptr: committed
    };
    for (const Case& c : std::vector<Case>{
             {member, 4, "21", "The value 21 of 1.2 would show 21, outside its range 0 to 20"},
             {member, 4, "20", nullptr},
             {member, 5, "30", nullptr},
             {current, 4, "12", "The value 12 of 1.3 would show 12, outside its range 0 to 11"},
             {current, 4, "11", nullptr}}) {
        SCOPED_TRACE(std::string(c.entry) + " in column " + std::to_string(c.column));
        data.table.SetCell(c.column, c.row, "5");
        CommitInputs in = At(c.row, c.column);
        in.online = true;
        in.ratedCurrent = "5,6";
        const txt::Refusable<CommitResult> result = CommitNumberValue(in, c.entry, "0", "1000");
        if (!c.refusal) {
            ASSERT_EQ(Status(result), CommitStatus::Committed);
            EXPECT_EQ(result->write.value, c.entry);
            EXPECT_EQ(Cell(c.column, c.row), c.entry);
            continue;
        }
        EXPECT_EQ(Reason(result), c.refusal);
        EXPECT_EQ(Cell(c.column, c.row), "5");
    }
}

TEST_F(ValueCommitTest, PoleCountFollowsFrequencyAndSpeed) {
    const int frequency = AddRow({{19, "Gen_Poles_Freq"}});
    const int speed = AddRow({{19, "Gen_Poles_Speed"}});
    const int poles = AddRow({{19, "Poles"}});
    data.table.SetCell(4, frequency, "50");
    for (const auto& [entry, expected] :
         std::vector<std::pair<std::string, std::string>>{{"1450", "4"}, {"2900", "2"}}) {
        ASSERT_EQ(Status(CommitNumberValue(At(speed), entry, "0", "9999")),
                  CommitStatus::Committed);
        EXPECT_EQ(Cell(4, poles), expected) << entry;
        EXPECT_EQ(Cell(8, poles), expected) << entry;
    }
    // No even count passes: the pole count keeps its value.
    ASSERT_EQ(Status(CommitNumberValue(At(speed), "9000", "0", "9999")), CommitStatus::Committed);
    EXPECT_EQ(Cell(4, poles), "2");
}

// Every list form, every entry the editor offers: the register the row's reading shows as the
// entry is written, and the cell shows what it reads as, the entry. A special value's list
// starts at text field 4 (field 3 is the text of the word 0), or at field 3 with field 16; its
// texts are written as 0 (field 3) and as the exponent word of -(field - 3), whatever the
// exponent form mark says. Field 16 does not shift a plain list.
TEST_F(ValueCommitTest, AListEntryIsWrittenAsTheRegisterThatReadsAsIt) {
    const std::string texts = "*English;Limit;Zero;First;Second;Third;Fourth";
    struct Case {
        const char* form;
        std::map<int, std::string> fields;
        std::vector<std::string> raw;  // per entry
        std::vector<std::string> shown;
    };
    const std::vector<std::string> fromField3 = {"Zero", "First", "Second", "Third"};
    const std::vector<std::string> fromField4 = {"First", "Second", "Third", "Fourth"};
    const std::vector<Case> cases = {
        {"special value", {{3, "4"}, {15, "Y"}}, {"34815", "34814", "34813", "34812"}, fromField4},
        {"special value, E",
         {{3, "4"}, {15, "Y"}, {20, "E"}, {12, "1"}},
         {"34815", "34814", "34813", "34812"},
         fromField4},
        {"special value from field 3",
         {{3, "4"}, {15, "Y"}, {16, "Y"}},
         {"0", "34815", "34814", "34813"},
         fromField3},
        {"special value from field 3, E",
         {{3, "4"}, {15, "Y"}, {16, "Y"}, {20, "E"}, {12, "1"}},
         {"0", "34815", "34814", "34813"},
         fromField3},
        {"list", {{3, "4"}, {6, "0"}}, {"0", "1", "2", "3"}, fromField3},
        {"list with field 16", {{3, "4"}, {6, "0"}, {16, "Y"}}, {"0", "1", "2", "3"}, fromField3},
        {"list from 1", {{3, "4"}, {6, "1"}}, {"1", "2", "3", "4"}, fromField3},
        {"list from -1", {{3, "4"}, {6, "-1"}}, {"65535", "0", "1", "2"}, fromField3},
    };
    for (const Case& c : cases) {
        for (int entry = 0; entry < 4; ++entry) {
            SCOPED_TRACE(std::string(c.form) + ", entry " + std::to_string(entry));
            data = {};
            const int row = AddRow(c.fields, texts);
            const txt::Refusable<CommitResult> result =
                CommitListChoice(At(row, 6), entry, 4, 0, 0);
            ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
            EXPECT_EQ(Cell(10, row), c.raw[static_cast<std::size_t>(entry)]);
            EXPECT_EQ(Cell(6, row), c.shown[static_cast<std::size_t>(entry)]);
            EXPECT_EQ(result->write.value, c.raw[static_cast<std::size_t>(entry)]);
            EXPECT_EQ(result->write.registers, 1);
            EXPECT_FALSE(result->gain);
        }
    }
    // A value the reading shows as no entry (above the list's highest, 4) is refused and writes
    // nothing.
    data = {};
    const int row = AddRow({{3, "4"}, {6, "2"}}, texts);
    EXPECT_EQ(Status(CommitListChoice(At(row), 2, 4, 0, 0)), CommitStatus::Committed);
    const txt::Refusable<CommitResult> above = CommitListChoice(At(row), 3, 4, 0, 0);
    EXPECT_EQ(Reason(above), "No register of 1.1 reads as its entry \"Third\"");
    EXPECT_EQ(Cell(4, row), "Second");
    // Typed text that matches no entry commits nothing.
    EXPECT_EQ(Status(CommitListChoice(At(row), -1, 4, 0, 0)), CommitStatus::Ignored);
    EXPECT_EQ(Cell(4, row), "Second");
}

// A multi-element list of 3 elements shown as QRS with the raw text 1:2:3: (from the last register
// to the first), entry 0 chosen at position 2: the cells become QPS and 1:0:3:, and the drive gets
// the registers in their order.
TEST_F(ValueCommitTest, MultiElementChoiceReplacesOneElement) {
    const int row = AddRow({{3, "3"}, {6, "0"}, {25, "3"}}, "*English;Modes;P;Q;R;S");
    data.table.SetCell(4, row, "QRS");
    data.table.SetCell(8, row, "1:2:3:");
    const txt::Refusable<CommitResult> result = CommitListChoice(At(row), 0, 3, 2, 3);
    ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
    EXPECT_EQ(Cell(4, row), "QPS");
    EXPECT_EQ(Cell(8, row), "1:0:3:");
    EXPECT_EQ(result->write.registers, 3);
    EXPECT_EQ(result->write.value, "3;0;1;");
    for (int position : {0 - 1, 4})
        EXPECT_EQ(Status(CommitListChoice(At(row), 1, 3, position, 3)), kRefused);
    EXPECT_EQ(Cell(4, row), "QPS");
}

// The number beside a special value's list takes numbers: one whose register names a text of the
// row is refused, the text is chosen from the list.
TEST_F(ValueCommitTest, ASpecialValuesNumberThatReadsAsATextIsRefused) {
    const int row = AddRow({{3, "2"}, {15, "Y"}, {12, "1"}, {20, "N"}, {6, "-10"}, {7, "100"}},
                           "*English;Limit;Off;Auto;Max");
    ASSERT_EQ(Status(CommitNumberValue(At(row), "7", "-10", "100")), CommitStatus::Committed);
    EXPECT_EQ(Cell(4, row), "7");
    // -1 is the register 65535, the exponent word of -0,1: the text of field 3.
    EXPECT_EQ(Reason(CommitNumberValue(At(row), "-1", "-10", "100")),
              "The value -1 of 1.1 reads as its text \"Off\": choose the text from the list");
    EXPECT_EQ(Cell(4, row), "7");
    EXPECT_EQ(Cell(8, row), "7");
}

TEST_F(ValueCommitTest, PartValuesJoinTheirFields) {
    // The table shows the parts as the import shows their registers; the drive gets the
    // registers, as the format value stands where the wire reads it so.
    struct Case {
        std::map<int, std::string> fields;
        std::vector<std::string> parts;
        std::string text;
        std::string written;
        int registers;
    };
    const std::vector<Case> cases = {
        {{{8, "0:00:00"}, {20, "T"}, {25, "3"}}, {"1", "23", "45"}, "1:23:45", "1:23:45", 3},
        {{{8, "0.0.0.0"}, {24, "."}, {25, "4"}},
         {"192", "168", "0", "1"},
         "192.168.0.1",
         "192.168.0.1",
         4},
        {{{24, "."}, {25, "3"}}, {"192", "168", "0"}, "192.168.00", "192.168.00", 3},
        {{{24, "-"}, {25, "2"}}, {"12", "34"}, "12-34", "12;34;", 2},
        {{{24, " "}, {25, "2"}}, {"1340", "5"}, "1340 05", "1340 05", 2},
    };
    for (const Case& c : cases) {
        data = {};
        const int row = AddRow(c.fields);
        const txt::Refusable<CommitResult> result = CommitPartValue(At(row, 5), c.parts);
        ASSERT_EQ(Status(result), CommitStatus::Committed) << Reason(result);
        EXPECT_EQ(Cell(5, row), c.text);
        EXPECT_EQ(Cell(9, row), c.text);
        EXPECT_EQ(result->write.value, c.written);
        EXPECT_EQ(result->write.registers, c.registers);
        EXPECT_EQ(result->write.reference, 40101 + 250);
    }
    for (const char* bad : {"70000", "-1", "1,5", "x", ""}) {
        data = {};
        const int row = AddRow({{24, "."}, {25, "2"}});
        const txt::Refusable<CommitResult> result = CommitPartValue(At(row), {"1", bad});
        EXPECT_EQ(Status(result), kRefused) << bad;
        EXPECT_EQ(Cell(4, row), "5");
    }
}

}  // namespace
}  // namespace pultrix
