// Pultrix's windows as a user meets them, through the Qt binding offscreen: an interval typed into
// the test panel, the test panel in front of the main window with its fields named on the
// accessibility bus, the setup window's fields labelled by their headings and named by heading
// and channel, with "Activate" over the ticks, and the communication log and the frame fields
// beside the work windows instead of over them; "Clear" empties the log; "Set User Level" opened
// from the menu by its keys takes the keyboard, and so does a window the View menu brings back.

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/QtWidgetLook.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

class WindowsQtTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        ShellFixture::SetUp();
        WriteFile("general.csv", shelltest::ReadFixture("general.csv"));
        Start();
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(program->FormMain);
        program->FormMain.Show();
        qtp::ProcessPendingEvents();
    }
    void TearDown() override {
        binding.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<qtp::QtBinding> binding;
};

TEST_F(WindowsQtTest, TestPanelCorrectsTheIntervalWhenItsEntryIsComplete) {
    pultrix::TFormTest& panel = program->FormTest;
    program->Host.LinkOpened();
    panel.AutoSendChk.SetChecked(true);
    panel.Show();
    qtp::ProcessPendingEvents();
    const qttest::WindowDriver driver(*binding);
    driver.TakeKeyboard(panel);
    ASSERT_TRUE(qttest::Enabled(*binding, panel.AutoSendTime));

    struct Case {
        const char* typed;
        Qt::Key end;  // Enter, or Tab to leave the field
        int interval;
        bool red;
    };
    for (const Case& c :
         {Case{"20", Qt::Key_Return, 50, true}, Case{"250", Qt::Key_Tab, 250, false},
          Case{"30", Qt::Key_Tab, 50, true}, Case{"1000", Qt::Key_Return, 1000, false}}) {
        SCOPED_TRACE(c.typed);
        driver.Focus(panel.AutoSendTime);
        ASSERT_EQ(panel.ActiveControl(), &panel.AutoSendTime);
        driver.Retype(panel.AutoSendTime, c.typed);
        // Nothing is corrected while the entry is being typed.
        EXPECT_EQ(qttest::ShownText(*binding, panel.AutoSendTime), c.typed);
        EXPECT_EQ(panel.AutoSendTime.Value(), std::stoi(c.typed));
        driver.Key(panel.AutoSendTime, c.end);
        EXPECT_EQ(qttest::ShownText(*binding, panel.AutoSendTime), QString::number(c.interval));
        EXPECT_EQ(panel.AutoSendTime.Value(), c.interval);
        EXPECT_EQ(panel.AutoSendTimer.Interval(), static_cast<unsigned>(c.interval));
        EXPECT_EQ(panel.AutoSendTime.Color() == gfx::clRed, c.red);
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(WindowsQtTest, TestPanelStandsInFrontOfTheMainWindowWithItsLinkFields) {
    pultrix::TFormTest& panel = program->FormTest;
    panel.Show();
    qtp::ProcessPendingEvents();
    EXPECT_TRUE(qttest::WindowDriver(*binding).Shown(panel));
    EXPECT_TRUE(qttest::StandsOver(*binding, panel, program->FormMain));
    // It closes, but offers no minimise button: it belongs with the main window.
    const Qt::WindowFlags frame = binding->WidgetOf(panel)->windowFlags();
    EXPECT_TRUE(frame & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frame & Qt::WindowMinimizeButtonHint);

    // The link fields, named and labelled by their labels on the accessibility bus, open to
    // changes only while no link is open.
    const std::pair<const ui::TControl*, const char*> fields[] = {
        {&panel.TestPort, "Port"},
        {&panel.TestBaudRate, "Baud rate"},
        {&panel.TestParity, "Line format"},
        {&panel.TestUnitId, "Unit address"}};
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(qttest::AccessibleName(*binding, *field), name);
        EXPECT_EQ(qttest::LabelledBy(*binding, *field), QStringList{name});
        EXPECT_TRUE(qttest::Enabled(*binding, *field)) << name;
    }
    // The fields of the request rows have no labels; each is named by what it holds.
    using Request = pultrix::TFormTest::Request;
    const struct {
        Request request;
        const char* reference;
        const char* count;
        const char* values;
    } rows[] = {
        {Request::kRead01, "Coil number [01]", "Number of coils [01]", "Read values [01]"},
        {Request::kWrite05, "Coil number [05]", "Number of coils [05]", "Write value [05]"},
        {Request::kWrite15, "Coil number [15]", "Number of coils [15]", "Write values [15]"},
        {Request::kRead04, "Register number [04]", "Number of registers [04]", "Read values [04]"},
        {Request::kRead03, "Register number [03]", "Number of registers [03]", "Read values [03]"},
        {Request::kWrite06, "Register number [06]", "Number of registers [06]", "Write value [06]"},
        {Request::kWrite16, "Register number [16]", "Number of registers [16]",
         "Write values [16]"},
    };
    for (const auto& row : rows) {
        const pultrix::TFormTest::RequestRow& fieldsOf = panel.Row(row.request);
        EXPECT_EQ(qttest::AccessibleName(*binding, fieldsOf.Reference), row.reference);
        EXPECT_EQ(qttest::AccessibleName(*binding, fieldsOf.Count), row.count);
        EXPECT_EQ(qttest::AccessibleName(*binding, fieldsOf.Values), row.values);
    }
    program->Host.LinkOpened();
    qtp::ProcessPendingEvents();
    for (const auto& [field, name] : fields)
        EXPECT_FALSE(qttest::Enabled(*binding, *field)) << name;
}

TEST_F(WindowsQtTest, SetupFieldsAreNamedByHeadingAndChannelAndActivateStandsOverTheTicks) {
    pultrix::TFormSet& set = program->FormSet;
    set.SetWindowState(ui::TWindowState::Normal);
    set.Show();
    qtp::ProcessPendingEvents();
    // Left edge and end of a heading's text.
    const auto span = [this](const ui::TControl& heading) {
        const int left = qttest::Place(*binding, heading).left();
        return std::pair{left, left + qttest::TextWidth(*binding, heading)};
    };
    const auto [channelLeft, channelRight] = span(set.SET_L1.Label(0));
    const auto [activateLeft, activateRight] = span(set.SET_L1.Label(1));
    for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
        SCOPED_TRACE(k);
        const pultrix::TFormSet::ChannelRow& row = set.Channel(k);
        EXPECT_EQ(qttest::AccessibleName(*binding, row.Activate),
                  QString("Activate channel %1").arg(k));
        // Each field is named by its heading and channel and labelled by nothing on the
        // accessibility bus (a screen reader speaks a label in place of the name, and the
        // heading is the same for every row), so that the rows read apart; a list by its
        // heading and not by the entry it shows.
        const std::pair<const ui::TControl*, QString> fields[] = {{&row.UnitAddress, "Unit"},
                                                                  {&row.Port, "Port"},
                                                                  {&row.BaudRate, "Baudrate"},
                                                                  {&row.LineFormat, "Parity"}};
        for (const auto& [field, heading] : fields) {
            EXPECT_EQ(qttest::AccessibleName(*binding, *field),
                      QString("%1 channel %2").arg(heading).arg(k));
            EXPECT_EQ(qttest::LabelledBy(*binding, *field), QStringList{});
        }
        EXPECT_EQ(qttest::AccessibleName(*binding, row.IpAddress),
                  QString("IP address channel %1").arg(k));
        EXPECT_EQ(qttest::LabelledBy(*binding, row.IpAddress), QStringList{});
        // The list of device files chosen by hand, beside its choice "Manual".
        EXPECT_EQ(qttest::AccessibleName(*binding, row.FileNameMan),
                  QString("Manual channel %1").arg(k));

        // The box lies under "Activate", the channel number under "Channel", and the link
        // choices right of the box.
        const qttest::TickParts tick = qttest::PartsOfTick(*binding, row.Activate);
        EXPECT_GE(tick.box.center().x(), activateLeft);
        EXPECT_LT(tick.box.center().x(), activateRight);
        EXPECT_GE(tick.caption.center().x(), channelLeft);
        EXPECT_LT(tick.caption.center().x(), channelRight);
        EXPECT_GT(qttest::Place(*binding, row.Serial).left(), tick.box.right());
    }
}

TEST_F(WindowsQtTest, ThePasswordFieldShowsAStarForEveryTypedCharacter) {
    pultrix::TFormPas& dialog = program->FormPas;
    program->FormMain.MenuLevelSet.UserClick();
    qtp::ProcessPendingEvents();
    const qttest::WindowDriver driver(*binding);
    driver.TakeKeyboard(dialog);
    dialog.PAS_RG1.UserSelect(1);
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(qttest::Enabled(*binding, dialog.PAS_ED1));
    EXPECT_EQ(qttest::AccessibleName(*binding, dialog.PAS_ED1), "Enter password:");

    driver.Retype(dialog.PAS_ED1, "Pivlet");
    EXPECT_EQ(qttest::DisplayedText(*binding, dialog.PAS_ED1), "******");
    driver.Key(dialog.PAS_ED1, Qt::Key_Return);
    EXPECT_EQ(dialog.UserLevel, 1);
    EXPECT_FALSE(dialog.Visible());
}

// "Set User Level", opened from the menu by its keys, takes the keyboard on its first control
// (the level group at its choice) every time it opens, also after it was left from another
// control; Tab goes round its own controls (the password field is disabled at Standard).
TEST_F(WindowsQtTest, TheUserLevelDialogTakesTheFocusOnItsFirstControlEachTimeItOpens) {
    pultrix::TFormPas& dialog = program->FormPas;
    const qttest::WindowDriver user(*binding);
    const auto openByKeys = [&] {
        user.TakeKeyboard(program->FormMain);
        user.MenuByKeys(program->FormMain, Qt::Key_U, Qt::Key_S);
    };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        openByKeys();
        ASSERT_TRUE(dialog.Visible());
        EXPECT_TRUE(user.Active(dialog));
        EXPECT_EQ(qttest::SpokenWithTheFocus(), "Standard selected radio button");
        std::vector<std::string> spoken;
        for (int i = 0; i < 4; ++i) {
            user.KeyToFocus(Qt::Key_Tab);
            spoken.push_back(qttest::SpokenWithTheFocus());
        }
        EXPECT_EQ(spoken,
                  (std::vector<std::string>{"OK push button", "Cancel push button",
                                            "Standard selected radio button", "OK push button"}));
        // Left with Escape while "OK" has the focus.
        user.KeyToFocus(Qt::Key_Escape);
        EXPECT_FALSE(dialog.Visible());
    }
}

// A window the user brings back from its minimised state with the View menu takes the keyboard
// on one of its controls, as one the user opens: not its frame, which a screen reader would read
// as "Oscilloscope frame" with no control to work in.
TEST_F(WindowsQtTest, AWindowRestoredFromTheViewMenuTakesTheKeyboardOnItsFirstControl) {
    const qttest::WindowDriver user(*binding);
    for (ui::TForm* window :
         std::initializer_list<ui::TForm*>{&program->FormOsc, &program->FormPar}) {
        SCOPED_TRACE(window->Name());
        window->SetWindowState(ui::TWindowState::Minimized);
        qtp::ProcessPendingEvents();
        user.TakeKeyboard(program->FormMain);
        user.MenuItemByKeys(program->FormMain, Qt::Key_V,
                            window == &program->FormOsc ? "Oscilloscope" : "Parameters");
        EXPECT_EQ(window->WindowState(), ui::TWindowState::Normal);
        EXPECT_TRUE(user.FocusOnAControlOf(*window)) << qttest::SpokenWithTheFocus();
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(WindowsQtTest, LogShowsThreeLinesBesideClearAndFrameFieldsCoverNoWorkWindow) {
    pultrix::TFormMain& main = program->FormMain;
    for (int n = 1; n <= 5; ++n)
        main.Sequencer.AddLogLine("Line " + std::to_string(n));
    main.RefreshCommView();
    for (bool resized : {false, true}) {
        if (resized) {
            main.SetWindowState(ui::TWindowState::Normal);
            main.SetBounds(0, 0, 900, 700);
        }
        qtp::ProcessPendingEvents();
        SCOPED_TRACE(main.ClientWidth());
        const QRect log = qttest::Place(*binding, main.Main_LB_Status);
        const QRect clear = qttest::Place(*binding, main.Main_BT_Clear);
        EXPECT_GT(clear.left(), log.right());
        EXPECT_GE(qttest::RowsShown(*binding, main.Main_LB_Status), 3);
        EXPECT_EQ(log.bottom() + 1, main.ClientHeight());
    }

    // "Communication" shows the frame fields at the top; the work windows move below them.
    pultrix::TFormPar& par = program->FormPar;
    par.SetWindowState(ui::TWindowState::Normal);
    par.Show();
    par.PAR_BT_Com.Click();
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(qttest::WindowDriver(*binding).Shown(main.Main_ED_Transmit));
    const QRect transmit = qttest::Place(*binding, main.Main_ED_Transmit);
    EXPECT_LE(transmit.top(), 5);
    QRect area = qttest::MdiArea(*binding, par);
    ASSERT_TRUE(area.isValid());
    EXPECT_GT(area.top(), transmit.bottom());
    EXPECT_LE(area.bottom(), qttest::Place(*binding, main.Main_LB_Status).top());
    par.PAR_BT_Com.Click();
    qtp::ProcessPendingEvents();
    EXPECT_FALSE(qttest::WindowDriver(*binding).Shown(main.Main_ED_Transmit));
    area = qttest::MdiArea(*binding, par);
    EXPECT_EQ(area.top(), 0);
}

TEST_F(WindowsQtTest, ClearEmptiesTheShownLogAndLaterLinesAreNumberedAfresh) {
    pultrix::TFormMain& main = program->FormMain;
    const ui::TControl& log = main.Main_LB_Status;
    main.Sequencer.AddLogLine("Port open.");
    main.Sequencer.AddAndSelectLogLine("Import finished, 0 errors");
    main.RefreshCommView();
    qtp::ProcessPendingEvents();
    ASSERT_EQ(qttest::ListRows(*binding, log).size(), 2);
    EXPECT_EQ(qttest::ListCurrentRow(*binding, log), 1);

    qttest::WindowDriver(*binding).Click(main.Main_BT_Clear);
    qtp::ProcessPendingEvents();
    EXPECT_TRUE(qttest::ListRows(*binding, log).isEmpty());
    EXPECT_EQ(main.Sequencer.Log().SelectedLine(), -1);

    main.Sequencer.AddAndSelectLogLine("Export finished, 0 errors");
    main.RefreshCommView();
    qtp::ProcessPendingEvents();
    const QStringList rows = qttest::ListRows(*binding, log);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("0     ")) << rows[0].toStdString();
    EXPECT_EQ(qttest::ListCurrentRow(*binding, log), 0);
}

}  // namespace
