// "Activate" of channel 1 through the real program objects against the simulated drive served
// on a pseudo-terminal that the port table maps to "Com1", on the real clock.

#include <algorithm>

#include "ActivatedDriveFixture.h"
#include "pultrix/shell/UserLevels.h"

namespace {

class ActivateEndToEnd : public shelltest::ActivatedDriveFixture {};

TEST_F(ActivateEndToEnd, TickingChannel1IdentifiesTheDrive) {
    ASSERT_TRUE(StartAndActivate(1));
    ASSERT_EQ(Row(1).Port.Items(), (std::vector<std::string>{"Com1", "Com2"}));
    const comm::Sequencer& sequencer = program->FormMain.Sequencer;
    EXPECT_EQ(sequencer.Units()[1].DeviceName, "QTR");
    EXPECT_EQ(Row(1).TypeText.Caption(), "QTR-0022");
    EXPECT_EQ(Row(1).VersionText.Caption(), "V4.10");
    EXPECT_EQ(program->FormPanel.Unit(1).Panel.Caption(), "1:QTR-0022");
    EXPECT_TRUE(program->FormPanel.Unit(1).Panel.Visible());
    EXPECT_TRUE(Row(1).Activate.Checked());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(program->FormMain.Port.IsOpen());
    EXPECT_EQ(Row(1).FileNameAuto.Caption(), Path("QTRV4.10.csv"));
    EXPECT_EQ(program->FormPar.PAR_ST_Conn.Caption(), "QTR-0022");
    EXPECT_EQ(program->FormPar.PAR_ST_SWC.Caption(), "V4.10");
}

TEST_F(ActivateEndToEnd, TickingChannel1WithImportShowsTheDrivesParameters) {
    ASSERT_TRUE(StartAndActivate(1, true));
    const comm::Sequencer& sequencer = program->FormMain.Sequencer;
    ASSERT_FALSE(sequencer.Log().Lines().empty());
    EXPECT_NE(sequencer.Log().Lines().back().find("Import finished, 0 errors"), std::string::npos);
    const ui::TStringGrid& grid = program->FormPar.PAR_SG2;
    std::uint16_t speed = 0;
    server->WithMap([&](drivesim::RegisterMap& map) {
        speed = map.Value(drivesim::Table::HoldingRegisters, 102);  // 40103, set A
    });
    int row = 1;
    while (row < grid.RowCount() && grid.Cell(0, row) != " 1.03")
        ++row;
    ASSERT_LT(row, grid.RowCount());
    EXPECT_EQ(grid.Cell(1, row), "Rated speed");
    EXPECT_EQ(grid.Cell(4, row), std::to_string(speed));

    // "Import" while "File" is checked shows the connected unit's table first.
    program->FormPar.PAR_RB_File.SetChecked(true);
    program->FormPar.PAR_BT_Import.UserClick();
    EXPECT_TRUE(program->FormPar.PAR_RB_Conn.Checked());
    EXPECT_TRUE(program->FormPar.PAR_SG2.Visible());
    // A second press while it runs is refused with a hint.
    program->FormPar.PAR_BT_Import.UserClick();
    EXPECT_EQ(program->FormPar.StaticText1.Caption(), "Transfer running");
    ASSERT_TRUE(realLoop.PumpUntil(
        [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 20'000));
    EXPECT_NE(sequencer.Log().Lines().back().find("Import finished, 0 errors"), std::string::npos);

    // "Export" writes the table back; the drive keeps what it holds.
    program->FormPar.PAR_BT_Export.UserClick();
    ASSERT_TRUE(realLoop.PumpUntil(
        [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 20'000));
    // The time of 1.04, two registers held as one number, is written as its two registers.
    const auto& lines = sequencer.Log().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Export finished, 0 errors") != std::string::npos;
    }));
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// An on-line edit in the parameter window: the drive's register is written and read back; a
// value the drive refuses gets its old text back and a line in the log.
TEST_F(ActivateEndToEnd, OnLineEditWritesTheDrivesRegister) {
    ASSERT_TRUE(StartAndActivate(1, true));
    pultrix::TFormPar& par = program->FormPar;
    const comm::Sequencer& sequencer = program->FormMain.Sequencer;
    auto holding = [&](std::uint16_t address) {
        std::uint16_t value = 0;
        server->WithMap([&](drivesim::RegisterMap& map) {
            value = map.Value(drivesim::Table::HoldingRegisters, address);
        });
        return value;
    };
    auto edit = [&](int row, int column, const std::string& text) {
        const ui::TRect cell = par.PAR_SG2.CellRect(column, row);
        par.PAR_SG2.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        ASSERT_TRUE(par.PAR_ED1.Visible());
        par.PAR_ED1.UserSetText(text);
        par.PAR_ED1.UserKeyDown(ui::keys::Return);
        ASSERT_TRUE(realLoop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 30'000));
    };
    const int row = program->Parameters.connected.table.FindMenuRow("1.01");
    ASSERT_GT(row, 0);
    par.CBOLE.UserClick();
    // 1.01, set B (register 40351): gain 10, one decimal.
    edit(row, 5, "12,3");
    EXPECT_EQ(holding(350), 123);
    EXPECT_EQ(par.PAR_SG2.Cell(5, row), "12,3");
    EXPECT_EQ(par.PAR_CGauge.Progress(), 0);

    server->WithMap([](drivesim::RegisterMap& map) {
        map.RefuseWrite(drivesim::Table::HoldingRegisters, 350);
    });
    program->FormSet.AdNumberAttempts.SetValue(2);
    edit(row, 5, "40");
    EXPECT_EQ(holding(350), 123);
    EXPECT_EQ(par.PAR_SG2.Cell(5, row), "12,3");
    EXPECT_EQ(par.PAR_SG2.Cell(9, row), "123");
    const auto& lines = sequencer.Log().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Error write menu: 1.01     Data: 400     Parameter set: B") !=
               std::string::npos;
    })) << lines.back();
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

TEST_F(ActivateEndToEnd, TickingChannel2ShowsTheDeviceFileItResolved) {
    std::filesystem::rename(Path("QTRV4.10.csv"), Path("QTRV4.08.csv"));
    ASSERT_TRUE(StartAndActivate(2));
    EXPECT_EQ(Row(2).VersionText.Caption(), "V4.10");
    EXPECT_EQ(Row(2).FileNameAuto.Caption(), Path("QTRV4.08.csv"));
    EXPECT_EQ(Row(2).TypeText.Caption(), "QTR-0022");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// The same drive with ten of fifteen power modules, connected at the Advanced level with the
// parameters imported: the modules the drive reports reach the PEBB viewer, the oscilloscope's
// "PEBB view" box, the recorder's read plan and the lines of a recording.
class PowerModulesEndToEnd : public ActivateEndToEnd {
  protected:
    std::string DriveFolder() const override { return "modules"; }
};

TEST_F(PowerModulesEndToEnd, ConnectedModulesAreShownPlannedAndRecorded) {
    // Module 3's heat sink temperature (module 1's register 30400, one step of 25 per module).
    server->WithMap([](drivesim::RegisterMap& map) {
        map.Set(drivesim::Table::InputRegisters, 30400 + 2 * 25 - 30001, 57);
    });
    ASSERT_TRUE(StartAndActivate(1, true, 1));
    pultrix::PultrixProgram& p = *program;
    EXPECT_NE(p.FormMain.Sequencer.Log().Lines().back().find("Import finished, 0 errors"),
              std::string::npos);

    Main().PEBBanalyzer1.UserClick();
    pultrix::TFormPEB& viewer = p.FormPEB;
    EXPECT_TRUE(viewer.Visible());
    EXPECT_EQ(viewer.Height(), 902);
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(viewer.Module(k).group.Visible(), k <= 10) << k;
        if (k <= 10) {
            EXPECT_EQ(viewer.Module(k).type.Caption(), "QTR-0022") << k;
            EXPECT_EQ(viewer.Module(k).build.Caption(), "V1.07 ") << k;
        }
    }
    EXPECT_TRUE(viewer.StringGrid1.Visible());
    EXPECT_TRUE(viewer.StringGrid2.Visible());
    EXPECT_EQ(viewer.StringGrid1.Cell(0, 1), "Heat sink temperature");
    EXPECT_FALSE(viewer.LabelNoModules.Visible());

    // The read plan holds the blocks of the ten modules only.
    const auto& plan = p.Records.blocks.Grid();
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(plan.Cell(pultrix::RecordBlockTable::kModuleAddressColumn, k),
                  k <= 10 ? std::to_string(30400 + 25 * (k - 1)) : "")
            << k;

    pultrix::TFormOsc& osc = p.FormOsc;
    ASSERT_TRUE(osc.CheckBoxPEBB.Visible());
    EXPECT_EQ(osc.BTStartRec.Height(), 17);
    EXPECT_EQ(osc.BTStopRec.Height(), 17);
    osc.CheckBoxPEBB.UserClick();
    osc.BTStartRec.UserClick();
    auto lines = [this] { return FileLines("inspelning.txt"); };
    // A sample is complete when its last module line is written.
    ASSERT_TRUE(realLoop.PumpUntil(
        [&] {
            const auto written = lines();
            return std::any_of(written.begin(), written.end(), [](const std::string& line) {
                return line.find(";PEBB10;") != std::string::npos;
            });
        },
        30'000));
    osc.BTStopRec.UserClick();
    ASSERT_TRUE(Idle());

    const std::vector<std::string> file = lines();
    ASSERT_GT(file.size(), 25u);
    // A module the drive does not have has neither a type nor a build text.
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(file[static_cast<std::size_t>(4 + k)],
                  "PEBB" + std::to_string(k) + (k <= 10 ? ";QTR-0022;V1.07 ;" : ";;;"));
    // Every sample: the unit line, then the lines of modules 1 to 10.
    std::vector<std::string> tags;
    for (std::size_t i = 24; i < file.size(); ++i) {
        const std::size_t first = file[i].find(';');
        tags.push_back(file[i].substr(first + 1, file[i].find(';', first + 1) - first - 1));
        // Its first register row, read from the module's own block.
        if (tags.back() == "PEBB3") {
            EXPECT_NE(file[i].find(";PEBB3;57;"), std::string::npos) << file[i];
        }
    }
    ASSERT_EQ(tags.size() % 11, 0u);
    for (std::size_t i = 0; i < tags.size(); ++i)
        EXPECT_EQ(tags[i], i % 11 == 0 ? "1" : "PEBB" + std::to_string(i % 11)) << i;
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

}  // namespace
