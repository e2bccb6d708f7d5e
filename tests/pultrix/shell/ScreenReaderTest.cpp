// Every window of Pultrix as a screen reader meets it, offscreen at the Expert level with what the
// demo drive shows: every accessible interface answers every query it offers, the focus moves
// into every field and the caret and value keys are pressed there while every accessibility
// event is read, and what is read follows the naming rules (no mnemonic '&', labels named by
// their own text, no input without a name, nothing reported as showing that lies out of sight).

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
};

TEST_F(ScreenReaderTest, EveryWindowAnswersEveryQueryAndReadsAsAUserReadsIt) {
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
        const char* what;
        ui::TForm* form;
        std::function<void()> arrange;  // brings the window into the state read
    };
    const std::vector<Window> windows = {
        {"main window", &p.FormMain, {}},
        {"setup", &p.FormSet, {}},
        {"setup, data file selection", &p.FormSet,
         clickEach([](pultrix::TFormSet::ChannelRow& row) -> ui::TButton& {
             return row.DataFileButton;
         })},
        {"parameters", &p.FormPar, {}},
        {"parameters, new file", &p.FormPar,
         [&] {
             dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
             p.FormPar.PAR_BT_New.Click();
         }},
        {"parameters, internal data", &p.FormPar,
         [&] {
             p.FormPar.BTNew_Cancel.Click();
             p.FormPar.PAR_BT_Adv.Click();
         }},
        {"oscilloscope", &p.FormOsc, {}},
        {"oscilloscope, file group open", &p.FormOsc, [&] { p.FormOsc.BTExpand.Click(); }},
        {"customer data", &p.FormData, {}},
        {"control panel", &p.FormPanel, {}},
        {"PEBB viewer", &p.FormPEB, {}},
        {"about box", &p.AboutBox, {}},
        {"user level", &p.FormPas, {}},
        {"test panel", &p.FormTest, {}},
    };
    for (const Window& window : windows) {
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
    EXPECT_TRUE(reported.empty());
}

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

}  // namespace
