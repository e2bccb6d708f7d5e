// What the oscilloscope window and the PEBB viewer show, through the Qt binding offscreen, as a
// user meets it with a recording loaded from disk: the viewer's grids follow the readout of the
// stored curves and each recorded sample, a channel reset empties the channel grid also across a
// language switch, and a recording disables the scroll buttons.

#include "OscRecordingFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/QtWidgetLook.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using pultrix::kRecValue;

// Unit 1 and modules 1 to 3 recorded over `samples` samples; module k's first register holds
// 1000 x k + the sample's number.
std::string RecordingWithModules(int samples) {
    std::string text =
        "14.12.2026\r\n1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
    for (int k = 1; k <= 15; ++k)
        text += "PEBB" + std::to_string(k) + ";" + (k <= 3 ? "M" : "") + ";B;\r\n";
    text += "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";
    for (int s = 0; s < samples; ++s) {
        const std::string time = "12:00:" + std::to_string(s % 60);
        text += time + ";1;" + std::to_string(s) + ";1;2;3;4;5;\r\n";
        for (int k = 1; k <= 3; ++k)
            text +=
                time + ";PEBB" + std::to_string(k) + ";" + std::to_string(1000 * k + s) + ";7;\r\n";
    }
    return text;
}

class ShownValuesQtTest : public osctest::OscRecordingFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        OscRecordingFixture::SetUp();
        WriteFile("modules.peb", RecordingWithModules(400));
        Start();
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(program->FormMain);
        program->FormMain.Show();
        Osc().SetWindowState(ui::TWindowState::Normal);
        Osc().Show();
        qtp::ProcessPendingEvents();
        driver = std::make_unique<qttest::WindowDriver>(*binding);
    }
    void TearDown() override {
        driver.reset();
        binding.reset();
        OscRecordingFixture::TearDown();
    }

    // "Load..." clicked and the file chosen in the dialog.
    void LoadThroughTheWindow(const std::string& name) {
        dialogs.AnswerFileDialog(Path(name));
        driver->ClickMiddle(Osc().BTLoad);
    }
    // A click on the box of a tick.
    void ClickTick(const ui::TControl& tick) {
        const QPoint box = qttest::PartsOfTick(*binding, tick).box.center() -
                           qttest::Place(*binding, tick).topLeft();
        driver->Click(tick, box.x(), box.y());
    }
    pultrix::TFormPEB& Viewer() { return program->FormPEB; }
    // What the viewer shows as the value of module k's first register.
    std::string ShownModuleValue(int module) {
        return Viewer().Module(module).grid.Cells[kRecValue][1];
    }
    std::string ModuleValue(int module) {
        return program->Records.pebb.modules[static_cast<std::size_t>(module - 1)].rows.Cell(
            kRecValue, 1);
    }

    std::unique_ptr<qtp::QtBinding> binding;
    std::unique_ptr<qttest::WindowDriver> driver;
};

TEST_F(ShownValuesQtTest, PebbViewerShowsTheReadoutOfEveryRedraw) {
    LoadThroughTheWindow("modules.peb");
    Main().PEBBanalyzer1.Click();
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(Viewer().Module(3).group.Visible());
    const int first = std::stoi(ModuleValue(1)) - 1000;

    // The oscilloscope in front, the viewer behind it; each scroll moves another sample under
    // the cursor.
    driver->Activate(Osc());
    struct Step {
        const ui::TButton* button;
        int samples;
    };
    const Step steps[] = {{&Osc().BTMoveRight1, 1},
                          {&Osc().BTMoveRight2, 17},
                          {&Osc().BTMoveLeft1, 16},
                          {&Osc().BTMoveLeft3, -48}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button->Name());
        driver->ClickMiddle(*step.button);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(ModuleValue(k), std::to_string(1000 * k + first + step.samples));
            EXPECT_EQ(ShownModuleValue(k), ModuleValue(k)) << "module " << k;
        }
    }
    EXPECT_TRUE(reported.empty());
}

// The reply handling writes each sample's module values into the table; the viewer shows them
// with the sample.
TEST_F(ShownValuesQtTest, PebbViewerShowsEachRecordedSample) {
    LoadThroughTheWindow("modules.peb");
    auto& rows = program->Records.pebb.modules[1].rows;
    for (const char* value : {"17", "-3", "250,5"}) {
        rows.SetCell(pultrix::kRecOld, 1, rows.Cell(kRecValue, 1));
        rows.SetCell(kRecValue, 1, value);
        program->Host.PlotLiveTraces();
        EXPECT_EQ(ShownModuleValue(2), value);
    }
}

TEST_F(ShownValuesQtTest, ChannelGridShowsTheTableAfterAResetAndALanguageSwitch) {
    LoadThroughTheWindow("modules.peb");
    ui::TStringGrid& grid = Osc().StringGrid1;
    ASSERT_GT(Table(1).RowCount(), 3);
    ASSERT_EQ(grid.RowCount(), Table(1).RowCount());
    EXPECT_EQ(grid.Cells[pultrix::kRecDescription][1], "Output current");
    // The first channel drawn in red: its marker stands beside it.
    dialogs.AnswerColorDialog(gfx::clRed);
    const ui::TRect cell = grid.CellRect(pultrix::kRecDescription, 1);
    driver->Click(grid, cell.Left + 4, cell.Top + 4);
    ASSERT_EQ(Osc().MarkerBand.Picture().Pixel(14, 20), gfx::clRed);

    program->FormSet.SetWindowState(ui::TWindowState::Normal);
    program->FormSet.Show();
    qtp::ProcessPendingEvents();
    pultrix::TFormSet::ChannelRow& channel = Row(1);
    ClickTick(channel.Activate);
    ASSERT_TRUE(channel.Activate.Checked());
    ClickTick(channel.Activate);
    ASSERT_FALSE(channel.Activate.Checked());

    for (int language : {0, 2, 1}) {
        SCOPED_TRACE(language);
        if (language > 0)
            Main().LanguageItem(language).Click();
        qtp::ProcessPendingEvents();
        EXPECT_EQ(Table(1).RowCount(), 1);
        EXPECT_EQ(grid.RowCount(), Table(1).RowCount());
        // The marker is gone: the band shows its background there.
        EXPECT_EQ(Osc().MarkerBand.Picture().Pixel(14, 20),
                  Osc().MarkerBand.Picture().Pixel(2, 20));
    }
}

// "Load..." of a recording of several steps by keyboard: the progress bar and "Cancel" show, the
// keyboard is on "Cancel", and Space there gives the reading up; the shown recording stays and
// the keyboard goes back to "Load...".
TEST_F(ShownValuesQtTest, ALoadIsGivenUpByKeyboardAndTheShownRecordingStays) {
    LoadThroughTheWindow("modules.peb");
    WriteFile("large.peb", RecordingWithModules(100000));
    dialogs.AnswerFileDialog(Path("large.peb"));
    driver->TakeKeyboard(Osc());
    driver->Key(Osc().BTLoad, Qt::Key_Space);
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(Osc().Loading());
    EXPECT_TRUE(driver->Shown(Osc().LoadProgress));
    EXPECT_TRUE(driver->HasFocus(Osc().BTLoadCancel));
    const int first = Osc().LoadProgress.Progress();
    loop.Advance(1);
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(Osc().Loading());
    EXPECT_GT(Osc().LoadProgress.Progress(), first);
    driver->KeyToFocus(Qt::Key_Space);
    qtp::ProcessPendingEvents();
    EXPECT_FALSE(Osc().Loading());
    EXPECT_FALSE(driver->Shown(Osc().LoadProgress));
    EXPECT_TRUE(driver->HasFocus(Osc().BTLoad));
    loop.Advance(1000);
    EXPECT_EQ(Osc().Info.name, "modules.peb");
    EXPECT_EQ(Osc().Store.Source(0).size(), 400u);
}

TEST_F(ShownValuesQtTest, ARecordingDisablesTheScrollButtons) {
    LoadThroughTheWindow("modules.peb");
    const ui::TButton* scrolls[] = {&Osc().BTMoveLeft3,  &Osc().BTMoveLeft2,  &Osc().BTMoveLeft1,
                                    &Osc().BTMoveRight1, &Osc().BTMoveRight2, &Osc().BTMoveRight3,
                                    &Osc().BTUpdate};
    for (const ui::TButton* button : scrolls)
        ASSERT_TRUE(qttest::Enabled(*binding, *button)) << button->Name();

    // A unit identified on channel 2: "Start" records it.
    Identify(2);
    Osc().BTStartRec.SetEnabled(true);
    qtp::ProcessPendingEvents();
    driver->ClickMiddle(Osc().BTStartRec);
    ASSERT_TRUE(Osc().RecordingRunning());
    for (const ui::TButton* button : scrolls)
        EXPECT_FALSE(qttest::Enabled(*binding, *button)) << button->Name();
    // Zooming stays: it sets the live plot's step.
    EXPECT_TRUE(qttest::Enabled(*binding, Osc().BTZoomIn));

    program->FormMain.Sequencer.StopSendTimer();
    driver->ClickMiddle(Osc().BTStopRec);
    ASSERT_FALSE(Osc().RecordingRunning());
    for (const ui::TButton* button : scrolls)
        EXPECT_FALSE(qttest::Enabled(*binding, *button)) << button->Name();
    EXPECT_TRUE(reported.empty());
}

}  // namespace
