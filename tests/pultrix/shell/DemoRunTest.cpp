// The demo as the README's demo run meets it: Pultrix started in a copy of demo/ with the drive
// that demo/ describes (and the registers of demo/drive.map) on "Com1", on the real clock, and
// "Activate" of channel 1 ticked. The drive's operating time is a time, every preset request of
// the test panel is answered, the modules beyond the drive's ten have no texts, "New" lists the
// sizes with their ratings, and the shipped parameter file and recording open as the demo drive's.
// The rated speed is a parameter of its own that the Advanced level shows, and the motor rated
// current of 0 that the README names is refused by the drive and taken back.

#include <algorithm>
#include <regex>

#include "DemoRunFixture.h"
#include "platform/gfx/RecordingPrinter.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Printers.h"

namespace {

using DemoRun = shelltest::DemoRunFixture;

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

// 1.03 "Rated speed", a factory parameter, shows at the Advanced level with the drive's value. Its
// register is its own: choosing "Com" as the control panel's start / stop source writes another.
TEST_F(DemoRun, TheRatedSpeedShowsAtTheAdvancedLevelWithARegisterOfItsOwn) {
    ASSERT_TRUE(StartAndActivate(1));
    const ui::TStringGrid& grid = program->FormPar.PAR_SG2;
    const int row = program->Parameters.connected.table.FindMenuRow("1.03");
    ASSERT_GT(row, 0);
    EXPECT_GT(grid.RowHeight(row), 0);
    EXPECT_EQ(grid.Cell(1, row), "Rated speed");
    EXPECT_EQ(grid.Cell(4, row), "1500");

    program->FormPanel.Unit(1).RGStStpsource.UserSelect(2);  // "Com"
    ASSERT_TRUE(Idle());
    // The start / stop source: its offset 2 and "Com" (2), in both registers the panel writes.
    EXPECT_EQ(Holding(40104 - 40001), 4);
    EXPECT_EQ(Holding(40105 - 40001), 4);
    EXPECT_EQ(Holding(40103 - 40001), 1500);
    program->FormPar.PAR_BT_Import.UserClick();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(grid.Cell(4, row), "1500");
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// An on-line edit of 1.01 in the parameter window: the motor rated current of 0 that the README
// names is refused by the drive, logged with "Error write menu: " and taken back; another value
// is written.
TEST_F(DemoRun, TheDriveRefusesARatedCurrentOfZero) {
    ASSERT_TRUE(StartAndActivate());
    pultrix::TFormPar& par = program->FormPar;
    const int row = program->Parameters.connected.table.FindMenuRow("1.01");
    ASSERT_GT(row, 0);
    const auto edit = [&](int column, const std::string& text) {
        const ui::TRect cell = par.PAR_SG2.CellRect(column, row);
        par.PAR_SG2.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        ASSERT_TRUE(par.PAR_ED1.Visible());
        par.PAR_ED1.UserSetText(text);
        par.PAR_ED1.UserKeyDown(ui::keys::Return);
        ASSERT_TRUE(Idle());
    };
    par.CBOLE.UserClick();
    for (const int set : {0, 3}) {
        SCOPED_TRACE(set);
        const std::string before = par.PAR_SG2.Cell(4 + set, row);
        const std::uint16_t address = static_cast<std::uint16_t>(40101 - 40001 + 250 * set);
        const std::uint16_t held = Holding(address);
        edit(4 + set, "0");
        EXPECT_EQ(par.PAR_SG2.Cell(4 + set, row), before);
        EXPECT_EQ(Holding(address), held);
        const std::string wanted = std::string("Error write menu: 1.01     Data: 0     ") +
                                   "Parameter set: " + static_cast<char>('A' + set);
        EXPECT_NE(LastLogLine().find(wanted), std::string::npos) << LastLogLine();

        edit(4 + set, "3,5");
        EXPECT_EQ(par.PAR_SG2.Cell(4 + set, row), "3,5");
        EXPECT_EQ(Holding(address), 35);
    }
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}

// The curve printout of the shipped recording: one page while only the three analog channels of
// the demo's settings are marked; a second page, with the trace, once "Trip code" is marked too.
TEST_F(DemoRun, TheRecordingsCurvesTakeASecondPageOnlyForAMarkedTripChannel) {
    ASSERT_TRUE(Start());
    pultrix::PultrixProgram& p = *program;
    p.FormOsc.Plot.ResetView = [](int) {};
    p.FormOsc.Plot.DrawCurvesFromLists = [] {};
    p.FormOsc.Plot.DrawOverview = [] {};
    dialogs.AnswerFileDialog(Path("demo-drive.rec"));
    p.FormOsc.BTLoad.UserClick();
    ASSERT_GT(p.FormOsc.Store.LoadedSampleCount(), 0);

    int pages = 0;
    struct CountedPrinter : gfx::RecordingPrinter {
        explicit CountedPrinter(int& pages) : RecordingPrinter(4961, 7016), pages(pages) {}
        ~CountedPrinter() override { pages = PageCount(); }
        int& pages;
    };
    struct OpenerReset {
        ~OpenerReset() { ui::SetPrinterOpener(nullptr); }
    } openerReset;
    ui::SetPrinterOpener([&](const rt::PrintSetup&) -> std::unique_ptr<gfx::TPrinter> {
        return std::make_unique<CountedPrinter>(pages);
    });
    const auto print = [&] {
        dialogs.AnswerPrintDialog(rt::PrintSetup{"PDF", Path("curves.pdf")});
        p.FormOsc.BTPrint.UserClick();
        return pages;
    };
    EXPECT_EQ(print(), 1);

    const pultrix::RecordValueTable& unit1 = p.Records.Values(1);
    int trip = 1;
    while (trip < unit1.RowCount() && unit1.Cell(pultrix::kRecDescription, trip) != "Trip code")
        ++trip;
    ASSERT_LT(trip, unit1.RowCount());
    ui::TStringGrid& grid = p.FormOsc.StringGrid1;
    const ui::TRect name = grid.CellRect(pultrix::kRecDescription, trip);
    dialogs.AnswerColorDialog(255);
    grid.UserMouseDown(ui::TMouseButton::Left, name.Left + 1, name.Top + 1);
    ASSERT_EQ(unit1.Cell(pultrix::kRecDraw, trip), "ON");
    EXPECT_EQ(print(), 2);
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : reported[0]);
}

}  // namespace
