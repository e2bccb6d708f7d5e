// Values through the whole program against the simulated drive on "Com1", on the real clock: shown
// after the import, typed into the parameter window, written on line, saved to a parameter file,
// opened, exported and imported again. The drive's description has a value in the high range
// (5.10), a number in two registers with a gain (5.11), a chain of linked limits (5.12 limits
// 5.13 x 0,7, which limits 5.14 x 0,3), a signed number whose description allows more than a
// register holds (5.15) and an address of four registers joined by '.' (3.11).

#include <algorithm>
#include <map>

#include "DriveValuesFixture.h"

namespace {

class ValuesEndToEnd : public shelltest::DriveValuesFixture {
  protected:
    std::string DriveFolder() const override { return "values"; }

    // The registers these tests look at, in every set.
    std::map<int, std::uint16_t> Registers() {
        std::map<int, std::uint16_t> registers;
        for (int set = 0; set < 4; ++set)
            for (int reference :
                 {40510, 40512, 40513, 40514, 40515, 40520, 40521, 40530, 40531, 40532, 40533})
                registers[reference + 250 * set] = Holding(reference + 250 * set);
        return registers;
    }

    std::string Shown(const ui::TStringGrid& grid, const std::string& menu, int column = 4) {
        return grid.Cell(column, RowOf(menu));
    }
};

TEST_F(ValuesEndToEnd, TypedValuesReachTheDriveAndComeBackAsShown) {
    SetHolding(40520, 11);  // 5.11: 11 x 65536 + 1135
    SetHolding(40521, 1135);
    SetHolding(40515, 0);
    ASSERT_TRUE(StartAndActivate(1, true));
    ui::TStringGrid& grid = Par().PAR_SG2;
    EXPECT_EQ(Shown(grid, "5.11"), "722031");
    Par().CBOLE.UserClick();

    // The high range: registers above 32768 count (register - 32768) x 100.
    Type(grid, "5.10", "3276700");
    EXPECT_EQ(Holding(40510), 65535);
    EXPECT_EQ(Shown(grid, "5.10"), "3276700");
    Type(grid, "5.10", "681234", 5);
    EXPECT_EQ(Holding(40510 + 250), 6812 + 32768);
    EXPECT_EQ(Shown(grid, "5.10", 5), "681200");  // what the register holds
    // The two registers of the number typed, not the number times the gain.
    Type(grid, "5.11", "722032");
    EXPECT_EQ(Holding(40520), 11);
    EXPECT_EQ(Holding(40521), 1136);
    EXPECT_EQ(Shown(grid, "5.11"), "722032");
    // A signed register holds -32767 to 32768, whatever the description allows.
    Type(grid, "5.15", "65535");
    EXPECT_EQ(Holding(40515), 0);
    EXPECT_EQ(
        dialogs.MessageTexts(),
        std::vector<std::string>{
            "The value 65535 of 5.15 does not fit its register, which holds -32767 to 32768"});
    Type(grid, "5.15", "-32767");
    EXPECT_EQ(Holding(40515), 32769);
    EXPECT_EQ(LogLinesWith("Error write menu: "), 0u);

    // The import shows what the drive holds: what the table showed.
    const std::vector<std::string> shown = {Shown(grid, "5.10"), Shown(grid, "5.10", 5),
                                            Shown(grid, "5.11"), Shown(grid, "5.15")};
    for (const char* menu : {"5.10", "5.11", "5.15"})
        program->Parameters.connected.table.SetCell(4, RowOf(menu), "");
    Click(Par().PAR_BT_Import);
    EXPECT_EQ((std::vector<std::string>{Shown(grid, "5.10"), Shown(grid, "5.10", 5),
                                        Shown(grid, "5.11"), Shown(grid, "5.15")}),
              shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"3276700", "681200", "722032", "-32767"}));
}

TEST_F(ValuesEndToEnd, OnLineTheMembersOfAChainStayAsTheDriveHoldsThem) {
    for (int reference : {40512, 40513, 40514})
        SetHolding(reference, 10000);
    ASSERT_TRUE(StartAndActivate(1, true));
    ui::TStringGrid& grid = Par().PAR_SG2;
    Par().CBOLE.UserClick();
    Type(grid, "5.12", "100");
    EXPECT_EQ(Holding(40512), 1000);
    EXPECT_EQ(Holding(40513), 10000);
    EXPECT_EQ(Holding(40514), 10000);
    EXPECT_EQ(Shown(grid, "5.12"), "100,0");
    EXPECT_EQ(Shown(grid, "5.13"), "1000,0");
    EXPECT_EQ(Shown(grid, "5.14"), "1000,0");
    Click(Par().PAR_BT_Import);
    EXPECT_EQ(Shown(grid, "5.12"), "100,0");
    EXPECT_EQ(Shown(grid, "5.13"), "1000,0");
    EXPECT_EQ(Shown(grid, "5.14"), "1000,0");
}

TEST_F(ValuesEndToEnd, AnUntouchedImportIsExportedAsItWasRead) {
    const std::uint16_t address[] = {192, 168, 0, 1};
    for (int set = 0; set < 4; ++set)
        for (int i = 0; i < 4; ++i)
            SetHolding(40530 + 250 * set + i, static_cast<std::uint16_t>(address[i] + set));
    SetHolding(40510, 40000);  // the high range: (40000 - 32768) x 100
    ASSERT_TRUE(StartAndActivate(1, true));
    EXPECT_EQ(Shown(Par().PAR_SG2, "3.11"), "192.168.0.1");
    EXPECT_EQ(Shown(Par().PAR_SG2, "5.10"), "723200");
    const std::map<int, std::uint16_t> read = Registers();
    for (const auto& [reference, value] : read)
        SetHolding(reference, 0);

    Click(Par().PAR_BT_Export);
    EXPECT_EQ(LogLinesWith("Export finished, 0 errors"), 1u) << Sequencer().Log().Lines().back();
    EXPECT_EQ(LogLinesWith("Error write menu: "), 0u);
    EXPECT_EQ(Registers(), read);
}

TEST_F(ValuesEndToEnd, AParameterFileCarriesItsValuesToTheDrive) {
    SetHolding(40520, 11);
    SetHolding(40521, 1135);
    SetHolding(40510, 40000);
    ASSERT_TRUE(StartAndActivate(1, true));
    const std::map<int, std::uint16_t> read = Registers();

    // The connected unit saved, the file opened: it shows what the import showed.
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Click(Par().PAR_BT_Save);
    dialogs.AnswerFileDialog(Path("drive.dat"));
    Click(Par().PAR_BT_Open);
    ASSERT_TRUE(Par().PAR_RB_File.Checked());
    ui::TStringGrid& file = Par().PAR_SG4;
    for (const char* menu : {"5.10", "5.11", "5.12", "5.13", "5.14", "5.15", "3.11"})
        for (int column = 4; column < 12; ++column)
            EXPECT_EQ(file.Cell(column, RowOf(menu)), Shown(Par().PAR_SG2, menu, column))
                << menu << " " << column;

    // Lowering the head of the chain in the file lowers its members, each shown as its register
    // holds it; saved, opened again and exported, the drive gets those registers.
    Type(file, "5.12", "100");
    EXPECT_EQ(Shown(file, "5.13"), "70,0");
    EXPECT_EQ(Shown(file, "5.13", 8), "700");
    EXPECT_EQ(Shown(file, "5.14"), "21,0");
    EXPECT_EQ(Shown(file, "5.14", 8), "210");
    dialogs.AnswerFileDialog(Path("lowered.dat"));
    Click(Par().PAR_BT_Save);
    const auto lines = FileLines("lowered.dat");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.starts_with(" 5.13;Motor current limit;70,0;");
                           }),
              lines.end());
    dialogs.AnswerFileDialog(Path("lowered.dat"));
    Click(Par().PAR_BT_Open);
    for (const auto& [reference, value] : read)
        SetHolding(reference, 0);
    Click(Par().PAR_BT_Export);
    EXPECT_EQ(LogLinesWith("Export finished, 0 errors"), 1u) << Sequencer().Log().Lines().back();
    std::map<int, std::uint16_t> expected = read;
    expected[40512] = 1000;
    expected[40513] = 700;
    expected[40514] = 210;
    EXPECT_EQ(Registers(), expected);

    // Imported again, the drive's table shows what the file showed.
    Click(Par().PAR_BT_Import);
    for (const char* menu : {"5.10", "5.11", "5.12", "5.13", "5.14", "3.11"})
        EXPECT_EQ(Shown(Par().PAR_SG2, menu), Shown(file, menu)) << menu;
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

}  // namespace
