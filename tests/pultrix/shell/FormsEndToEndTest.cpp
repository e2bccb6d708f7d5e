// Each row form through the whole program against the simulated drive on "Com1", on the real
// clock: what a new table holds for its defaults, what a typed value writes, what the import
// shows and what the export writes back. The drive's description ("forms") has the high range
// (7.01 with default 40050, 7.02 with 30050), a reference in per cent (7.08, default 100,00 at
// gain 100 of the maximum 5000), an exponent-form number (7.18, default 12345, range to
// 99999999), a signed number whose default its register cannot hold (7.20, 600,00 at gain 100),
// two registers with a blank separator (7.31) and a write block of three registers whose middle
// one is a list without defaults for sets B to D (7.09, 7.26, 7.27). The soft starter's
// description ("forms-slq") has the high range on a signed row at gain 1 (7.04) and at gain 100
// (7.05).

#include <algorithm>

#include "DriveValuesFixture.h"

namespace {

constexpr int kSetIncrement = 250;

class FormsEndToEnd : public shelltest::DriveValuesFixture {
  protected:
    std::string DriveFolder() const override { return "forms"; }

    const pultrix::ParameterTable& Connected() { return program->Parameters.connected.table; }
    const pultrix::ParameterTable& FileTable() { return program->Parameters.file.table; }
    std::string Cell(const pultrix::ParameterTable& table, const std::string& menu, int column) {
        return table.Cell(column, table.FindMenuRow(menu));
    }

    // The connected unit's table of the drive, imported again.
    void Import() { Click(Par().PAR_BT_Import); }

    // A parameter file of this drive that holds no parameter lines: its table keeps the
    // defaults of the description.
    void OpenFileOfDefaults() {
        const std::string pad = ";;;;;;;;;";
        std::string text = "[DEVICE TYPE]" + pad + "\r\nQTR-0022" + pad + "\r\n" + pad +
                           "\r\n[DATA FILE]" + pad + "\r\n1;QTRV4.10.csv;" + pad + "\r\n" + pad +
                           "\r\n[SOFTWARE VERSION]" + pad + "\r\nV4.10" + pad + "\r\n" + pad +
                           "\r\n[PARAMETER SETS]" + pad + "\r\n[CUSTOMER DATA]" + pad + "\r\n";
        for (int i = 0; i < 10; ++i)
            text += "\r\n";
        text += "[PRINT SETS]" + pad + "\r\n4\r\n";
        WriteFile("defaults.dat", text);
        dialogs.AnswerFileDialog(Path("defaults.dat"));
        Click(Par().PAR_BT_Open);
        ASSERT_TRUE(Par().PAR_RB_File.Checked());
    }
};

// A high-range default is held as a typed value is: up to 32768 as it is, above that
// register / 100 + 32768; both tables show what the register reads back, and the export writes
// that register.
TEST_F(FormsEndToEnd, HighRangeDefaultsAreHeldAsTypedValuesAre) {
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(Cell(Connected(), "7.01", 4), "40000");
    EXPECT_EQ(Cell(Connected(), "7.01", 8), "33168");
    EXPECT_EQ(Cell(Connected(), "7.01", 3), "40000");
    EXPECT_EQ(Cell(Connected(), "7.02", 4), "30050");
    EXPECT_EQ(Cell(Connected(), "7.02", 8), "30050");
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(Holding(40701), 33168);
    EXPECT_EQ(Holding(40701 + 3 * kSetIncrement), 33168);
    EXPECT_EQ(Holding(40702), 30050);
    Import();
    EXPECT_EQ(Cell(Connected(), "7.01", 4), "40000");
    EXPECT_EQ(Cell(Connected(), "7.02", 7), "30050");

    OpenFileOfDefaults();
    EXPECT_EQ(Cell(FileTable(), "7.01", 4), "40000");
    EXPECT_EQ(Cell(FileTable(), "7.01", 8), "33168");
    EXPECT_EQ(Cell(FileTable(), "7.02", 4), "30050");
    EXPECT_EQ(Cell(FileTable(), "7.02", 8), "30050");
}

// Two registers shown with a blank between them: the import shows both, and an untouched import
// exported writes them back.
TEST_F(FormsEndToEnd, TwoRegistersWithABlankSeparatorAreReadAndWrittenWhole) {
    for (int set = 0; set < 4; ++set) {
        SetHolding(40731 + set * kSetIncrement, static_cast<std::uint16_t>(1340 + set));
        SetHolding(40732 + set * kSetIncrement, 5);
    }
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Cell(Connected(), "7.31", 4), "1340 05");
    EXPECT_EQ(Cell(Connected(), "7.31", 7), "1343 05");
    for (int set = 0; set < 4; ++set) {
        SetHolding(40731 + set * kSetIncrement, 0);
        SetHolding(40732 + set * kSetIncrement, 0);
    }
    Click(Par().PAR_BT_Export);
    EXPECT_TRUE(LogLines("Error write menu: ").empty()) << Sequencer().Log().Lines().back();
    for (int set = 0; set < 4; ++set) {
        EXPECT_EQ(Holding(40731 + set * kSetIncrement), 1340 + set);
        EXPECT_EQ(Holding(40732 + set * kSetIncrement), 5);
    }
}

// A reference in per cent: a default is the share of the maximum, not the default times the
// gain, and a typed value shows the whole percentage its register holds.
TEST_F(FormsEndToEnd, PercentagesAreSharesOfTheMaximumAndShowWhatTheRegisterHolds) {
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(Cell(Connected(), "7.08", 4), "100,00");
    EXPECT_EQ(Cell(Connected(), "7.08", 8), "5000");
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(Holding(40708), 5000);
    Import();
    EXPECT_EQ(Cell(Connected(), "7.08", 4), "100,00");

    Par().CBOLE.UserClick();
    Type(Par().PAR_SG2, "7.08", "50,37");
    EXPECT_EQ(Holding(40708), 2518);
    EXPECT_EQ(Cell(Connected(), "7.08", 4), "50,00");
    Type(Par().PAR_SG2, "7.08", "0,01");
    EXPECT_EQ(Holding(40708), 0);
    EXPECT_EQ(Cell(Connected(), "7.08", 4), "0,00");
    Import();
    EXPECT_EQ(Cell(Connected(), "7.08", 4), "0,00");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// An exponent-form number: every value of the row's range can be typed, and the table, the
// default and the import show the value the register holds.
TEST_F(FormsEndToEnd, ExponentFormShowsTheRoundedValueItsRegisterHolds) {
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(Cell(Connected(), "7.18", 3), "12400,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "12400,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 8), "36988");

    Par().CBOLE.UserClick();
    Type(Par().PAR_SG2, "7.18", "12345");
    EXPECT_EQ(Holding(40718), 36988);
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "12400,00");
    Type(Par().PAR_SG2, "7.18", "100000");
    EXPECT_EQ(Holding(40718), 0x8000 + 3 * 2048 + 100);
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "100000,00");
    Type(Par().PAR_SG2, "7.18", "99999999", 5);
    EXPECT_EQ(Holding(40718 + kSetIncrement), 0x8000 + 6 * 2048 + 100);
    EXPECT_EQ(Cell(Connected(), "7.18", 5), "100000000,00");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    Import();
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "100000,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 5), "100000000,00");
}

// A default the row's register cannot hold is named in the log when the table is built, and its
// values stay empty: the export names the row and writes nothing into its register.
TEST_F(FormsEndToEnd, ADefaultBeyondTheRegisterIsNamedNotWritten) {
    SetHolding(40720, 123);
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(LogLines("The default 600,00 of 7.20 does not fit its register, which holds "
                           "-327,67 to 327,68")
                  .size(),
              1u);
    EXPECT_EQ(Cell(Connected(), "7.20", 4), "");
    EXPECT_EQ(Cell(Connected(), "7.20", 8), "");
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(Holding(40720), 123);
    EXPECT_EQ(LogLines("Error write menu: 7.20").size(), 4u);
    // And 7.26's three sets without a value (below).
    EXPECT_EQ(LogLines("Export finished, 7 errors").size(), 1u);
}

// A list without defaults for sets B to D in the middle of a write block: the rest of the block
// is written in every set, and the log names the list's row.
TEST_F(FormsEndToEnd, AValueWithoutARegisterValueLeavesTheRestOfItsBlockWritten) {
    for (int set = 0; set < 4; ++set)
        for (int reference : {40740, 40741, 40742})
            SetHolding(reference + set * kSetIncrement, 99);
    ASSERT_TRUE(StartAndActivate(1));
    Click(Par().PAR_BT_Export);
    for (int set = 0; set < 4; ++set) {
        EXPECT_EQ(Holding(40740 + set * kSetIncrement), 5) << set;
        EXPECT_EQ(Holding(40742 + set * kSetIncrement), 7) << set;
    }
    EXPECT_EQ(Holding(40741), 1);
    const std::vector<std::string> named = LogLines("Error write menu: ");
    // 7.20's default (above) in all four sets, 7.26 in sets B to D.
    EXPECT_EQ(LogLines("Error write menu: 7.26").size(), 3u);
    EXPECT_EQ(LogLines("Error write menu: 7.09").size(), 0u);
    EXPECT_EQ(named.size(), 7u);
    for (const char set : {'B', 'C', 'D'})
        EXPECT_EQ(std::count_if(named.begin(), named.end(),
                                [&](const std::string& line) {
                                    return line.find("7.26") != std::string::npos &&
                                           line.find(std::string("Parameter set: ") + set) !=
                                               std::string::npos;
                                }),
                  1)
            << set;
}

class SoftStarterFormsEndToEnd : public FormsEndToEnd {
  protected:
    std::string DriveFolder() const override { return "forms-slq"; }
};

// The high range on a soft starter: a typed value is held where its read gives it back (1 to
// 32767 with the offset of 32768, 0 and 32768 as they are); a negative value, which no register
// reads as, is refused with the range the register holds.
TEST_F(SoftStarterFormsEndToEnd, TypedValuesAreTheInverseOfTheRead) {
    SetHolding(40704, 40000);
    SetHolding(40705, 40000);
    ASSERT_TRUE(StartAndActivate(1, true));
    Par().CBOLE.UserClick();
    Type(Par().PAR_SG2, "7.05", "0");
    EXPECT_EQ(Holding(40705), 0);
    EXPECT_EQ(Cell(Connected(), "7.05", 4), "0,00");
    Type(Par().PAR_SG2, "7.05", "12,34");
    EXPECT_EQ(Holding(40705), 1234 + 32768);
    Type(Par().PAR_SG2, "7.04", "-5");
    EXPECT_EQ(Holding(40704), 40000);
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{
                  "The value -5 of 7.04 does not fit its register, which holds 0 to 32768"});
    Type(Par().PAR_SG2, "7.04", "5");
    EXPECT_EQ(Holding(40704), 5 + 32768);
    EXPECT_TRUE(LogLines("Error write menu: ").empty());
    Import();
    EXPECT_EQ(Cell(Connected(), "7.04", 4), "5");
    EXPECT_EQ(Cell(Connected(), "7.05", 4), "12,34");
}

}  // namespace
