// Korvane's windows as a screen reader meets them, offscreen: the frame with its tool bar and
// status bar, the parameter editor on the drive with an entry chosen, every dialog of both
// shipped languages and the motor data dialog on each of its pages. Every accessible interface
// answers every query it offers, the focus moves into every field while every accessibility event
// is read, and what is read follows the naming rules; the tool bar's picture buttons are buttons
// read by their tool tips, and the editor's value field by the label before it.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/MainFrame.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "korvane/windows/TTerminal.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabControls.h"
#include "tests/platform/qt/QtWidgetLook.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using korvane::TParaEditorDialog;

class KorvaneScreenReaderTest : public WindowTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void Pump() {
        qtp::ProcessPendingEvents();
        loop.ProcessMessages();
        qtp::ProcessPendingEvents();
    }
    // Reads the window, follows the caret through its fields and reads it again.
    void ExpectReadAsShown(const ui::TForm& window) {
        for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, window))
            ADD_FAILURE() << fault;
        qttest::FollowTheCaretThroughEveryField(binding, window);
        Pump();
        for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, window))
            ADD_FAILURE() << "after the keys: " << fault;
    }

    qtp::QtBinding binding;
};

TEST_F(KorvaneScreenReaderTest, TheToolBarsButtonsAreButtonsReadByTheirToolTips) {
    DropLanguage();  // the application loads its own
    korvane::CsApplication& app = *this->app;
    binding.Attach(app.Frame());
    ASSERT_EQ(app.BuildMainWindow(), std::nullopt);
    app.Frame().Show();
    Pump();
    int buttons = 0;
    for (const auto& gadget : app.Frame().ToolBar()->Gadgets()) {
        if (!gadget.button)
            continue;
        ++buttons;
        SCOPED_TRACE(gadget.command);
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(&qttest::Widget(binding, *gadget.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(),
                  app.Language()->Text(gadget.command, false));
        EXPECT_FALSE(button->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(buttons, 19);
    ExpectReadAsShown(app.Frame());
    app.TermInstance(0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(KorvaneScreenReaderTest, TheParameterEditorsValueFieldIsReadByItsLabel) {
    auto shown = MotorCurrentEditor(50);
    TParaEditorDialog& editor = *shown;
    binding.Attach(editor);
    editor.Show();
    Pump();
    // The user picks the entry in the list: its value comes up in the field.
    qttest::WindowDriver(binding).Click(*editor.Item(TParaEditorDialog::kList));
    Pump();
    ASSERT_TRUE(editor.Item(TParaEditorDialog::kValue)->Showing());
    EXPECT_EQ(qttest::AccessibleName(binding, *editor.Item(TParaEditorDialog::kValue)), "Value:");
    EXPECT_EQ(qttest::LabelledBy(binding, *editor.Item(TParaEditorDialog::kValue)),
              QStringList{"Value:"});
    ExpectReadAsShown(editor);
    EXPECT_TRUE(reported.empty());
}

// The terminal's fields are read by what they hold, never by the window's title: the set point
// and its slider by the label under the set point, the received text, the line to send and the
// slider's maximum by their names in the language.
TEST_F(KorvaneScreenReaderTest, TheTerminalsFieldsAreReadByWhatTheyHold) {
    using korvane::TTerminal;
    korvane::TTerminal terminal(nullptr, *language, app->Settings(), nullptr, nullptr);
    binding.Attach(terminal);
    terminal.Create();
    terminal.Show();
    Pump();
    const std::vector<std::pair<int, std::string>> spoken = {
        {TTerminal::kOutput, "Received text read only text"},
        {TTerminal::kInput, "Command line text"},
        {TTerminal::kMaxLabel, "Set point maximum text 1000"},
        {TTerminal::kSetpointLabel, "Set point text 0"},
        {TTerminal::kSlider, "Set point slider 0"},
    };
    for (const auto& [id, words] : spoken)
        EXPECT_EQ(qttest::Spoken(binding, *terminal.Item(id)), words) << id;
    // The slider reads and takes the set point, within 0 and the maximum.
    const ui::TControl& slider = *terminal.Item(TTerminal::kSlider);
    const std::vector<std::pair<double, std::string>> set = {
        {250, "250"},    {std::numeric_limits<double>::quiet_NaN(), "250"},
        {1e300, "1000"}, {-1e12, "0"},
        {999.6, "1000"},
    };
    for (const auto& [value, shown] : set) {
        ASSERT_TRUE(qttest::SetValueAsAnAssistiveTool(binding, slider, value));
        Pump();
        EXPECT_EQ(qttest::Spoken(binding, slider), "Set point slider " + shown) << value;
    }
    ExpectReadAsShown(terminal);
    EXPECT_TRUE(reported.empty());
}

// Every dialog of each shipped language file as its template lays it out: the names its controls
// are read by come from the template. (The motor data dialog shows one page of its template at a
// time: below.) A test for each language: each is some thousand queries.
class EveryDialogScreenReaderTest : public KorvaneScreenReaderTest,
                                    public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryDialogScreenReaderTest, ReadsAsAUserReadsIt) {
    const std::string file = GetParam() + ".lng";
    UseLanguage(ShippedLanguage(file));
    korvane::TSprache shown(nullptr, loop, services, Settings());
    ASSERT_NE(shown.Library(), nullptr);
    for (const auto& [id, layout] : shown.Library()->dialogs) {
        if (id == korvane::kAutoParDialog)
            continue;
        SCOPED_TRACE(file + ", dialog " + std::to_string(id));
        ui::TDialog dialog(nullptr, layout);
        binding.Attach(dialog);
        dialog.Create();
        Pump();
        ExpectReadAsShown(dialog);
        dialog.CloseWindow(2);
        Pump();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EveryDialogScreenReaderTest,
                         ::testing::Values("englisch", "deutsch"),
                         [](const auto& info) { return info.param; });

// The motor data dialog of a parameter file has three pages; each is read in a test of its own.
class MotorDataPageScreenReaderTest : public KorvaneScreenReaderTest,
                                      public ::testing::WithParamInterface<int> {};

TEST_P(MotorDataPageScreenReaderTest, ReadsAsAUserReadsIt) {
    ShareLanguage();
    Write("Korvane.dat", "[QLT2075]\r\nStroeme=4;9\r\n4=6.0;100\r\n9=12.0;140\r\n");
    korvane::TAutoParDialog dialog(nullptr, *language, Settings(), true, drive.get());
    binding.Attach(dialog);
    dialog.Create();
    Pump();
    const auto* tabs = dialog.ItemAs<ui::TTabControl>(korvane::TAutoParDialog::kTabs);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->Tabs().size(), 3U) << "every page has a test of its own";
    dialog.ShowTabPage(GetParam());
    Pump();
    ExpectReadAsShown(dialog);
    EXPECT_TRUE(reported.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, MotorDataPageScreenReaderTest, ::testing::Range(0, 3));

}  // namespace
