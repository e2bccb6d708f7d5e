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

}  // namespace
