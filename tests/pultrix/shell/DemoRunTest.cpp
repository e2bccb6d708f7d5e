// The demo as the README's demo run meets it: Pultrix started in a copy of demo/ with the drive
// that demo/ describes (and the registers of demo/drive.map) on "Com1", on the real clock, and
// "Activate" of channel 1 ticked. The drive's operating time is a time, every preset request of
// the test panel is answered, the modules beyond the drive's ten have no texts, "New" lists the
// sizes with their ratings, and the shipped parameter file and recording open as the demo drive's.

#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "DriveOnCom1Fixture.h"
#include "platform/text/NumberText.h"
#include "tools/drivesim/DescribedDrive.h"

namespace {

const std::filesystem::path kDemo = SUITE_FIXTURES "/../../demo";

drivesim::RegisterMap DemoDriveMap() {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;  // scripts/demo's --device-code
    const std::string described = drivesim::DescribeDrive(
        (kDemo / "general.csv").string(), (kDemo / "QTRV4.10.csv").string(), identity, map);
    const std::string mapped = map.Load((kDemo / "drive.map").string());
    if (!described.empty() || !mapped.empty())
        throw std::runtime_error(described + mapped);
    return map;
}

class DemoRun : public shelltest::DriveOnCom1Fixture {
  protected:
    void SetUp() override {
        DriveOnCom1Fixture::SetUp();
        for (const auto& file : std::filesystem::directory_iterator(kDemo))
            std::filesystem::copy_file(file.path(), Path(file.path().filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);
        Serve(DemoDriveMap());
    }

    // Starts Pultrix as "scripts/demo --test-panel" does and ticks "Activate" of channel 1; true
    // when the connect and the import came to rest.
    bool StartAndActivate() {
        if (!StartProgram())
            return false;
        program->FormMain.Show();
        program->FormTest.Show();
        Row(1).Activate.UserClick();
        return Idle();
    }
    std::string LastLogLine() const { return program->FormMain.Sequencer.Log().Lines().back(); }
};

TEST_F(DemoRun, TheConnectedDriveShowsATimeAnsweredPresetsAndTenModules) {
    ASSERT_TRUE(StartAndActivate());
    pultrix::PultrixProgram& p = *program;
    EXPECT_EQ(Row(1).TypeText.Caption(), "QTR-0022");
    EXPECT_NE(LastLogLine().find("Import finished, 0 errors"), std::string::npos) << LastLogLine();

    // 1.04, the operating time, in every set: hours, then minutes and seconds below 60.
    const pultrix::ParameterTable& table = p.Parameters.connected.table;
    const int timeRow = table.FindMenuRow("1.04");
    ASSERT_GT(timeRow, 0);
    const std::regex time("[0-9]+:[0-5][0-9]:[0-5][0-9]");
    for (int set = 0; set < 4; ++set)
        EXPECT_TRUE(std::regex_match(table.Cell(4 + set, timeRow), time))
            << table.Cell(4 + set, timeRow);

    // The drive has ten modules; the others have neither a type nor a build text.
    for (int k = 1; k <= 15; ++k) {
        const pultrix::PebbModule& module = p.Records.pebb.modules[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(module.present, k <= 10) << k;
        EXPECT_EQ(module.typeText, k <= 10 ? "QTR-0022" : "") << k;
        EXPECT_EQ(module.buildText, k <= 10 ? "V1.07 " : "") << k;
    }

    // Every request of the test panel with its preset reference and count.
    using pultrix::TFormTest;
    TFormTest& panel = p.FormTest;
    for (const auto request :
         {TFormTest::kWrite05, TFormTest::kWrite15, TFormTest::kWrite06, TFormTest::kWrite16})
        panel.Row(request).Values.SetText("1");
    for (int request = 0; request < TFormTest::kRequests; ++request) {
        TFormTest::RequestRow& row = panel.Row(static_cast<TFormTest::Request>(request));
        ASSERT_TRUE(row.Button.Enabled()) << request;
        row.Button.UserClick();
        for (int shown = 0; shown < TFormTest::kRequests; ++shown) {
            const std::string text =
                panel.Row(static_cast<TFormTest::Request>(shown)).Values.Text();
            EXPECT_TRUE(text != "Command Failed!" && text != "Time Out")
                << "request " << request << ", field " << shown << ": " << text;
        }
    }
    EXPECT_EQ(panel.Row(TFormTest::kRead04).Values.Text(), "0x0011");  // the device code
    EXPECT_EQ(panel.Row(TFormTest::kRead03).Values.Text(), "0x0001");  // as 06, 16 and 23 wrote
    server->WithMap([](drivesim::RegisterMap& map) {
        EXPECT_EQ(map.Value(drivesim::Table::Coils, 0), 1);  // as 05 and 15 wrote
        EXPECT_EQ(map.Value(drivesim::Table::HoldingRegisters, 0), 1);
    });
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

TEST_F(DemoRun, NewListsTheSizesAndTheShippedFilesAreTheDemoDrives) {
    ASSERT_TRUE(StartAndActivate());
    pultrix::PultrixProgram& p = *program;
    pultrix::TFormPar& par = p.FormPar;

    // "New" on the demo's device file: every size with its current and power.
    dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
    par.PAR_BT_New.UserClick();
    ASSERT_TRUE(par.Panel_Type.Visible());
    ASSERT_EQ(par.SGNew.RowCount(), 3);
    for (int row = 1; row < par.SGNew.RowCount(); ++row)
        for (int column : {1, 2}) {
            const std::string rating = par.SGNew.Cells[column][row].Str();
            EXPECT_GT(txt::TryStrToFloat(rating).value_or(0), 0) << rating;
        }
    par.BTNew_Cancel.UserClick();

    // "Open File": the shipped parameter file holds what the demo drive holds.
    dialogs.AnswerFileDialog(Path("demo-drive.dat"));
    par.PAR_BT_Open.UserClick();
    EXPECT_EQ(p.Parameters.fileIdentity.deviceType, "QTR-0022");
    const pultrix::ParameterTable& connected = p.Parameters.connected.table;
    const pultrix::ParameterTable& file = p.Parameters.file.table;
    ASSERT_EQ(file.RowCount(), connected.RowCount());
    for (int row = 1; row < file.RowCount(); ++row) {
        ASSERT_EQ(file.Cell(0, row), connected.Cell(0, row)) << row;
        for (int column = 4; column < 12; ++column)
            EXPECT_EQ(file.Cell(column, row), connected.Cell(column, row))
                << file.Cell(0, row) << ", column " << column;
    }

    // "Load...": the shipped recording of the demo drive, every one of its samples drawn (the
    // drawing itself is the plot's, which needs a screen).
    int viewSamples = -1;
    p.FormOsc.Plot.ResetView = [&](int samples) { viewSamples = samples; };
    p.FormOsc.Plot.DrawCurvesFromLists = [] {};
    p.FormOsc.Plot.DrawOverview = [] {};
    dialogs.AnswerFileDialog(Path("demo-drive.rec"));
    p.FormOsc.BTLoad.UserClick();
    const pultrix::RecordingInfo& info = p.FormOsc.Info;
    EXPECT_EQ(info.types[0], "QTR-0022");
    EXPECT_EQ(info.versions[0], "V4.10");
    const std::vector<std::string> lines = FileLines("demo-drive.rec");
    const auto comment = std::find(lines.begin(), lines.end(), "[COMMENT]");
    ASSERT_GT(comment - lines.begin(), 9);
    EXPECT_EQ(p.FormOsc.Store.LoadedSampleCount(), comment - lines.begin() - 9);
    EXPECT_GT(viewSamples, 0);
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : reported[0]);
}

}  // namespace
