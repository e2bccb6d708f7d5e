// Korvane's demo as the README's demo run meets it: the simulated 207x drive as it starts (the
// drive scripts/demo-korvane serves) with the demo's files from demo-korvane/ (its data file,
// description demo-korvane/Demo2075.cfg and motor command file). The fault memory shows the
// drive's faults, the terminal's buttons get answers, the parameter editor reads the drive's
// parameters and shows each entry at the address the configuration editor shows, and the
// automatic parameterisation writes the motor model computed from the drive's ratings.
#include <filesystem>

#include "DriveChoice.h"
#include "ShownForms.h"
#include "WindowFixture.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TFSpeicher.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "korvane/windows/TTerminal.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/TemplateMenu.h"

namespace {

using korvane::TAutoParDialog;
using korvane::TCfgEditorDialog;
using korvane::TFSpeicher;
using korvane::TParaEditorDialog;
using korvane::TTerminal;

class DemoDriveTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        std::filesystem::copy_file(Demo("Demo2075.cfg"), Path("Demo2075.cfg"));
        Settings().Profile.CnfPath.Set(Path("Demo2075.cfg"));
    }
    static std::string Demo(const std::string& name) {
        return SUITE_FIXTURES "/../../demo-korvane/" + name;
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
                                  "F0\tMotor current\t0.000\tA",
                                  "F1\tRated speed\t500\trpm",
                                  "F2\tTop speed\t50\trpm",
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

// The motor data of a lift motor entered as the technician enters them, on the demo drive of
// rated-current code 3 (25 A, current scale 5), whose words give the current scale 5 (0x60),
// 1000 (0x7A) and the encoder reference 65536 (long word 0x66): 11 A, 400 V, 50 Hz, 1440 1/min
// (4 poles), 5.5 kW, cos phi 0.82, 1024 encoder lines; the application page keeps its defaults
// (250 ms ramps, bus address 0, dialog mode 3, digital reference, no external reference point).
// With s = sin phi = 0.5724, t = sin(s) / cos phi = 0.6605, x = (400 - 20) * 1440 / 400 = 1368
// and the encoder ratio 30559 / 8743 (r = 3.4953):
//   F0 = 50 * 11 * 5 * s / 25 = 62 (6.200 A in the description's 0.1 A), T = 5.5 * 20 / t + 60
//   = 226, F1 = x, F2 = x + 50, F5 = x / 2, F9 = F2 * r / 8 = 619, F23 = 1024 * 64 * 256 /
//   65536 = 256, F24 = 1 (1024 * 64 is the reference), Y0 = Y1 = 12.8 * r * x / 250 = 244,
//   F4 = Y1 - 16, F3 = F4 / 20 + 20, K = F7 = 40 * 5.5 + 200, I = 8 / 5.5 + 8, F6 = 2 * I,
//   0xE66: 1024 * 25 / 1024 = 25, then 1000 * 11 / 25 = 440.
TEST_F(DemoDriveTest, AutomaticParameterisationWritesTheMotorModelIntoTheDrive) {
    // The demo's data file and motor command file where scripts/demo-korvane puts them.
    std::filesystem::copy_file(Demo("Korvane.dat"), Settings().Profile.DataFilePath.Value(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(Path("Daten"));
    std::filesystem::copy_file(Demo("ASYNEU.KOM"), Path("Daten/ASYNEU.KOM"));
    ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
    language = app->Language();
    MakeDrive();
    auto commands = std::make_unique<korvane::ApplicationCommands>(
        *app, korvane::FileOperations::Default(*app));
    // What the start dialog leaves for the demo drive on COM 1 with the demo's description.
    ChooseDrive(Settings().Session, 1, 2075);
    Settings().Profile.SystemDir.Set(Path("Daten"));
    ASSERT_EQ(
        korvane::ApplyFilePolicy(Settings(), nullptr, Settings().Profile.CnfPath.Value(), false),
        1);
    app->SetDrive(std::move(drive));

    ShownForms shown;
    loop.Post([&] {
        ASSERT_EQ(shown.forms.size(), 1u);
        auto* dialog = dynamic_cast<TAutoParDialog*>(shown.forms[0]);
        ASSERT_NE(dialog, nullptr);
        // The drive page shows the drive's words; its rated current is chosen from the list.
        EXPECT_EQ(dialog->ItemText(TAutoParDialog::kCurrentScale), "5");
        EXPECT_EQ(dialog->ItemText(TAutoParDialog::kEncoderReference), "65536");
        auto* codes = dialog->ItemAs<ui::TComboBox>(TAutoParDialog::kRatedCurrentCode);
        ASSERT_EQ(codes->Item(2), "3");
        codes->UserSelect(2);
        EXPECT_EQ(dialog->ItemText(TAutoParDialog::kRatedCurrent), "25.000");
        EXPECT_EQ(dialog->ItemText(TAutoParDialog::kCurrentScale), "5");

        dialog->ItemAs<ui::TTabControl>(TAutoParDialog::kTabs)->UserSelectTab(1);
        const std::pair<int, const char*> nameplate[] = {
            {TAutoParDialog::kMotorCurrent, "11"},   {TAutoParDialog::kMotorVoltage, "400"},
            {TAutoParDialog::kMotorFrequency, "50"}, {TAutoParDialog::kMotorSpeed, "1440"},
            {TAutoParDialog::kMotorPower, "5,5"},    {TAutoParDialog::kCosPhi, "0.82"},
            {TAutoParDialog::kEncoderLines, "1024"},
        };
        for (const auto& [id, text] : nameplate) {
            auto* edit = dialog->ItemAs<ui::TEdit>(id);
            edit->UserFocus();
            edit->UserSetText(text);
        }
        dialog->ItemAs<ui::TButton>(TAutoParDialog::kWrite)->UserFocus();
        EXPECT_EQ(dialog->ItemText(TAutoParDialog::kPoles), "4");
        services.AnswerMessageBox(rt::IDOK);  // "transferred"
        dialog->ItemAs<ui::TButton>(TAutoParDialog::kWrite)->UserClick();
        // A write that fails leaves the dialog open: it is cancelled, and the checks below fail.
        if (dialog->Result() == 0)
            dialog->ItemAs<ui::TButton>(TAutoParDialog::kCancel)->UserClick();
    });
    app->IdleAction();
    ui::TMenuItem* command = app->Frame().TemplateMenu()->ItemOf(10016);
    ASSERT_TRUE(command->Enabled());
    command->UserClick();

    ASSERT_EQ(services.MessageTexts(), std::vector<std::string>{language->Text(13233)});
    const std::map<std::string, int> expected = {
        {"F0", 62},   {"F1", 1368},  {"F2", 1418}, {"F3", 31},   {"F4", 228},    {"F5", 684},
        {"F6", 18},   {"F7", 420},   {"F8", 0},    {"F9", 619},  {"F10", 8743},  {"F11", 1368},
        {"F12", 136}, {"F13", 100},  {"F14", 10},  {"F15", 200}, {"F16", 5},     {"F17", 200},
        {"F18", 10},  {"F19", 1000}, {"F20", 15},  {"F21", 64},  {"F22", 30559}, {"F23", 256},
        {"F24", 1},   {"F25", 0},    {"F26", 0},   {"F27", 0},   {"F28", 1600},  {"F29", 1},
        {"F30", 1},   {"F31", 4},    {"Y0", 244},  {"Y1", 244},  {"I", 9},       {"K", 420},
        {"T", 226},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(simulated.Parameter(name), value) << name;
    const std::pair<std::uint16_t, int> words[] = {
        {0x0E60, 3}, {0x0E62, 0},   {0x0E64, 0}, {0x0E66, 440},  // the current after the encoder
        {0x0E50, 1},                                             // set by ASYNEU.KOM
        {0x008E, 0}, {0x0EAA, 255},                              // guard cleared, trigger set
    };
    for (const auto& [address, value] : words)
        EXPECT_EQ(simulated.Word(address), value) << std::hex << address;
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Inenn", ""), "3");

    // The parameter editor reads the written values back in the description's units.
    {
        korvane::MdiWindowState state;
        state.DriveEditorOpen = 1;
        TParaEditorDialog editor(nullptr, *language, Settings(), &state, "", app->Drive(),
                                 korvane::FileOperations{});
        editor.Create();
        const std::vector<std::string> lines = editor.Lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "F0\tMotor current\t6.200\tA");
        EXPECT_EQ(lines[2], "F2\tTop speed\t1418\trpm");
    }
    commands.reset();
    app->TermInstance(0);
}

}  // namespace
