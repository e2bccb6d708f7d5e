// Every window of Pultrix as a screen reader meets it, offscreen at the Expert level with what the
// demo drive shows: every accessible interface answers every query it offers, the focus moves
// into every field and the caret and value keys are pressed there while every accessibility
// event is read, and what is read follows the naming rules (no mnemonic '&', labels named by
// their own text, no input without a name, nothing reported as showing that lies out of sight).

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "EveryWindow.h"
#include "ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using shelltest::DemoFile;

class ScreenReaderTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    // Pultrix started in a folder with the demo's files, its main window shown through
    // `binding`, with the demo drive's channels and every window open.
    pultrix::PultrixProgram& StartWithEveryWindow(qtp::QtBinding& binding) {
        WriteFile("general.csv", DemoFile("general.csv"));
        WriteFile("QTRV4.10.csv", DemoFile("QTRV4.10.csv"));
        auto& p = Start();
        EXPECT_TRUE(p.FormMain.StartedUp());
        binding.Attach(p.FormMain);
        p.FormMain.Show();
        shelltest::ShowDemoDrive(p);
        shelltest::OpenEveryWindow(p);
        return p;
    }
};

// Each window, with the states it is brought into after it, is read in a test of its own (every
// window read in one test is tens of thousands of queries), each in a Pultrix with every window
// open.
class EveryWindowScreenReaderTest : public ScreenReaderTest,
                                    public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryWindowScreenReaderTest, AnswersEveryQueryAndReadsAsAUserReadsIt) {
    WriteFile("general.csv", DemoFile("general.csv"));
    WriteFile("QTRV4.10.csv", DemoFile("QTRV4.10.csv"));
    auto& p = Start();
    ASSERT_TRUE(p.FormMain.StartedUp());
    qtp::QtBinding binding;
    for (ui::TForm* window :
         std::initializer_list<ui::TForm*>{&p.FormMain, &p.AboutBox, &p.FormPas, &p.FormTest})
        binding.Attach(*window);
    p.FormMain.Show();
    shelltest::ShowDemoDrive(p);
    shelltest::OpenEveryWindow(p);
    qtp::ProcessPendingEvents();

    const auto clickEach = [&](auto button) {
        return [&p, button] {
            for (int channel = 1; channel <= pultrix::TFormSet::kChannels; ++channel)
                button(p.FormSet.Channel(channel)).Click();
        };
    };
    struct Window {
        const char* part;  // the test that reads it
        const char* what;
        ui::TForm* form;
        std::function<void()> arrange;  // brings the window into the state read
    };
    const std::vector<Window> windows = {
        {"MainWindow", "main window", &p.FormMain, {}},
        {"Setup", "setup", &p.FormSet, {}},
        {"Setup", "setup, data file selection", &p.FormSet,
         clickEach([](pultrix::TFormSet::ChannelRow& row) -> ui::TButton& {
             return row.DataFileButton;
         })},
        {"Parameters", "parameters", &p.FormPar, {}},
        {"Parameters", "parameters, new file", &p.FormPar,
         [&] {
             dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
             p.FormPar.PAR_BT_New.Click();
         }},
        {"Parameters", "parameters, internal data", &p.FormPar,
         [&] {
             p.FormPar.BTNew_Cancel.Click();
             p.FormPar.PAR_BT_Adv.Click();
         }},
        {"Oscilloscope", "oscilloscope", &p.FormOsc, {}},
        {"Oscilloscope", "oscilloscope, file group open", &p.FormOsc,
         [&] { p.FormOsc.BTExpand.Click(); }},
        {"CustomerData", "customer data", &p.FormData, {}},
        {"ControlPanel", "control panel", &p.FormPanel, {}},
        {"PebbViewer", "PEBB viewer", &p.FormPEB, {}},
        {"AboutBox", "about box", &p.AboutBox, {}},
        {"UserLevel", "user level", &p.FormPas, {}},
        {"TestPanel", "test panel", &p.FormTest, {}},
    };
    int read = 0;
    for (const Window& window : windows) {
        if (window.part != GetParam())
            continue;
        ++read;
        SCOPED_TRACE(window.what);
        if (window.arrange)
            window.arrange();
        window.form->Show();
        qtp::ProcessPendingEvents();
        for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, *window.form))
            ADD_FAILURE() << fault;
        qttest::FollowTheCaretThroughEveryField(binding, *window.form);
        for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, *window.form))
            ADD_FAILURE() << "after the keys: " << fault;
    }
    EXPECT_GT(read, 0) << GetParam();
    EXPECT_TRUE(reported.empty());
}

INSTANTIATE_TEST_SUITE_P(EachWindow, EveryWindowScreenReaderTest,
                         ::testing::Values("MainWindow", "Setup", "Parameters", "Oscilloscope",
                                           "CustomerData", "ControlPanel", "PebbViewer", "AboutBox",
                                           "UserLevel", "TestPanel"),
                         [](const auto& info) { return info.param; });

// What the screen reader speaks for the setup window's channel rows and the test panel's fields:
// each field of a row with its channel (the column heading is the same for all four rows), a
// combo box with the value it shows, and a field with all of its text, also with all of it
// selected as Tab leaves it.
TEST_F(ScreenReaderTest, ChannelRowsAndTestPanelFieldsAreSpokenWithChannelAndValue) {
    WriteFile("general.csv", DemoFile("general.csv"));
    auto& p = Start();
    ASSERT_TRUE(p.FormMain.StartedUp());
    qtp::QtBinding binding;
    for (ui::TForm* window : std::initializer_list<ui::TForm*>{&p.FormSet, &p.FormTest}) {
        binding.Attach(*window);
        window->Show();
    }
    // A port typed into a row's field (no port was found to list here).
    for (int channel = 1; channel <= pultrix::TFormSet::kChannels; ++channel)
        p.FormSet.Channel(channel).Port.SetText("COM " + std::to_string(channel + 2));
    qtp::ProcessPendingEvents();
    for (int channel = 1; channel <= pultrix::TFormSet::kChannels; ++channel) {
        SCOPED_TRACE(channel);
        const auto& row = p.FormSet.Channel(channel);
        const std::string k = std::to_string(channel);
        EXPECT_EQ(qttest::Spoken(binding, row.UnitAddress),
                  "Unit channel " + k + " " + k + " spin button");
        EXPECT_EQ(qttest::Spoken(binding, row.Port),
                  "Port channel " + k + " combo box COM " + std::to_string(channel + 2));
        EXPECT_EQ(qttest::Spoken(binding, row.BaudRate),
                  "Baudrate channel " + k + " combo box 9600");
        EXPECT_EQ(qttest::Spoken(binding, row.LineFormat),
                  "Parity channel " + k + " combo box N,8,2");
        EXPECT_EQ(qttest::Spoken(binding, row.Activate),
                  "Activate channel " + k + " check box not checked");
    }
    pultrix::TFormTest& panel = p.FormTest;
    const std::vector<std::pair<const ui::TControl*, std::string>> panelFields = {
        {&panel.TestPort, "Port combo box Com99"},
        {&panel.TestBaudRate, "Baud rate combo box 9600"},
        {&panel.TestParity, "Line format combo box N,8,2"},
        {&panel.Row(pultrix::TFormTest::kRead04).Reference, "Register number [04] text 30001"},
        {&panel.Row(pultrix::TFormTest::kRead01).Count, "Number of coils [01] 1 spin button"},
    };
    for (const auto& [control, words] : panelFields)
        EXPECT_EQ(qttest::Spoken(binding, *control), words) << control->Name();
    // Tab from the field before it (its request button is disabled without a link).
    const qttest::WindowDriver user(binding);
    user.TakeKeyboard(panel);
    user.Focus(panel.Row(pultrix::TFormTest::kWrite15).Values);
    user.KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "Register number [04] text 30001 selected");
    EXPECT_TRUE(reported.empty());
}

// The grids of the parameter window, the oscilloscope and the PEBB viewer as a keyboard user
// meets them: the arrows move the selection and the reader speaks the cell they move to (a
// channel's name with whether its curve is drawn); Tab and Shift+Tab go on to the controls around
// the grid (no grid of these windows keeps Tab).
TEST_F(ScreenReaderTest, EveryGridSpeaksItsCellsAndLetsTabAndShiftTabGo) {
    qtp::QtBinding binding;
    auto& p = StartWithEveryWindow(binding);
    dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
    p.FormPar.PAR_BT_New.Click();
    bool sized = true;
    p.FormPar.SGNewSelectCell(0, 1, sized);  // the first drive size
    p.FormPar.BTNew_OK.Click();
    qtp::ProcessPendingEvents();
    const qttest::WindowDriver user(binding);
    struct Grid {
        const char* what;
        ui::TForm& form;
        ui::TStringGrid& grid;
    };
    const std::vector<Grid> grids = {
        {"parameters", p.FormPar, p.FormPar.PAR_SG4},
        {"oscilloscope", p.FormOsc, p.FormOsc.StringGrid1},
        {"PEBB viewer", p.FormPEB, p.FormPEB.Module(1).grid},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.what);
        ASSERT_TRUE(user.Shown(g.grid));
        EXPECT_FALSE(g.grid.Options() & ui::goTabs);
        user.TakeKeyboard(p.FormMain);
        user.Activate(g.form);
        user.Focus(g.grid);
        ASSERT_TRUE(user.HasFocus(g.grid));
        // Each move is spoken as the cell moved to, with its text.
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
            const int row = g.grid.Row();
            const int col = g.grid.Col();
            user.KeyToFocus(key);
            if (g.grid.Row() == row && g.grid.Col() == col)
                continue;  // a hidden column or the last row: no move
            ASSERT_TRUE(user.HasFocus(g.grid));
            const std::string spoken = qttest::SpokenWithTheFocus();
            const std::string text = g.grid.SpokenText(g.grid.Col(), g.grid.Row());
            EXPECT_EQ(spoken.substr(spoken.size() - std::min(spoken.size(), text.size())), text)
                << spoken;
        }
        user.KeyToFocus(Qt::Key_Tab);
        EXPECT_FALSE(user.HasFocus(g.grid)) << "Tab";
        user.KeyToFocus(Qt::Key_Backtab);
        EXPECT_TRUE(user.HasFocus(g.grid)) << "Shift+Tab back from the next control";
        user.KeyToFocus(Qt::Key_Backtab);
        EXPECT_FALSE(user.HasFocus(g.grid)) << "Shift+Tab";
    }
    EXPECT_TRUE(reported.empty());
}

// The setup rows' choices and buttons read with their channel, the control panel's reference
// fields with their unit, the customer data's second address line by the address's label, and
// Tab never stops on a window's frame.
TEST_F(ScreenReaderTest, RowsReadApartAndTabStopsOnNoFrame) {
    qtp::QtBinding binding;
    auto& p = StartWithEveryWindow(binding);
    p.FormSet.Channel(2).DataFileButton.Click();
    qtp::ProcessPendingEvents();
    for (int channel = 1; channel <= pultrix::TFormSet::kChannels; ++channel) {
        SCOPED_TRACE(channel);
        const auto& row = p.FormSet.Channel(channel);
        const std::string k = " channel " + std::to_string(channel);
        EXPECT_EQ(qttest::Spoken(binding, row.Serial),
                  "RS232/RS485" + k + " selected radio button");
        EXPECT_EQ(qttest::Spoken(binding, row.TcpIp), "TCP/IP" + k + " not selected radio button");
        EXPECT_EQ(qttest::Spoken(binding, row.DataFileButton),
                  "Data File Selection" + k + " push button");
        EXPECT_EQ(qttest::Spoken(binding, row.BTAdd), "Add" + k + " push button");
    }
    for (int unit = 1; unit <= 4; ++unit)
        EXPECT_EQ(qttest::Spoken(binding, p.FormPanel.Unit(unit).EditRef),
                  "Reference value " + std::to_string(unit) + " text 0");
    EXPECT_EQ(qttest::Spoken(binding, p.FormData.EditAddressCity), "Address text");
    const qttest::WindowDriver user(binding);
    for (ui::TForm* form :
         std::initializer_list<ui::TForm*>{&p.FormSet, &p.FormPanel, &p.FormData}) {
        SCOPED_TRACE(form->Caption());
        user.TakeKeyboard(p.FormMain);
        user.Activate(*form);
        for (int tab = 0; tab < 40; ++tab) {
            user.KeyToFocus(tab % 2 ? Qt::Key_Tab : Qt::Key_Backtab);
            const std::string spoken = qttest::SpokenWithTheFocus();
            EXPECT_EQ(spoken.find("frame"), std::string::npos) << tab;
            EXPECT_NE(spoken, form->Caption()) << tab;
        }
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
