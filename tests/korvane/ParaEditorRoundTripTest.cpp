// The 207x value editor as the user plays it on the real widgets (offscreen), over every entry
// type, on line and in a command file: a value typed with the keys or chosen with the mouse and
// committed is the value the field and the list show, the word the simulated drive's write log
// shows once the set is transferred (or saved and the file run), and the value a fresh read
// shows. Nothing is written before the transfer, and neither the wheel nor the keys that only
// move write anything or change the value being typed.
#include <algorithm>
#include <memory>
#include <sstream>

#include "WindowFixture.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using korvane::TParaEditorDialog;

// A 207x description of every entry type: a flag, whole numbers in steps of 10, reals in steps
// of 16 and of 0.5 (parameters sent by name), a real scaled inversely and a word of a type the
// editor does not know (words by address).
constexpr const char* kDescription =
    "[Parameter]\r\n"
    "F1=Brake;0x0000;;0;255;1.0;0x00210000;b\r\n"
    "F2=Speed;0x0000;rpm;0;3000;10.0;0x00210000;g\r\n"
    "F3=Ramp;0x0000;s;0;2000;16.0;0x00210000;f\r\n"
    "F4=Delay;0x0000;s;0;200;0.5;0x00210000;f\r\n"
    "[Variable]\r\n"
    "0E30=Period;0x0e30;ms;2000;1;1000.0;0x00050000;f\r\n"
    "0E32=Mode;0x0e32;;0;100;1.0;0x00010000;x\r\n";

// The list's lines: F1, F2, F3, F4, 0E30, 0E32.
constexpr int kFlag = 0, kSpeed = 1, kRamp = 2, kDelay = 3, kPeriod = 4, kMode = 5;

// How a value is chosen: typed with the keys alone, the list line reached with the arrows and
// Enter, committed with Enter and transferred with the button's key; or with the mouse: a click
// on the line and into the field, and a click on the next line (which commits) or on the
// transfer button.
enum class By { Keys, Mouse };

struct Choice {
    const char* what;
    By by;
    int line;
    const char* typed;
    const char* shown;  // the field after the commit (a refused value: the text before)
    // The drive's write log of the transfer (on line), or the lines of the run of the saved file
    // that name the entry (in a file).
    std::vector<std::string> written;
};

// The value column of a list line "key\ttext\tvalue\tunit".
std::string ValueOf(const std::string& line) {
    std::stringstream fields(line);
    std::string field;
    for (int i = 0; i < 3; ++i)
        std::getline(fields, field, '\t');
    return field;
}

class ParaEditorRoundTripTest : public WindowTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        Write("anlage.cfg", kDescription);
        Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
        const std::pair<const char*, int> parameters[] = {
            {"F1", 0}, {"F2", 0}, {"F3", 5}, {"F4", 0}};
        for (const auto& [name, value] : parameters)
            simulated.SetParameter(name, value);
        simulated.SetWord(0x0E30, 100);
        simulated.SetWord(0x0E32, 5);
        simulated.SetWriteLog([this](const std::string& line) { writes.push_back(line); });
    }
    void TearDown() override {
        editor.reset();
        WindowTest::TearDown();
    }
    void Pump() {
        qtp::ProcessPendingEvents();
        loop.ProcessMessages();
        qtp::ProcessPendingEvents();
    }
    // A new editor shown as real widgets: on the drive's values, or on `commandFile` split for
    // editing as the program opens it.
    void OpenEditor(const std::string& commandFile = {}) {
        editor.reset();
        state = {};
        if (commandFile.empty()) {
            state.DriveEditorOpen = 1;
        } else {
            const korvane::CommandSplit split = korvane::SplitCommandFile(language, commandFile);
            ASSERT_TRUE(split);
            state.CommandFileOpen = 1;
            state.ParFileEditorOpen = 1;
            state.CommandFilePath = commandFile;
            state.ParamPartPath = split.parts.para;
            state.ProgramPartPath = split.parts.prog;
        }
        editor =
            std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state, commandFile,
                                                drive.get(), korvane::FileOperations{});
        editor->Create();
        binding.Attach(*editor);
        editor->Show();
        Pump();
    }
    ui::TControl& Item(int id) { return *editor->Item(id); }
    std::string Field() { return driver.FieldText(Item(TParaEditorDialog::kValue)); }
    std::string Listed(int line) {
        return ValueOf(editor->Lines()[static_cast<std::size_t>(line)]);
    }

    // Chooses the value of `choice`'s line and commits it, checking on the way that neither the
    // typing, the wheel over the field and the list, nor the commit writes anything.
    void Choose(const Choice& choice) {
        ui::TControl& list = Item(TParaEditorDialog::kList);
        ui::TControl& value = Item(TParaEditorDialog::kValue);
        writes.clear();
        if (choice.by == By::Keys) {
            driver.Focus(list);
            driver.Key(list, Qt::Key_Home);
            for (int down = 0; down < choice.line; ++down)
                driver.Key(list, Qt::Key_Down);
            driver.Key(list, Qt::Key_Return);
            Pump();
            ASSERT_TRUE(driver.HasFocus(value));
        } else {
            driver.ClickListEntry(list, choice.line);
            driver.ClickTextField(value);
        }
        driver.Retype(value, choice.typed);
        driver.Wheel(value, 1);
        driver.Wheel(value, -2);
        driver.Wheel(list, -3);
        driver.Wheel(list, 3);
        Pump();
        ASSERT_EQ(Field(), choice.typed);
        ASSERT_EQ(editor->ItemAs<ui::TListBox>(TParaEditorDialog::kList)->ItemIndex(), choice.line);
        ASSERT_TRUE(writes.empty()) << writes.front();
        if (choice.by == By::Keys) {
            driver.Key(value, Qt::Key_Return);
        } else {
            // The click on another line commits the value to the line it was typed for.
            driver.ClickListEntry(list,
                                  (choice.line + 1) % static_cast<int>(editor->Lines().size()));
            driver.ClickListEntry(list, choice.line);
        }
        Pump();
        EXPECT_EQ(Field(), choice.shown);
        EXPECT_EQ(Listed(choice.line), choice.shown);
        // Keys that only move: to the next line and back (from the last line, up and back).
        const bool last = choice.line + 1 == static_cast<int>(editor->Lines().size());
        driver.Focus(list);
        driver.Key(list, last ? Qt::Key_Up : Qt::Key_Down);
        driver.Key(list, last ? Qt::Key_Down : Qt::Key_Up);
        Pump();
        EXPECT_EQ(Field(), choice.shown);
        EXPECT_TRUE(writes.empty()) << writes.front();
    }
    // The transfer (on line) or the save (in a file), by the button's key or a click.
    void Confirm(By by) {
        ui::TControl& transfer = Item(TParaEditorDialog::kTransfer);
        if (by == By::Keys) {
            driver.Focus(transfer);
            driver.Key(transfer, Qt::Key_Space);
        } else {
            driver.ClickMiddle(transfer);
        }
        Pump();
    }

    qtp::QtBinding binding;
    qttest::WindowDriver driver{binding};
    korvane::MdiWindowState state;
    std::unique_ptr<TParaEditorDialog> editor;
    std::vector<std::string> writes;  // the simulated drive's write log
};

// On line: each value chosen is transferred at once, the write log shows the word of the value
// shown, and a fresh read of the drive shows it again.
TEST_F(ParaEditorRoundTripTest, AValueChosenOnLineIsTheValueShownWrittenAndReadBack) {
    const Choice choices[] = {
        {"a flag, any value other than 0",
         By::Keys,
         kFlag,
         "7",
         "255",
         {"parameter F1 255", "eeprom parameters"}},
        {"a flag, 0", By::Mouse, kFlag, "0", "0", {"parameter F1 0", "eeprom parameters"}},
        {"steps of 10, between two",
         By::Keys,
         kSpeed,
         "25",
         "20",
         {"parameter F2 2", "eeprom parameters"}},
        {"steps of 10, a fraction",
         By::Mouse,
         kSpeed,
         "1234.9",
         "1230",
         {"parameter F2 123", "eeprom parameters"}},
        {"steps of 16, below the first",
         By::Keys,
         kRamp,
         "15",
         "0.000",
         {"parameter F3 0", "eeprom parameters"}},
        {"steps of 16, between two",
         By::Mouse,
         kRamp,
         "40",
         "32.000",
         {"parameter F3 2", "eeprom parameters"}},
        {"steps of 0.5, between two",
         By::Keys,
         kDelay,
         "12.3",
         "12.000",
         {"parameter F4 24", "eeprom parameters"}},
        {"inverse, between two words",
         By::Mouse,
         kPeriod,
         "3",
         "3.003",
         {"word 0E30 333", "eeprom variables"}},
        {"beyond the limits: taken back", By::Keys, kRamp, "40000", "32.000", {}},
        {"a type the editor does not know: taken back", By::Mouse, kMode, "7", "5", {}},
    };
    OpenEditor();
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.what);
        services.Clear();
        Choose(choice);
        // A value taken back is told; a taken one is not.
        EXPECT_EQ(services.Shown().size(), choice.written.empty() ? 1u : 0u);
        writes.clear();
        Confirm(choice.by);
        EXPECT_EQ(writes, choice.written);
        // Read fresh from the drive.
        OpenEditor();
        EXPECT_EQ(Listed(choice.line), choice.shown);
    }
    EXPECT_TRUE(reported.empty());
}

// In a command file: the values chosen are saved into the file's parameter part; the file joined
// again and run on the drive gives the drive the words of the values shown, which the file, opened
// anew, and a fresh read of the drive show.
TEST_F(ParaEditorRoundTripTest, AValueChosenInAFileIsTheValueShownSavedRunAndReadBack) {
    Write("motor.kom",
          "P=\r\nF1\r\n0\r\nF2\r\n0\r\nF3\r\n5\r\nF4\r\n0\r\nl[0e30\r\nm100\r\nl[0e32\r\nm5\r\n"
          "U1\r\n=P\r\n");
    const Choice choices[] = {
        {"a flag", By::Keys, kFlag, "7", "255", {"parameter F1 255"}},
        {"steps of 10", By::Mouse, kSpeed, "25", "20", {"parameter F2 2"}},
        {"steps of 16", By::Keys, kRamp, "15", "0.000", {"parameter F3 0"}},
        {"steps of 0.5", By::Mouse, kDelay, "12.3", "12.000", {"parameter F4 24"}},
        {"inverse", By::Keys, kPeriod, "3", "3.003", {"word 0E30 333"}},
    };
    const char* keys[] = {"F1", "F2", "F3", "F4", "0E30"};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.what);
        OpenEditor(Path("motor.kom"));
        Choose(choice);
        services.AnswerMessageBox(rt::IDOK);  // "saved"
        writes.clear();
        Confirm(choice.by);
        EXPECT_TRUE(writes.empty());
        ASSERT_TRUE(korvane::JoinCommandFile(language, state.CommandFilePath, state.ParamPartPath,
                                             state.ProgramPartPath));
        // The file opened anew shows the value.
        OpenEditor(Path("motor.kom"));
        EXPECT_EQ(Listed(choice.line), choice.shown);
        editor.reset();
        ASSERT_TRUE(korvane::JoinCommandFile(language, state.CommandFilePath, state.ParamPartPath,
                                             state.ProgramPartPath));
        // Run: what reached the drive for the entry.
        services.AnswerMessageBox(rt::IDNO);  // no trigger write
        writes.clear();
        EXPECT_EQ(korvane::RunCommandFile(*drive, nullptr, 8, Path("motor.kom"), false, nullptr,
                                          korvane::CommandFileServices{}),
                  korvane::RunFailure::NotFailed);
        std::vector<std::string> named;
        const std::string key = keys[choice.line];
        for (const std::string& line : writes)
            if ((line.starts_with("parameter " + key + " ") || line.starts_with("word " + key)) &&
                std::find(named.begin(), named.end(), line) == named.end())
                named.push_back(line);
        EXPECT_EQ(named, choice.written);
        // Read fresh from the drive.
        OpenEditor();
        EXPECT_EQ(Listed(choice.line), choice.shown);
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
