// Korvane's demo as the README's demo run meets it: the simulated 207x drive as it starts (the
// drive scripts/demo-korvane serves) with the demo's description demo-korvane/Demo2075.cfg. The
// fault memory shows the drive's faults, the terminal's buttons get answers, and the parameter
// editor reads the drive's parameters and shows each entry at the address the configuration
// editor shows.
#include <filesystem>

#include "WindowFixture.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TFSpeicher.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "korvane/windows/TTerminal.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::TCfgEditorDialog;
using korvane::TFSpeicher;
using korvane::TParaEditorDialog;
using korvane::TTerminal;

class DemoDriveTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        std::filesystem::copy_file(SUITE_FIXTURES "/../../demo-korvane/Demo2075.cfg",
                                   Path("Demo2075.cfg"));
        Settings().CnfPath = Path("Demo2075.cfg");
    }
};

TEST_F(DemoDriveTest, ReadShowsTheFaultsOfTheDriveAndTheirTotal) {
    TFSpeicher window(nullptr, *language, Settings(), drive.get());
    window.Create();
    window.Command(TFSpeicher::kReadNow);
    const ui::TStrings& lines = window.ItemAs<ui::TListBox>(TFSpeicher::kList)->Items();
    const char* faults[] = {"Overcurrent", "Overvoltage", "Speed deviation", "No fault",
                            "Travel time exceeded"};
    ASSERT_EQ(lines.size(), std::size(faults));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(faults[i]), std::string::npos) << lines[i];
    EXPECT_EQ(window.ItemText(TFSpeicher::kCountEdit), "5");
}

TEST_F(DemoDriveTest, TheTerminalsCommandsAreAnswered) {
    TTerminal terminal(nullptr, *language, app->Settings(), drive.get(), nullptr);
    terminal.Create();
    const auto output = [&] { return terminal.ItemAs<ui::TMemo>(TTerminal::kOutput)->Text(); };
    const struct {
        int control;  // "Send e", "Send a", "Send v", the sign box
        const char* shown;
    } cases[] = {
        {TTerminal::kStop, "e\r\n>Regelung ein\r\n"},
        {TTerminal::kRun, "a\r\n>Regelung aus\r\n"},
        {TTerminal::kStart, "v\r\n>Sollwert 0\r\n"},
        {TTerminal::kSign, "o=-00000\r\n>Sollwert 0\r\n"},
    };
    terminal.SetChecked(TTerminal::kSign, true);
    for (const auto& c : cases) {
        terminal.Command(TTerminal::kClear);
        terminal.Command(c.control);
        loop.Advance(1000);
        EXPECT_EQ(output(), c.shown) << c.control;
    }
}

TEST_F(DemoDriveTest, TheParameterEditorShowsTheDrivesParametersWhereTheDescriptionPutsThem) {
    korvane::MdiWindowState state;
    state.DriveEditorOpen = 1;
    TParaEditorDialog editor(nullptr, *language, Settings(), &state, "", drive.get(),
                             korvane::FileOperations{});
    editor.Create();
    EXPECT_EQ(editor.Lines(), (std::vector<std::string>{
                                  "F0\tMotor current\t0\tA",
                                  "F1\tRated speed\t500\trpm",
                                  "F2\tSpeed limit\t50\t%",
                                  "F3\tAcceleration\t12\ts",
                                  "F4\tDeceleration\t100\tcm/s2",
                                  "F5\tCreep speed\t250\trpm",
                                  "F6\tSpeed offset\t-30\trpm",
                                  "T\tTime constant\t0\tms",
                                  "0E30\tCurrent word\t3120\t[]",
                                  "0E32\tTorque word\t-42\t[]",
                              }));

    // Both editors show an entry at the address the description gives it.
    TCfgEditorDialog cfg(nullptr, *language, Settings(), Path("Demo2075.cfg"));
    cfg.Create();
    for (std::size_t line = 0; line < editor.Lines().size(); ++line) {
        const std::string key = editor.Lines()[line].substr(0, editor.Lines()[line].find('\t'));
        editor.ShowEntry(static_cast<int>(line));
        cfg.ItemAs<ui::TComboBox>(TCfgEditorDialog::kKey)->UserSetText(key);
        cfg.SelectKeySection();
        EXPECT_EQ(editor.ItemText(TParaEditorDialog::kAddress),
                  cfg.ItemText(TCfgEditorDialog::kAddress))
            << key;
    }

    // A parameter written goes to the drive's parameter of that name alone.
    editor.ShowEntry(1);
    editor.ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->UserSetText("600");
    editor.CommitValue();
    editor.Command(TParaEditorDialog::kTransfer);
    EXPECT_EQ(simulated.Parameter("F1"), 600);
    EXPECT_EQ(simulated.Parameter("F2"), 50);
    EXPECT_EQ(simulated.WordWrites(), 0);
    EXPECT_TRUE(services.MessageTexts().empty());
}

}  // namespace
