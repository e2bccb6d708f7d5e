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
#include <array>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

    // A new parameter file of this drive ("New", its first size, "OK"): its table holds the
    // description's defaults.
    void NewFileOfDefaults() {
        dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
        Click(Par().PAR_BT_New);
        const ui::TRect size = Par().SGNew.CellRect(0, 1);
        Par().SGNew.UserMouseDown(ui::TMouseButton::Left, size.Left + 2, size.Top + 2);
        Click(Par().BTNew_OK);
        ASSERT_TRUE(Par().PAR_RB_File.Checked());
    }

    // A parameter file of this drive named `name` with `parameterLines`; the rows it has no line
    // for keep no value.
    void OpenFileWith(const std::string& name, const std::vector<std::string>& parameterLines) {
        const std::string pad = ";;;;;;;;;";
        std::string text = "[DEVICE TYPE]" + pad + "\r\nQTR-0022" + pad + "\r\n" + pad +
                           "\r\n[DATA FILE]" + pad + "\r\n1;QTRV4.10.csv;" + pad + "\r\n" + pad +
                           "\r\n[SOFTWARE VERSION]" + pad + "\r\nV4.10" + pad + "\r\n" + pad +
                           "\r\n[PARAMETER SETS]" + pad + "\r\n";
        for (const std::string& line : parameterLines)
            text += line + "\r\n";
        text += "[CUSTOMER DATA]" + pad + "\r\n";
        for (int i = 0; i < 10; ++i)
            text += "\r\n";
        text += "[PRINT SETS]" + pad + "\r\n4\r\n";
        WriteFile(name, text);
        dialogs.AnswerFileDialog(Path(name));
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

    NewFileOfDefaults();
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
// default and the import show the value the register holds: the word that shows the value where
// one does (the plain word of 12345, where the encoder rounds up to 12400), else the value on the
// step of the word's significant digits, inside the range (its maximum 99999999 on the step
// below, where the encoder's word shows 100000000).
TEST_F(FormsEndToEnd, ExponentFormShowsTheRoundedValueItsRegisterHolds) {
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(Cell(Connected(), "7.18", 3), "12345,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "12345,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 8), "12345");

    Par().CBOLE.UserClick();
    Type(Par().PAR_SG2, "7.18", "123456");
    EXPECT_EQ(Holding(40718), 0x8000 + 3 * 2048 + 124);
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "124000,00");
    Type(Par().PAR_SG2, "7.18", "100000");
    EXPECT_EQ(Holding(40718), 0x8000 + 3 * 2048 + 100);
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "100000,00");
    Type(Par().PAR_SG2, "7.18", "99999999", 5);
    EXPECT_EQ(Holding(40718 + kSetIncrement), 0x8000 + 5 * 2048 + 999);
    EXPECT_EQ(Cell(Connected(), "7.18", 5), "99900000,00");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    Import();
    EXPECT_EQ(Cell(Connected(), "7.18", 4), "100000,00");
    EXPECT_EQ(Cell(Connected(), "7.18", 5), "99900000,00");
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

// Values of several registers, description fields and a reference maximum of 4095, through the
// whole program against the simulated drive ("forms-multi"): every write the drive carries out is
// in its write log, so a refusal is seen to write 0 registers. 8.01 (U_Int, gain 100, 1 decimal),
// 8.03 (N, gain 10, no decimals), 8.05 (exponent words) and 8.08 (12 registers) are separated by
// ':'; 8.20 is hexadecimal over two registers, 8.30 a wide number with the high range mark, 8.41
// has the gain "1,0" and 8.44 the gain "0,5" in the read blocks 8.40-8.42 and 8.43-8.45, 8.50 a
// percentage of the maximum 4095, 8.60 a time in three registers. Every row has one value for all
// sets.
class SeveralRegistersEndToEnd : public FormsEndToEnd {
  protected:
    std::string DriveFolder() const override { return "forms-multi"; }

    void SetUp() override {
        FormsEndToEnd::SetUp();
        server->SetWriteLog([this](const std::string& line) {
            std::lock_guard lock(writesMutex);
            writes.push_back(line);
        });
    }

    // The write log's lines since the last call, as "holding <reference> <value>".
    std::vector<std::string> TakeWrites() {
        std::lock_guard lock(writesMutex);
        std::vector<std::string> taken;
        for (const std::string& line : writes)
            taken.push_back(HoldingWrite(line));
        writes.clear();
        return taken;
    }
    void SetRegisters(int reference, const std::vector<int>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            SetHolding(reference + static_cast<int>(i), static_cast<std::uint16_t>(values[i]));
    }

    std::array<ui::TEdit*, 4> PartFields() {
        return {&Par().PAR_EDTh, &Par().PAR_EDTm, &Par().PAR_EDTs, &Par().PAR_EDTt};
    }
    // A press on the value of `menu` in the connected unit's table: the texts of the part fields
    // the editor shows.
    std::vector<std::string> OpenParts(const std::string& menu) {
        const ui::TRect cell = Par().PAR_SG2.CellRect(4, RowOf(menu));
        Par().PAR_SG2.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        std::vector<std::string> texts;
        for (ui::TEdit* field : PartFields())
            if (field->Visible())
                texts.push_back(field->Text());
        return texts;
    }
    // `menu`'s part editor opened, `text` typed into part field `part` (0 to 3) as the editor
    // opened it, Enter there; then the sequencer's rest.
    void TypePart(const std::string& menu, int part, const std::string& text) {
        OpenParts(menu);
        ui::TEdit& field = *PartFields()[static_cast<std::size_t>(part)];
        ASSERT_TRUE(field.Visible()) << menu;
        field.UserSetText(text);
        field.UserKeyDown(ui::keys::Return);
        ASSERT_TRUE(Idle());
    }
    // The lines of an export's writes (both passes), sorted.
    std::vector<std::string> ExportedLines() {
        TakeWrites();
        Click(Par().PAR_BT_Export);
        std::vector<std::string> lines = TakeWrites();
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The lines of `lines` that write the registers from `first` to `last`.
    static std::vector<std::string> Between(const std::vector<std::string>& lines, int first,
                                            int last) {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            const int reference = std::stoi(line.substr(line.find(' ') + 1));
            if (reference >= first && reference <= last)
                found.push_back(line);
        }
        return found;
    }
    // The lines of the message of the open of `file` that name what was not taken.
    std::vector<std::string> NotTaken(const std::string& file) {
        std::vector<std::string> notTaken;
        const std::string heading = "These values of " + Path(file) + " were not taken:\n";
        for (const std::string& message : dialogs.MessageTexts())
            if (message.starts_with(heading))
                for (std::size_t at = heading.size(); at <= message.size();) {
                    const std::size_t end = std::min(message.find('\n', at), message.size());
                    notTaken.push_back(message.substr(at, end - at));
                    at = end + 1;
                }
        return notTaken;
    }
    // Each line twice, sorted: what both passes of an export write.
    static std::vector<std::string> BothPasses(std::vector<std::string> lines) {
        const std::size_t once = lines.size();
        for (std::size_t i = 0; i < once; ++i)
            lines.push_back(lines[i]);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::mutex writesMutex;
    std::vector<std::string> writes;
};

const std::vector<int> kTwelve = {1, 7, 1234, 40000, 65535, 0, 2, 3, 4, 5, 6, 12};

// An untouched import then export writes exactly the registers read, whatever the shown texts
// can give back; so does a parameter file saved from the import, opened and exported.
TEST_F(SeveralRegistersEndToEnd, AnUntouchedImportThenExportWritesTheRegistersRead) {
    SetRegisters(40801, {5, 7});
    SetRegisters(40803, {15, 7});
    SetRegisters(40805, {27242, 0, 0});
    SetRegisters(40808, kTwelve);
    SetRegisters(40820, {0xABCD, 0x0012});
    SetRegisters(40830, {1, 0});
    SetRegisters(40840, {11, 12, 13, 14, 15, 16});
    SetRegisters(40850, {2048});
    SetRegisters(40860, {1, 5, 30});
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Cell(Connected(), "8.01", 4), "0,0:0,0");
    EXPECT_EQ(Cell(Connected(), "8.03", 4), "1:07");
    EXPECT_EQ(Cell(Connected(), "8.20", 4), "ABCD12");
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "65536");
    EXPECT_EQ(Cell(Connected(), "8.50", 4), "50");
    EXPECT_EQ(Cell(Connected(), "8.60", 4), "1:05:30");
    TakeWrites();

    std::vector<std::string> expected;
    for (const auto& [reference, values] :
         std::vector<std::pair<int, std::vector<int>>>{{40801, {5, 7}},
                                                       {40803, {15, 7}},
                                                       {40805, {27242, 0, 0}},
                                                       {40808, kTwelve},
                                                       {40820, {0xABCD, 0x0012}},
                                                       {40830, {1, 0}},
                                                       {40840, {11, 12, 13}},
                                                       {40843, {14}},
                                                       {40845, {16}},
                                                       {40850, {2048}},
                                                       {40860, {1, 5, 30}}}) {
        const std::vector<std::string> lines = Registers(reference, values);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    std::sort(expected.begin(), expected.end());
    auto exportedLines = [&] {
        std::vector<std::string> lines = TakeWrites();
        // Both passes of the export write the same registers; the first pass's are compared.
        const std::size_t half = lines.size() / 2;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + half),
                  std::vector<std::string>(lines.begin() + half, lines.end()));
        lines.resize(half);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(exportedLines(), expected);
    // 8.44's gain "0,5" refuses its row alone (its register is not written).
    EXPECT_EQ(LogLines("Export finished, 1 errors").size(), 1u);

    dialogs.AnswerFileDialog(Path("drive.dat"));
    Click(Par().PAR_BT_Save);
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Click(Par().PAR_BT_Open);
    ASSERT_TRUE(Par().PAR_RB_File.Checked());
    EXPECT_EQ(Cell(FileTable(), "8.01", 4), "0,0:0,0");
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(exportedLines(), expected);
    EXPECT_EQ(LogLines("Export finished, 1 errors").size(), 2u);
}

// A part of a value of several registers edits its own register: a field left as the editor
// opened it writes its register unchanged, whatever the shown text runs together or cuts.
TEST_F(SeveralRegistersEndToEnd, EditingOnePartWritesThatRegisterAndKeepsTheOthers) {
    SetRegisters(40820, {0xABCD, 0x0012});
    SetRegisters(40801, {5, 7});
    ASSERT_TRUE(StartAndActivate(1, true));
    Par().CBOLE.UserClick();
    TakeWrites();

    TypePart("8.20", 1, "13");
    EXPECT_EQ(TakeWrites(), Registers(40820, {0xABCD, 0x13}));
    EXPECT_EQ(Cell(Connected(), "8.20", 4), "ABCD13");

    TypePart("8.01", 1, "1,0");
    EXPECT_EQ(TakeWrites(), Registers(40801, {5, 100}));
    EXPECT_EQ(Holding(40801), 5);
    EXPECT_TRUE(LogLines("Error write menu: ").empty());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// The hexadecimal part editor opens one field per register, as that register shows it, whatever
// the shown text runs together; a field typed alone writes its register and keeps the other.
TEST_F(SeveralRegistersEndToEnd, TheHexPartEditorOpensAFieldPerRegister) {
    SetRegisters(40820, {0xABCD, 0x0012});
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Cell(Connected(), "8.20", 4), "ABCD12");
    Par().CBOLE.UserClick();
    TakeWrites();
    EXPECT_EQ(OpenParts("8.20"), (std::vector<std::string>{"ABCD", "12"}));
    Par().PAR_EDTm.UserSetText("34");
    Par().PAR_EDTm.UserKeyDown(ui::keys::Return);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(TakeWrites(), Registers(40820, {0xABCD, 0x34}));
    EXPECT_EQ(Cell(Connected(), "8.20", 4), "ABCD34");
}

// A parameter file saved by an earlier version joined the register words of a row separated by
// ':' by ':' too ("5:7"), which reads today as typed parts as well: the text saved beside the
// value decides. The reading whose registers show it is exported; a value neither reading shows
// is not taken, is named when the file is opened and by the export, and writes 0 registers.
TEST_F(SeveralRegistersEndToEnd, ASavedValueIsReadTheWayItsSavedTextShows) {
    ASSERT_TRUE(StartAndActivate(1));
    struct SavedValues {
        std::string file;
        std::vector<std::string> lines;
        std::vector<std::string> written;   // of 8.01 and 8.03, once
        std::vector<std::string> notTaken;  // the open's message, after its first line
    };
    std::vector<std::string> asWords = Registers(40801, {5, 7});
    for (const std::string& line : Registers(40803, {15, 7}))
        asWords.push_back(line);
    std::vector<std::string> asParts = Registers(40801, {500, 700});
    for (const std::string& line : Registers(40803, {150, 7}))
        asParts.push_back(line);
    const std::vector<SavedValues> cases = {
        {"words.dat",
         {" 8.01;Speeds;0,0:0,0;;;;5:7;;;", " 8.03;Limits;1:07;;;;15:7;;;",
          // 12 registers were saved last first.
          " 8.08;Serial words;1:07:1234:40000:65535:00;;;;12:6:5:4:3:2:0:65535:40000:1234:7:1;;;"},
         asWords,
         {}},
        {"parts.dat",
         {" 8.01;Speeds;5,0:7,0;;;;5:7;;;", " 8.03;Limits;15:07;;;;15:7;;;"},
         asParts,
         {}},
        {"neither.dat",
         {" 8.01;Speeds;1,0:2,0;;;;5:7;;;", " 8.03;Limits;9:09;;;;15:7;;;"},
         {},
         {"The value \"5:7\" of 8.01 shows \"0,0:0,0\" as register words and \"5,0:7,0\" as "
          "parts, not its saved text \"1,0:2,0\" (parameter set A)",
          "The value \"15:7\" of 8.03 shows \"1:07\" as register words and \"15:07\" as parts, "
          "not its saved text \"9:09\" (parameter set A)"}},
    };
    for (const SavedValues& saved : cases) {
        dialogs.Clear();
        OpenFileWith(saved.file, saved.lines);
        EXPECT_EQ(NotTaken(saved.file), saved.notTaken) << saved.file;
        const std::vector<std::string> exported = ExportedLines();
        EXPECT_EQ(Between(exported, 40801, 40804), BothPasses(saved.written)) << saved.file;
        if (saved.file == "words.dat") {
            EXPECT_EQ(Between(exported, 40808, 40819), BothPasses(Registers(40808, kTwelve)));
        }
    }
    // The values not taken stay empty and are named by the export too.
    EXPECT_EQ(Cell(FileTable(), "8.01", 4), "");
    EXPECT_EQ(Cell(FileTable(), "8.01", 8), "");
    EXPECT_EQ(LogLines("Error write menu: 8.01").size(), 1u);
    EXPECT_EQ(LogLines("Error write menu: 8.03").size(), 1u);
}

// A value holding more registers than its row's given count is refused alone, naming the row: it
// writes none of its registers and the rows after it keep theirs. A time of more parts than its
// three registers is no time of the row.
TEST_F(SeveralRegistersEndToEnd, AValueOfMoreRegistersThanItsRowIsRefusedAlone) {
    ASSERT_TRUE(StartAndActivate(1));
    OpenFileWith("more.dat",
                 {" 8.40;Start delay;5:6;;;;5:6;;;", " 8.41;Stop delay;12;;;;12;;;",
                  " 8.42;Hold delay;13;;;;13;;;", " 8.60;Run time;1:02:03:04;;;;1:02:03:04;;;"});
    const std::vector<std::string> exported = ExportedLines();
    std::vector<std::string> kept = Registers(40841, {12, 13});
    EXPECT_EQ(Between(exported, 40840, 40842), BothPasses(kept));
    EXPECT_TRUE(Between(exported, 40860, 40862).empty());
    const std::vector<std::string> named = LogLines("Error write menu: 8.40");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find("The value \"5:6\" of 8.40 holds 2 registers, its row 1"),
              std::string::npos)
        << named[0];
    EXPECT_EQ(LogLines("Error write menu: 8.60").size(), 1u);
}

// An export with no description loaded (the device file refused at connect: a register count
// "x") says that nothing was written and why, and writes nothing.
TEST_F(SeveralRegistersEndToEnd, AnExportWithoutADescriptionSaysThatNothingWasWritten) {
    std::ifstream device(std::string(SUITE_FIXTURES) + "/forms-multi/QTRV4.10.csv",
                         std::ios::binary);
    std::stringstream text;
    text << device.rdbuf();
    WriteFile("QTRV4.10.csv", shelltest::Replace(text.str(), "N;:;2;Y", "N;:;x;Y"));
    ASSERT_TRUE(StartAndActivate(1));
    ASSERT_FALSE(dialogs.MessageTexts().empty());  // the refused description
    TakeWrites();
    Click(Par().PAR_BT_Export);
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(LogLines("Nothing was exported: no device description of the connected unit is "
                       "loaded")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("Export finished").empty());
}

// A wide number with the high range mark is its two registers' own 32-bit number, read and
// typed alike; one its registers cannot hold is refused with the reason, writing 0 registers.
TEST_F(SeveralRegistersEndToEnd, AWideNumberWithTheHighRangeIsReadAndTypedAlike) {
    SetRegisters(40830, {1, 0});
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "65536");
    Par().CBOLE.UserClick();
    TakeWrites();
    Type(Par().PAR_SG2, "8.30", "65537");
    EXPECT_EQ(TakeWrites(), Registers(40830, {1, 1}));
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "65537");
    Type(Par().PAR_SG2, "8.30", "65536");
    EXPECT_EQ(TakeWrites(), Registers(40830, {1, 0}));
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "65536");
    Type(Par().PAR_SG2, "8.30", "-1");
    EXPECT_EQ(TakeWrites(), Registers(40830, {65535, 65535}));
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    Import();
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "-1");
}

// 8.30's range reaches beyond what two registers hold: a value beyond them is refused with the
// reason, writing 0 registers.
TEST_F(SeveralRegistersEndToEnd, AWideValueBeyondItsRegistersIsRefusedWithTheReason) {
    ASSERT_TRUE(StartAndActivate(1));
    Par().CBOLE.UserClick();
    TakeWrites();
    Type(Par().PAR_SG2, "8.30", "2147483648");
    EXPECT_TRUE(TakeWrites().empty());  // 0 registers written
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"The value 2147483648 of 8.30 does not fit its registers, "
                                       "which hold -2147483648 to 2147483647"});
    EXPECT_EQ(Cell(Connected(), "8.30", 4), "0");
}

// A gain written "1,0" is 1 on import and export; the gain "0,5" refuses its row alone, named,
// on import and export, and the other rows of its read and write requests are read and written.
TEST_F(SeveralRegistersEndToEnd, AGainThatIsNoWholeNumberRefusesItsRowAlone) {
    SetRegisters(40840, {11, 12, 13, 14, 15, 16});
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Cell(Connected(), "8.41", 4), "12");
    EXPECT_EQ(Cell(Connected(), "8.43", 4), "14");
    EXPECT_EQ(Cell(Connected(), "8.44", 4), "");
    EXPECT_EQ(Cell(Connected(), "8.45", 4), "16");
    // Named when the table is built and by the import of its block.
    const std::vector<std::string> read = LogLines("Error read menu: 8.43");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(read[0].find("The gain \"0,5\" of 8.44 is no whole number"), std::string::npos);
    EXPECT_EQ(LogLines("Error read menu: ").size(), 1u);
    EXPECT_EQ(LogLines("Import finished, 1 errors").size(), 1u);

    SetRegisters(40840, {0, 0, 0, 0, 99, 0});
    TakeWrites();
    Click(Par().PAR_BT_Export);
    const std::vector<std::string> written = TakeWrites();
    for (const int reference : {40840, 40841, 40842, 40843, 40845})
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [&](const std::string& line) {
                                    return line.rfind("holding " + std::to_string(reference), 0) ==
                                           0;
                                }),
                  2)
            << reference;  // once in each pass
    EXPECT_EQ(Holding(40841), 12);
    EXPECT_EQ(Holding(40845), 16);
    EXPECT_EQ(Holding(40844), 99);
    const std::vector<std::string> written_refused = LogLines("Error write menu: 8.44");
    ASSERT_EQ(written_refused.size(), 1u);
    EXPECT_NE(written_refused[0].find("The gain \"0,5\" of 8.44 is no whole number"),
              std::string::npos);
    EXPECT_EQ(LogLines("Export finished, 1 errors").size(), 1u);
}

// A percentage of a maximum that is no multiple of 100: a typed whole percentage takes the
// smallest register that reads as it, so what is typed is what is shown and read back.
TEST_F(SeveralRegistersEndToEnd, ATypedPercentageIsWhatTheRegisterReadsBack) {
    ASSERT_TRUE(StartAndActivate(1));
    EXPECT_EQ(Cell(Connected(), "8.50", 4), "50");
    EXPECT_EQ(Cell(Connected(), "8.50", 8), "2048");
    Par().CBOLE.UserClick();
    TakeWrites();
    for (const auto& [typed, held] : std::vector<std::pair<std::string, int>>{
             {"1", 41}, {"49", 2007}, {"50", 2048}, {"99", 4055}, {"100", 4095}, {"0", 0}}) {
        Type(Par().PAR_SG2, "8.50", typed);
        EXPECT_EQ(TakeWrites(), Registers(40850, {held})) << typed;
        EXPECT_EQ(Cell(Connected(), "8.50", 4), typed);
    }
    Type(Par().PAR_SG2, "8.50", "50");
    Import();
    EXPECT_EQ(Cell(Connected(), "8.50", 4), "50");
}

// The same drive's description with texts shown in place of numbers ("forms-texts"): 8.60 a
// build text of two registers separated by ':', 8.61 a special value of two registers and 8.62 a
// number of one register, read in one block.
class ShownTextsEndToEnd : public SeveralRegistersEndToEnd {
  protected:
    std::string DriveFolder() const override { return "forms-texts"; }
};

// A text shown in place of a number of several registers stands for no registers, whatever
// numbers it holds ("1:23" and "1.23" of a build text), and a special value of several
// registers keeps its first register only: the export names each row with the reason, writes 0
// of their registers and writes the row beside them.
TEST_F(ShownTextsEndToEnd, TextsInPlaceOfSeveralRegistersAreNamedNotWritten) {
    ASSERT_TRUE(StartAndActivate(1));
    const std::vector<std::pair<std::vector<int>, std::string>> builds = {
        {{0x3A31, 0x3332}, "1:23"}, {{0x2E31, 0x3332}, "1.23"}};
    std::size_t exports = 0;
    for (const auto& [words, shown] : builds) {
        SetRegisters(40860, words);
        SetRegisters(40862, {5, 9});
        SetRegisters(40864, {42});
        Import();
        EXPECT_EQ(Cell(Connected(), "8.60", 4), shown);
        EXPECT_EQ(Cell(Connected(), "8.61", 4), "5");
        SetRegisters(40864, {0});
        EXPECT_EQ(ExportedLines(), BothPasses(Registers(40864, {42}))) << shown;
        ++exports;
        const std::vector<std::string> build = LogLines("Error write menu: 8.60");
        ASSERT_EQ(build.size(), exports);
        EXPECT_NE(build.back().find("The value \"" + shown +
                                    "\" of 8.60 is the text its 2 registers show, not their "
                                    "values"),
                  std::string::npos)
            << build.back();
        const std::vector<std::string> special = LogLines("Error write menu: 8.61");
        ASSERT_EQ(special.size(), exports);
        EXPECT_NE(special.back().find("The value \"5\" of 8.61 holds 1 of its 2 registers"),
                  std::string::npos)
            << special.back();
    }
    EXPECT_TRUE(LogLines("has no description or table row").empty());
}

// Parameter files written by hand and files this build saved, through "Open File" and the export
// against the simulated drive's write log ("forms-files", a soft starter): a block of twenty
// registers 9.01-9.20 written in one request; 8.01 two registers separated by ':' (U_Int, gain
// 100, 1 decimal); 8.04 six registers separated by ':' (S_Int, gain 1000, 3 decimals); 8.07 two
// registers separated by ':' with the high range on its first; 8.05 three exponent words
// separated by ':'; 8.21 three hexadecimal registers; the status and trip rows 8.50, 8.51 (one
// register) and 8.52, 8.54 (two registers), and the status sources 8.56. Every row has one value
// for all sets.
class HandWrittenFilesEndToEnd : public SeveralRegistersEndToEnd {
  protected:
    std::string DriveFolder() const override { return "forms-files"; }

    struct Row {
        std::string menu;
        std::string name;
        std::string shown;
        std::string format;
        int reference;
        std::vector<int> registers;
    };
    // The file's values as this program writes them, and the registers each is written as.
    static std::vector<Row> BaseRows() {
        std::vector<Row> rows;
        for (int n = 1; n <= 20; ++n) {
            const std::string value = std::to_string(100 + n);
            rows.push_back({(n < 10 ? "9.0" : "9.") + std::to_string(n),
                            "Value " + std::to_string(n),
                            value,
                            value,
                            40900 + n,
                            {100 + n}});
        }
        rows.push_back({"8.01", "Speeds", "1,0:2,0", "1,0:2,0", 40801, {100, 200}});
        rows.push_back({"8.04",
                        "Gains",
                        "0,572:0,948:0,953:0,507:227,000:200,000",
                        "572.948.953.507.227.200",
                        40810,
                        {572, 948, 953, 507, 227, 200}});
        rows.push_back({"8.07", "Soft start", "5:07", "32773.7", 40820, {32773, 7}});
        rows.push_back(
            {"8.05", "Pulse counts", "232:00:232", "232.59392.232", 40830, {232, 59392, 232}});
        rows.push_back({"8.21", "Serial code", "0A0B0C", "0A0B0C", 40840, {10, 11, 12}});
        return rows;
    }
    // The row's line, its menu written between `before` and `after`.
    static std::string LineOf(const Row& row, const std::string& before = " ",
                              const std::string& after = "") {
        return before + row.menu + after + ";" + row.name + ";" + row.shown + ";;;;" + row.format +
               ";;;";
    }
};

// Each variant of the file changes a few lines; every register of every row is checked in the
// export's write log: a value read by the one strict rule is written as its registers, one that
// rule refuses is named and writes none of its registers, and every other row, the rows of its
// own request among them, writes its own value.
TEST_F(HandWrittenFilesEndToEnd, EveryRowOfAHandWrittenFileWritesItsOwnValueOrIsNamed) {
    ASSERT_TRUE(StartAndActivate(1));
    struct Variant {
        std::string file;
        // menu -> the shown text and format value written in place of the program's.
        std::map<std::string, std::pair<std::string, std::string>> changed;
        std::vector<std::string> refused;   // the menus the export names, writing none of them
        std::vector<std::string> notTaken;  // the open's message, after its first line
        // What every menu is written between.
        std::string beforeMenu = " ";
        std::string afterMenu;
        std::vector<std::string> extraLines;
        std::vector<std::string> without;  // the menus the file has no line for
    };
    const std::string inOrder = "0,572:0,948:0,953:0,507:0,227:0,200";
    const std::vector<Variant> variants = {
        {"as-written.dat", {}, {}, {}},
        {"point.dat",
         {{"9.05", {"5,7", "5.7"}}, {"8.01", {"5,0:7,0", "5.7.9"}}, {"8.21", {"ABC", "abc"}}},
         {"9.05", "8.01", "8.21"},
         {}},
        {"blank.dat",
         {{"9.05", {"5 7", "5 7"}},
          {"8.01", {"6,4:3,4", "6.4:3.4"}},
          {"8.21", {"0A0B0C", "0a0b0c"}}},
         {"9.05", "8.01", "8.21"},
         {}},
        {"decimals.dat",
         {{"9.05", {"12,5", "12.5"}}, {"8.04", {inOrder, "0.572:0.948:0.953:0.507:0.227:0.200"}}},
         {"9.05", "8.04"},
         {}},
        {"separators.dat",
         {{"9.05", {"5", "5:"}}, {"9.20", {"120", " 120"}}},
         {"9.05", "9.20"},
         {}},
        {"six-in-order.dat",
         {{"8.04", {inOrder, "572:948:953:507:227:200"}}},
         {"8.04"},
         {"The value \"572:948:953:507:227:200\" of 8.04 shows "
          "\"0,200:0,227:0,507:0,953:948,000:572,000\" as register words last first and "
          "\"0,572:0,948:0,953:0,507:227,000:200,000\" as register words in order, not its saved "
          "text \"" +
          inOrder + "\" (parameter set A)"}},
        // Six register words written by hand first first, beside the text they show so.
        {"six-first-first.dat",
         {{"8.04", {"0,572:0,948:0,953:0,507:227,000:200,000", "572:948:953:507:227:200"}}},
         {},
         {}},
        {"bare-menus.dat",
         {},
         {},
         {"Line 36 (menu \"9.99\") finds no parameter of the description",
          "Line 37 (menu \"\") finds no parameter of the description"},
         "",
         "",
         {"9.99;Unknown;5;;;;5;;;", ";Nameless;5;;;;5;;;"}},
        {"blanks-around-menus.dat", {}, {}, {}, "  ", " "},
        {"menus-after-blanks.dat", {}, {}, {}, "", "  "},
        // A row the file gives no line: its registers keep what the drive holds, also in the
        // requests of the rows beside it.
        {"rows-left-out.dat",
         {},
         {"9.05", "9.20", "8.01", "8.21"},
         {},
         " ",
         "",
         {},
         {"9.05", "9.20", "8.01", "8.21"}},
    };
    for (const Variant& variant : variants) {
        std::vector<std::string> lines;
        std::vector<std::string> expected;
        for (Row row : BaseRows()) {
            const auto change = variant.changed.find(row.menu);
            if (change != variant.changed.end())
                std::tie(row.shown, row.format) = change->second;
            if (std::find(variant.without.begin(), variant.without.end(), row.menu) ==
                variant.without.end())
                lines.push_back(LineOf(row, variant.beforeMenu, variant.afterMenu));
            if (std::find(variant.refused.begin(), variant.refused.end(), row.menu) ==
                variant.refused.end())
                for (const std::string& write : Registers(row.reference, row.registers))
                    expected.push_back(write);
        }
        lines.insert(lines.end(), variant.extraLines.begin(), variant.extraLines.end());
        dialogs.Clear();
        OpenFileWith(variant.file, lines);
        EXPECT_EQ(NotTaken(variant.file), variant.notTaken) << variant.file;

        const std::size_t logged = Sequencer().Log().Lines().size();
        EXPECT_EQ(ExportedLines(), BothPasses(expected)) << variant.file;
        // The menus the export's log names, in the order it wrote.
        std::vector<std::string> named;
        const std::vector<std::string>& log = Sequencer().Log().Lines();
        const std::string errorLine = "Error write menu: ";
        for (std::size_t i = logged; i < log.size(); ++i)
            if (const std::size_t at = log[i].find(errorLine); at != std::string::npos) {
                const std::size_t menu = at + errorLine.size();
                named.push_back(log[i].substr(menu, log[i].find(' ', menu) - menu));
            }
        EXPECT_EQ(named, variant.refused) << variant.file;
    }
    // The values named by what they hold, not by their leading number; a row the file gives no
    // line holds none.
    EXPECT_EQ(LogLines("The value \"5.7\" of 9.05 holds 2 registers, its row 1").size(), 1u);
    EXPECT_EQ(LogLines("The value \"5.7.9\" of 8.01 holds 3 registers, its row 2").size(), 1u);
    const std::vector<std::string> leftOut = LogLines("Error write menu: 8.21");
    ASSERT_FALSE(leftOut.empty());
    EXPECT_NE(leftOut.back().find("the value holds no register value"), std::string::npos)
        << leftOut.back();
}

// A file this build saves of the imported values opens to the very registers and the very texts:
// values of several registers whose text also reads as other register words (8.07 on a soft
// starter, 8.05's exponent words), and status and trip texts of one and of two registers; its
// export writes what the connected unit's own export writes.
TEST_F(HandWrittenFilesEndToEnd, ASavedFileOpensToTheRegistersAndTextsItWasSavedWith) {
    SetRegisters(40820, {43690, 43690});
    SetRegisters(40830, {232, 59392, 232});
    // A trip word with the "S" mark and the count 2: no language is applied, so the trip texts
    // are empty and the marks make the text.
    const int trip = 0x4000 | 0x0800 | 1;
    SetRegisters(40850, {1, trip});
    SetRegisters(40852, {1, 0, trip, 0});
    ASSERT_TRUE(StartAndActivate(1, true));
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"8.07", "10922:43690"}, {"8.05", "232:00:232"},   {"8.50", "B/Rem/Rem/--"},
        {"8.51", "S  2"},        {"8.52", "B/Rem/Rem/--"}, {"8.54", "S  2"}};
    for (const auto& [menu, text] : texts)
        EXPECT_EQ(Cell(Connected(), menu, 4), text) << menu;
    const std::vector<std::string> connected = ExportedLines();
    EXPECT_EQ(Between(connected, 40820, 40821), BothPasses(Registers(40820, {43690, 43690})));
    EXPECT_EQ(Between(connected, 40830, 40832), BothPasses(Registers(40830, {232, 59392, 232})));

    dialogs.Clear();
    dialogs.AnswerFileDialog(Path("saved.dat"));
    Click(Par().PAR_BT_Save);
    dialogs.AnswerFileDialog(Path("saved.dat"));
    Click(Par().PAR_BT_Open);
    ASSERT_TRUE(Par().PAR_RB_File.Checked());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    for (const auto& [menu, text] : texts)
        EXPECT_EQ(Cell(FileTable(), menu, 4), text) << menu;
    EXPECT_EQ(ExportedLines(), connected);
    EXPECT_TRUE(LogLines("Error write menu: ").empty());
}

}  // namespace

namespace {

// A parameter file saved of the drive's values ("forms-shown": twelve one-register forms in four
// sets, values of several registers, lists and bits), then opened with the shown text of some
// values changed by hand and the format values kept.
class EditedShownTextsEndToEnd : public SeveralRegistersEndToEnd {
  protected:
    std::string DriveFolder() const override { return "forms-shown"; }

    // The lines of the file the import saves.
    std::vector<std::string> SavedLines() {
        dialogs.AnswerFileDialog(Path("saved.dat"));
        Click(Par().PAR_BT_Save);
        std::ifstream in(Path("saved.dat"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(text, line))
            lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        return lines;
    }
    // `lines` with the shown text of `menu`'s set `set` (0 to 3) replaced by `shown`.
    static void ChangeShown(std::vector<std::string>& lines, const std::string& menu, int set,
                            const std::string& shown) {
        for (std::string& line : lines) {
            if (!line.starts_with(" " + menu + ";"))
                continue;
            std::size_t at = 0;
            for (int field = 0; field < 2 + set; ++field)
                at = line.find(';', at) + 1;
            line.replace(at, line.find(';', at) - at, shown);
            return;
        }
        ADD_FAILURE() << menu << " has no line";
    }
    void Open(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        WriteFile(name, text);
        dialogs.Clear();
        dialogs.AnswerFileDialog(Path(name));
        Click(Par().PAR_BT_Open);
        ASSERT_TRUE(Par().PAR_RB_File.Checked());
    }
    // `lines` without those writing a register from `first` on, `count` of them.
    static std::vector<std::string> Without(std::vector<std::string> lines, int first, int count) {
        std::erase_if(lines, [&](const std::string& line) {
            const int reference = std::stoi(line.substr(line.find(' ') + 1));
            return reference >= first && reference < first + count;
        });
        return lines;
    }
};

// Each shown text changed alone, its format value kept: a number's text that reads to other
// registers is named by the open, its set's cells stay empty and the export writes none of its
// registers, while every other value of the file, the other sets of its row and the rows of its
// own request among them, writes its own registers. A text that reads as the same value, by one
// rule in every form (each part the same number however written, hexadecimal digits in either
// case, blanks around it), or within its form's rounding, a blank one, a list's and a bit
// display's show what the registers read and write them; a text read only by its leading number
// is refused. A special value (9.11: 1 in set A, a number; -1 in set B, its text "Max") is a
// number where its register shows one, and shows its register's text where that names one; on a
// shifted list (9.13) the first text that earlier builds showed and saved for a word whose low 12
// bits are 0 (4096, 28672, 12288 in sets A, C and D) opens to that register.
TEST_F(EditedShownTextsEndToEnd, AShownTextIsTheRegistersItsFormatValueHoldsOrIsRefused) {
    SetRegisters(40911 + kSetIncrement, {34815});
    SetRegisters(40913, {4096});
    SetRegisters(40913 + 2 * kSetIncrement, {28672});
    SetRegisters(40913 + 3 * kSetIncrement, {12288});
    ASSERT_TRUE(StartAndActivate(1, true));
    ASSERT_EQ(Cell(Connected(), "9.11", 5), "Max");
    ASSERT_EQ(Cell(Connected(), "9.13", 4), "4096");
    const std::vector<std::string> saved = SavedLines();
    const std::vector<std::string> connected = ExportedLines();
    ASSERT_FALSE(connected.empty());

    struct Edit {
        std::string menu;
        int set;
        std::string shown;
        // Refused: the registers' text named, and the registers the set writes; else the text
        // the table shows.
        std::string registersText;
        int reference = 0;
        int registers = 0;
    };
    const std::vector<Edit> refused = {
        {"9.01", 0, "105", "101", 40901, 1},
        {"9.02", 1, "10,5", "10,3", 41152, 1},
        {"9.03", 2, "-1,05", "1,05", 41403, 1},
        {"9.04", 3, "17", "10,7", 41654, 1},
        {"9.05", 0, "50,00", "100,00", 40905, 1},
        {"9.06", 0, "12346,00", "12345,00", 40906, 1},
        {"9.07", 0, "AC", "AB", 40907, 1},
        {"9.08", 0, "723300", "723200", 40908, 1},
        {"9.09", 2, "5", "538", 41409, 1},
        {"9.12", 0, "1121,00", "1120,00", 40912, 1},
        {"8.01", 0, "1,0:1,2", "1,0:1,1", 40801, 2},
        {"8.02", 0, "7340152", "7340151", 40803, 2},
        {"8.03", 0, "1234:05:43", "1234:05:42", 40805, 3},
        {"8.04", 0, "132.139.146.154", "132.139.146.153", 40808, 4},
        {"8.05", 0, "148:155:163", "148:155:162", 40812, 3},
        {"8.06", 0, "A0A7AF", "A0A7AE", 40815, 3},
        {"8.07", 0, "172 180", "172 179", 40818, 2},
        {"8.08", 0, "0,180:0,187:0,194:0,201:208,000:216,000",
         "0,180:0,187:0,194:0,201:208,000:215,000", 40820, 6},
        {"8.09", 0, "205:211:218:225:232:239", "204:211:218:225:232:239", 40826, 12},
        {"8.01", 0, "5", "1,0:1,1", 40801, 2},
        {"9.01", 0, "abc", "101", 40901, 1},
        {"9.11", 0, "5", "1", 40911, 1},
        {"9.11", 0, "Max", "1", 40911, 1},
        {"9.13", 0, "F4", "4096", 40913, 1},
        {"9.02", 0, "10,2.", "10,2", 40902, 1},
        {"8.06", 0, "+A0A7AE", "A0A7AE", 40815, 3},
    };
    for (const Edit& edit : refused) {
        std::vector<std::string> lines = saved;
        ChangeShown(lines, edit.menu, edit.set, edit.shown);
        const std::string name = "edited-" + edit.menu + "-" + std::to_string(edit.set) + ".dat";
        ASSERT_NO_FATAL_FAILURE(Open(name, lines));
        const std::string what = edit.menu + " set " + std::to_string(edit.set) + " " + edit.shown;
        // Named with the registers' text, or, for a ':' list on a row separated by ':', with
        // the readings it has.
        const std::string format = Cell(Connected(), edit.menu, 8 + edit.set);
        const std::vector<std::string> notTaken = NotTaken(name);
        ASSERT_EQ(notTaken.size(), 1u) << what;
        EXPECT_TRUE(notTaken[0].starts_with("The value \"" + format + "\" of " + edit.menu +
                                            " shows \"" + edit.registersText + "\""))
            << notTaken[0];
        EXPECT_TRUE(notTaken[0].ends_with("not its saved text \"" + edit.shown +
                                          "\" (parameter set " + static_cast<char>('A' + edit.set) +
                                          ")"))
            << notTaken[0];
        EXPECT_EQ(Cell(FileTable(), edit.menu, 4 + edit.set), "") << what;
        EXPECT_EQ(Cell(FileTable(), edit.menu, 8 + edit.set), "") << what;
        EXPECT_EQ(ExportedLines(), Without(connected, edit.reference, edit.registers)) << what;
    }

    const std::vector<Edit> taken = {
        {"9.02", 0, "10,20", "10,2"},
        {"9.02", 1, "10,34", "10,3"},
        {"9.05", 1, "100", "100,00"},
        {"9.06", 0, "12345", "12345,00"},
        {"9.07", 0, "ab", "AB"},
        {"9.09", 0, "", "536"},
        {"8.01", 0, "1:1,1", "1,0:1,1"},
        {"8.03", 0, "1234:5:42 ", "1234:05:42"},
        {"9.01", 0, " +101 ", "101"},
        {"8.06", 0, "a0a7ae", "A0A7AE"},
        {"8.08", 0, " 0,18:0,187:0,194:0,201:208:215 ", "0,180:0,187:0,194:0,201:208,000:215,000"},
        {"8.09", 0, "204:211:218:225:232:239 ", "204:211:218:225:232:239"},
        {"9.13", 0, "F3", "4096"},
        {"9.13", 2, "F3", "28672"},
        {"9.13", 3, "F3", "12288"},
        {"8.10", 0, "AAA", "DCB"},
        {"9.10", 2, "Off", "On"},
        {"8.12", 0, "HHHHHHH-------------", "LLL-----------------"},
        {"9.11", 1, "Off", "Max"},
        {"9.11", 2, "1,0", "1"},
        {"9.11", 3, "", "1"},
    };
    std::vector<std::string> lines = saved;
    for (const Edit& edit : taken)
        ChangeShown(lines, edit.menu, edit.set, edit.shown);
    ASSERT_NO_FATAL_FAILURE(Open("within.dat", lines));
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{});
    for (const Edit& edit : taken)
        EXPECT_EQ(Cell(FileTable(), edit.menu, 4 + edit.set), edit.registersText)
            << edit.menu << " " << edit.shown;
    EXPECT_EQ(ExportedLines(), connected);

    // The file saved of that table, and one saved of a new table's defaults, open as they were
    // saved.
    const std::vector<std::string> resaved = SavedLines();
    ASSERT_NO_FATAL_FAILURE(Open("resaved.dat", resaved));
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_EQ(SavedLines(), resaved);
    NewFileOfDefaults();
    const std::vector<std::string> defaults = SavedLines();
    ASSERT_NO_FATAL_FAILURE(Open("defaults-saved.dat", defaults));
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{});
    const std::vector<std::string> defaultsAgain = SavedLines();
    ASSERT_EQ(defaultsAgain.size(), defaults.size());
    for (std::size_t i = 0; i < defaults.size(); ++i)
        EXPECT_EQ(defaultsAgain[i], defaults[i]);
}

}  // namespace
