// The parameter editor on the simulated 207x drive and on 207x command files: the list read from
// the drive, typed values committed or taken back, the transfer, save-as onto the open file and
// onto a new one, and the close check with its answers.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <sstream>

#include "DriveChoice.h"
#include "ParFileWords.h"
#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/VariablePartLines.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/ParaEditorCommands.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::TParaEditorDialog;

// A 207x description: F1 a whole number 0..1000, F3 a ramp of 0.5 s per step, 0..200 steps.
constexpr const char* kDescription =
    "[Parameter]\r\n"
    "F1=Speed;0x0000;rpm;0;1000;1.0;0x00210000;g\r\n"
    "F3=Ramp;0x0000;s;0;200;0.5;0x00210000;f\r\n";

class ParaEditorTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        Write("anlage.cfg", kDescription);
        Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
        Settings().Profile.KomDir.Set(dir_.string() + "/");
    }
    void TearDown() override {
        editor.reset();
        WindowTest::TearDown();
    }
    void Open(const std::string& fileName) {
        editor =
            std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state, fileName,
                                                drive.get(), korvane::FileOperations{});
        editor->Create();
        services.Clear();
    }
    // Opens the command file "motor.kom" holding `content` in a new file-mode editor; what the
    // opening showed stays in the scripted dialogs.
    void OpenCommandFileHolding(const std::string& content) {
        Write("motor.kom", content);
        state = {};
        state.ParFileEditorOpen = 1;
        services.Clear();
        editor = std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state,
                                                     Path("motor.kom"), drive.get(),
                                                     korvane::FileOperations{});
        editor->Create();
    }
    // Opens the command file "motor.kom" holding `content` as the program does for editing: split
    // into its parts, with this editor on the parameter part; false when the split failed. What
    // the opening showed stays in the scripted dialogs.
    bool OpenAsPair(const std::string& content) {
        Write("motor.kom", content);
        const korvane::CommandSplit split = korvane::SplitCommandFile(language, Path("motor.kom"));
        if (!split)
            return false;
        state = {};
        state.CommandFileOpen = 1;
        state.ParFileEditorOpen = 1;
        state.CommandFilePath = Path("motor.kom");
        state.ParamPartPath = split.parts.para;
        state.ProgramPartPath = split.parts.prog;
        services.Clear();
        editor = std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state,
                                                     Path("motor.kom"), drive.get(),
                                                     korvane::FileOperations{});
        editor->Create();
        return true;
    }
    // Types `text` into the value edit of list line `line` and leaves the edit.
    void Type(int line, const std::string& text) {
        editor->ShowEntry(line);
        editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->UserSetText(text);
        editor->CommitValue();
    }
    std::string Value() const { return editor->ItemText(TParaEditorDialog::kValue); }
    bool TransferEnabled() const { return editor->Item(TParaEditorDialog::kTransfer)->Enabled(); }

    korvane::MdiWindowState state;
    std::unique_ptr<TParaEditorDialog> editor;
};

TEST_F(ParaEditorTest, DriveValuesAreEditedWithinTheirLimitsAndTransferred) {
    simulated.SetParameter("F1", 500);
    simulated.SetParameter("F3", 12);
    state.DriveEditorOpen = 1;
    Open("");
    EXPECT_EQ(editor->Lines(),
              (std::vector<std::string>{"F1\tSpeed\t500\trpm", "F3\tRamp\t6.000\ts"}));
    EXPECT_EQ(editor->ItemText(TParaEditorDialog::kFileLabel), "QLT");
    EXPECT_FALSE(TransferEnabled());

    const struct {
        int line;
        const char* typed;
        const char* shown;
        const char* listed;
    } steps[] = {
        // raw 24, which the drive holds as 12.000
        {1, "12.3", "12.000", "F3\tRamp\t12.000\ts"},
        {1, "150", "12.000", "F3\tRamp\t12.000\ts"},  // raw 300: taken back
        {1, "abc", "12.000", "F3\tRamp\t12.000\ts"},
        {0, "742.9", "742", "F1\tSpeed\t742\trpm"},
        {0, "1001", "742", "F1\tSpeed\t742\trpm"},
    };
    for (const auto& step : steps) {
        Type(step.line, step.typed);
        EXPECT_EQ(Value(), step.shown) << step.typed;
        EXPECT_EQ(editor->Lines()[static_cast<std::size_t>(step.line)], step.listed) << step.typed;
    }
    EXPECT_TRUE(TransferEnabled());
    EXPECT_FALSE(editor->NoUnsavedChange());

    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_EQ(simulated.Parameter("F3"), 24);
    EXPECT_EQ(simulated.Parameter("F1"), 742);
    EXPECT_TRUE(editor->NoUnsavedChange());
    EXPECT_FALSE(TransferEnabled());
    EXPECT_TRUE(editor->CanClose());  // nothing pending: no question
    // Each value taken back was told, with the entry's range.
    EXPECT_EQ(
        services.MessageTexts(),
        (std::vector<std::string>{"The value 150 is not taken for F3 Ramp (0.000 .. 100.000).",
                                  "The value abc is not taken for F3 Ramp (0.000 .. 100.000).",
                                  "The value 1001 is not taken for F1 Speed (0 .. 1000)."}));
}

TEST_F(ParaEditorTest, AStoppedTransferSaysValuesAreUnstoredOnlyWhenOneWasWritten) {
    // F1 is typed anew (the drive holds 500), then F3 as 20 (raw 40), which the drive refuses.
    // Typed back to 500, F1 is changed but the drive holds its value: only its query goes out.
    const struct {
        std::vector<const char*> speed;
        std::vector<std::string> wire;  // the last lines the drive takes
        bool unstored;                  // the message says a written value is not stored
    } cases[] = {{{"742"}, {"F1", "742", "F3", "40"}, true},
                 {{"742", "500"}, {"F1", "F3", "40"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed.back());
        simulated.SetParameter("F1", 500);
        simulated.SetParameter("F3", 12);
        simulated.RefuseValues("F3");
        state.DriveEditorOpen = 1;
        Open("");
        for (const char* speed : c.speed)
            Type(0, speed);
        Type(1, "20");
        editor->Command(TParaEditorDialog::kTransfer);
        const std::vector<std::string>& lines = simulated.Lines();
        ASSERT_GE(lines.size(), c.wire.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - std::ssize(c.wire), lines.end()), c.wire);
        ASSERT_EQ(services.MessageTexts().size(), 1u);
        const std::string text = services.MessageTexts()[0];
        EXPECT_NE(text.find("parameter F3"), std::string::npos) << text;
        EXPECT_EQ(text.find(language->Text(13238)) != std::string::npos, c.unstored) << text;
        EXPECT_EQ(simulated.Parameter("F1"), std::atoi(c.speed.back()));
        EXPECT_FALSE(editor->NoUnsavedChange());
        editor.reset();
        services.Clear();
    }
}

// A description entry whose factor scales no word is named when the editor loads the
// description, and again when a value typed for it is refused, so the drive keeps its word: a
// factor of 0 (also with inverse scaling, which would send the word 0 for any typed value), NaN,
// beyond the float range, and factors whose words show no value exactly (1e30) or all show 0
// (1e-30), where a typed 7 would send the word 0. The other entries are edited as before.
TEST_F(ParaEditorTest, AnEntryWhoseFactorScalesNothingIsNamed) {
    Write("anlage.cfg",
          "[Parameter]\r\n"
          "F1=Speed;0x0000;rpm;0;1000;1.0;0x00210000;g\r\n"
          "F2=Zero;0x0000;s;0;200;0.0;0x00210000;f\r\n"
          "F3=Huge;0x0000;s;0;200;1e39;0x00210000;f\r\n"
          "F4=Lost;0x0000;;0;200;nan;0x00210000;g\r\n"
          "F5=Never;0x0000;ms;200;0;0.0;0x00250000;f\r\n"
          "F6=Vast;0x0000;s;0;200;1e30;0x00210000;f\r\n"
          "F7=Vast;0x0000;s;0;200;1e30;0x00210000;g\r\n"
          "F8=Tiny;0x0000;ms;200;0;1e-30;0x00250000;f\r\n"
          "F9=Tiny;0x0000;s;0;200;1e-30;0x00210000;g\r\n");
    const std::vector<std::pair<const char*, const char*>> unscaled = {
        {"F2", "0"},     {"F3", "inf"},   {"F4", "nan"},   {"F5", "0"},
        {"F6", "1e+30"}, {"F7", "1e+30"}, {"F8", "1e-30"}, {"F9", "1e-30"}};
    simulated.SetParameter("F1", 500);
    for (const auto& [key, factor] : unscaled)
        simulated.SetParameter(key, 5);
    state.DriveEditorOpen = 1;
    editor = std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state, "",
                                                 drive.get(), korvane::FileOperations{});
    editor->Create();
    const auto named = [this](const char* key, const char* factor) {
        return language->Format(13244, {key, factor});
    };
    std::string all;
    for (const auto& [key, factor] : unscaled)
        all += (all.empty() ? "" : "\n") + named(key, factor);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Warning - message no. 1712");
    EXPECT_EQ(services.Shown()[0].text, all);
    for (std::size_t i = 0; i < unscaled.size(); ++i) {
        const auto& [key, factor] = unscaled[i];
        SCOPED_TRACE(key);
        services.Clear();
        const std::string before = editor->Lines()[i + 1];
        Type(static_cast<int>(i + 1), "7");
        ASSERT_EQ(services.Shown().size(), 1u);
        EXPECT_EQ(services.Shown()[0].caption, "Warning - message no. 1713");
        EXPECT_EQ(services.Shown()[0].text, named(key, factor));
        EXPECT_EQ(editor->Lines()[i + 1], before);
    }
    services.Clear();
    Type(0, "742");
    EXPECT_EQ(editor->Lines()[0], "F1\tSpeed\t742\trpm");
    EXPECT_TRUE(services.Shown().empty());
    const std::size_t sent = simulated.Lines().size();
    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_TRUE(services.Shown().empty());
    EXPECT_EQ(simulated.Parameter("F1"), 742);
    const std::vector<std::string> lines(
        simulated.Lines().begin() + static_cast<std::ptrdiff_t>(sent), simulated.Lines().end());
    for (const auto& [key, factor] : unscaled) {
        EXPECT_EQ(simulated.Parameter(key), 5) << key;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(key)), 0) << key;
    }
}

TEST_F(ParaEditorTest, CloseWithAPendingChangeFollowsTheAnswer) {
    state.DriveEditorOpen = 1;
    Open("");
    Type(1, "20");
    // Cancel keeps the editor; No closes it without writing.
    services.AnswerMessageBox(rt::IDCANCEL);
    EXPECT_FALSE(editor->CanClose());
    services.AnswerMessageBox(rt::IDNO);
    EXPECT_TRUE(editor->CanClose());
    EXPECT_NE(simulated.Parameter("F3"), 40);
    // Yes writes first; a drive that does not answer keeps the editor open with its change.
    simulated.SetFault(sim207x::Fault::Silent);
    services.AnswerMessageBox(rt::IDYES);
    EXPECT_FALSE(editor->CanClose());
    EXPECT_FALSE(editor->NoUnsavedChange());
    simulated.SetFault(sim207x::Fault::None);
    services.AnswerMessageBox(rt::IDYES);
    EXPECT_TRUE(editor->CanClose());
    EXPECT_EQ(simulated.Parameter("F3"), 40);
}

TEST_F(ParaEditorTest, AFailedReadLeavesTheEditorOpenButNotEditable) {
    simulated.SetFault(sim207x::Fault::Silent);
    Open("");
    EXPECT_FALSE(editor->Item(TParaEditorDialog::kValue)->Enabled());
    EXPECT_FALSE(editor->Item(TParaEditorDialog::kTransfer)->Enabled());
    EXPECT_TRUE(editor->Item(TParaEditorDialog::kPrint)->Enabled());
}

TEST_F(ParaEditorTest, TheListHasItsColumnStopsAndADoubleClickedLineIsEditedAtOnce) {
    state.DriveEditorOpen = 1;
    Open("");
    auto* list = editor->ItemAs<ui::TListBox>(TParaEditorDialog::kList);
    EXPECT_EQ(list->TabStops(), (std::vector<int>{30, 170, 200, 259}));
    auto* edit = editor->Item(TParaEditorDialog::kValue);
    list->SetFocus();
    // The first press selects the line, the second one moves to its value.
    list->UserSelect(1);
    ASSERT_TRUE(list->Focused());
    list->UserDblClick(ui::TMouseButton::Left, 20, 20);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(Value(), "6.000");
    // Typed and committed on leaving, as any value.
    editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->UserSetText("7");
    list->SetFocus();
    EXPECT_EQ(editor->Lines()[1], "F3\tRamp\t7.000\ts");
}

// A command file with a parameter block and a program after it.
constexpr const char* kCommandFile =
    "P=\r\nF1\r\n100\r\nF3\r\n12\r\nU\r\n=\r\nprogram line 1\r\nprogram line 2\r\n";

TEST_F(ParaEditorTest, SaveAsKeepsTheProgramTextOnTheOpenFileAndInACopy) {
    const struct {
        const char* name;
        const char* target;
    } cases[] = {{"onto the open file", "motor.kom"},
                 {"onto a new file", "copy.kom"},
                 {"onto a new file whose name is not ASCII", "k\xF6pie.kom"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("motor.kom", kCommandFile);
        state = {};
        state.ParFileEditorOpen = 1;
        Open(Path("motor.kom"));
        EXPECT_EQ(editor->Lines()[1], "F3\tRamp\t6.000\ts");
        Type(1, "20");
        services.AnswerFileDialog(Path(c.target));
        editor->Command(TParaEditorDialog::kSaveAs);
        const std::string saved = Read(txt::AnsiToUtf8(c.target));  // the name on the disk
        EXPECT_NE(saved.find("F3\r\n40\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("program line 2\r\n"), std::string::npos) << saved;
        EXPECT_EQ(editor->FileName(), Path(c.target));
        EXPECT_TRUE(editor->NoUnsavedChange());
        EXPECT_NE(Read("motor.kom").find("program line 1"), std::string::npos);
        editor.reset();
    }
}

// A save of an open command file's parameter part joins the parts into the command file, then
// splits it again into parts made new, whose names the editor pair goes on with.
TEST_F(ParaEditorTest, ASaveOfTheParameterPartJoinsTheCommandFileAndGoesOnWithNewParts) {
    ASSERT_TRUE(OpenAsPair("P=\r\nF1\r\n100\r\nF3\r\n12\r\nU1\r\n=P\r\n:1\r\nprogram line 2\r\n"));
    Type(1, "20");
    services.AnswerFileDialog(Path("motor.kom"));
    editor->Command(TParaEditorDialog::kSaveAs);
    const std::string joined = Read("motor.kom");
    EXPECT_NE(joined.find("F3\r\n40\r\n"), std::string::npos) << joined;
    EXPECT_NE(joined.find("program line 2\r\n"), std::string::npos) << joined;
    ASSERT_TRUE(std::filesystem::exists(state.ParamPartPath));
    ASSERT_TRUE(std::filesystem::exists(state.ProgramPartPath));
    EXPECT_NE(Read(std::filesystem::path(state.ParamPartPath).filename().string()).find("F3\r\n40"),
              std::string::npos);
    EXPECT_NE(Read(std::filesystem::path(state.ProgramPartPath).filename().string())
                  .find("program line 2"),
              std::string::npos);
    EXPECT_TRUE(services.MessageTexts().empty());
}

// A command file edited as a pair again and again keeps its lines: only the value typed and the
// marker line change, where they stand. A marker line before the block's end line stays the
// file's only one, and a block closed by "=p" keeps the program lines behind it in the program
// part.
TEST_F(ParaEditorTest, EachSaveOfTheParameterPartKeepsTheCommandFilesLinesWhereTheyStand) {
    const std::string marker = language->Text(13050);
    const std::string renewed = language->Text(13051);
    const struct {
        const char* name;
        std::function<std::string(const std::string& f3, const std::string& marker)> file;
        std::string program;  // the program part, as the split gives it
    } cases[] = {
        {"a marker line before the block",
         [](const std::string& f3, const std::string& m) {
             return m + "\r\nP=\r\nF1\r\n100\r\nF3\r\n" + f3 + "\r\nU1\r\n=P\r\n:1\r\nX2\r\n";
         },
         ":1\r\nX2\r\n"},
        {"a block closed in lower case",
         [](const std::string& f3, const std::string& m) {
             return "P=\r\nF1\r\n100\r\nF3\r\n" + f3 + "\r\nU1\r\n=p\r\n:1\r\nX2\r\n" + m + "\r\n";
         },
         ":1\r\nX2\r\n" + renewed + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAsPair(c.file("12", marker)));
        ASSERT_EQ(editor->Lines().size(), 2u);
        // Each save joins the parts and splits the file again.
        for (const char* typed : {"20", "30"}) {
            Type(1, typed);
            services.AnswerFileDialog(Path("motor.kom"));
            editor->Command(TParaEditorDialog::kSaveAs);
            EXPECT_TRUE(services.MessageTexts().empty());
            EXPECT_EQ(Read("motor.kom"), c.file(std::to_string(2 * std::stoi(typed)), renewed));
            EXPECT_EQ(Read(std::filesystem::path(state.ProgramPartPath).filename().string()),
                      c.program);
        }
        editor.reset();
    }
}

// A last line ended by CR alone is read without it, as every other line: a save ends it with a
// line end, not with a second CR that would become part of it.
TEST_F(ParaEditorTest, ALastLineEndedByCarriageReturnAloneIsSavedAsItWasRead) {
    Write("motor.kom", "P=\r\nF1\r\n100\r\nF3\r\n12\r\nU\r\n=\r\nprogram line 1\r");
    state.ParFileEditorOpen = 1;
    Open(Path("motor.kom"));
    Type(1, "20");
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    ASSERT_TRUE(editor->NoUnsavedChange());
    EXPECT_EQ(Read("motor.kom"), "P=\r\nF1\r\n100\r\nF3\r\n40\r\nU\r\n=\r\nprogram line 1\r\n" +
                                     language->Text(13051) + "\r\r\n");
}

TEST_F(ParaEditorTest, AValueSavedLandsInTheBlockTheFileWasReadFromInEitherCase) {
    const struct {
        const char* opening;
        const char* closing;
        const char* end;
    } cases[] = {{"P=", "U", "=P"}, {"p=", "u", "=p"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        const auto file = [&c](const char* f3) {
            return std::string("; my lift\r\n") + c.opening + "\r\nF1\r\n100\r\nF3\r\n" + f3 +
                   "\r\n" + c.closing + "\r\n" + c.end + "\r\nprogram line 1\r\n";
        };
        Write("motor.kom", file("12"));
        state = {};
        state.ParFileEditorOpen = 1;
        Open(Path("motor.kom"));
        ASSERT_EQ(editor->Lines()[1], "F3\tRamp\t6.000\ts");
        Type(1, "20");
        services.AnswerMessageBox(rt::IDOK);
        editor->Command(TParaEditorDialog::kTransfer);
        EXPECT_TRUE(editor->NoUnsavedChange());
        // Only the value line changed; no second block was appended.
        EXPECT_EQ(Read("motor.kom"), file("40") + language->Text(13051) + "\r\r\n");
        // Opened again, the editor shows the saved value.
        editor.reset();
        Open(Path("motor.kom"));
        EXPECT_EQ(editor->Lines()[1], "F3\tRamp\t20.000\ts");
        editor.reset();
    }
}

TEST_F(ParaEditorTest, AFailedSaveIsReportedAndTheChangeStaysPending) {
    Write("motor.kom", kCommandFile);
    state.ParFileEditorOpen = 1;
    Open(Path("motor.kom"));
    Type(1, "20");
    std::filesystem::remove(Path("motor.kom"));
    std::filesystem::create_directory(Path("motor.kom"));  // no longer a file that can be written
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_FALSE(editor->NoUnsavedChange());
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], language->Text(13216));
}

// k units of 10^-places as text: 5 at 2 places is "0.05", -1 at 1 place is "-0.1".
std::string Decimal(std::int64_t k, int places) {
    std::string digits = std::to_string(k < 0 ? -k : k);
    if (places > 0) {
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    }
    return (k < 0 ? "-" : "") + digits;
}

std::int64_t PowerOfTen(int exponent) {
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// n / d rounded to the nearest whole number, halves away from zero.
std::int64_t RoundedAway(std::int64_t n, std::int64_t d) {
    const bool negative = (n < 0) != (d < 0);
    const std::int64_t magnitude =
        ((n < 0 ? -n : n) * 2 + (d < 0 ? -d : d)) / (2 * (d < 0 ? -d : d));
    return negative ? -magnitude : magnitude;
}

// The raw values that the value lines of a saved parameter block give the addresses selected
// by "L[" lines ("m7n" is -7).
std::map<std::string, int> SavedValues(const std::string& file) {
    std::map<std::string, int> values;
    std::istringstream lines(file);
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!key.empty()) {
            const int magnitude = std::atoi(line.c_str() + 1);
            values[key] = !line.empty() && line.back() == 'n' ? -magnitude : magnitude;
            key.clear();
        } else if (line.rfind("L[", 0) == 0) {
            key = line.substr(2);
        }
    }
    return values;
}

// Every typed value goes in through the value edit and out through the saved file. A value on a
// step of its factor (as the description writes it: "0.100000" is exactly 0.1) gives exactly
// that step, a value that a word within the limits shows exactly gives that word, what lies
// between two steps is truncated toward zero and then shown on the step it was cut to, and the
// limits hold.
TEST_F(ParaEditorTest, TypedValuesReachTheSavedFileOnTheStepsOfTheirFactors) {
    const struct {
        const char* factor;  // = units x 10^-unitPlaces
        std::int64_t units;
        int unitPlaces;
        char type;
        int rawMin;  // with inverse scaling the larger limit
        int rawMax;
        bool inverse;
        int places;  // of the typed values, k x 10^-places for k = from .. to
        std::int64_t from;
        std::int64_t to;
    } rows[] = {
        // The motor current of the demo's description: whole amperes, typed with a fraction too.
        {"0.100000", 1, 1, 'g', 0, 1000, false, 1, -11, 1019},
        {"0.100000", 1, 1, 'f', -1000, 1000, false, 1, -1001, 1001},
        {"0.010000", 1, 2, 'f', 0, 10000, false, 2, -1, 10001},
        {"0.001000", 1, 3, 'f', -2000, 2000, false, 3, -2001, 2001},
        {"0.500000", 5, 1, 'f', 0, 200, false, 1, -11, 1006},
        {"100.000000", 100, 0, 'f', 999, 1, true, 1, 0, 1001},
    };
    // A hundred variable addresses, all with the factor of the row.
    std::vector<std::string> keys;
    for (int address = 0x0B30; address < 0x0B30 + 200; address += 2) {
        char key[8];
        std::snprintf(key, sizeof key, "%04X", address);
        keys.push_back(key);
    }
    const auto entries = static_cast<std::int64_t>(keys.size());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.factor) + " " + row.type + (row.inverse ? " inverse" : ""));
        editor.reset();
        std::string description = "[Variable]\r\n";
        std::string block = "P=\r\n";
        for (const std::string& key : keys) {
            description += key + "=Sweep;0x" + key + ";u;" + std::to_string(row.rawMin) + ";" +
                           std::to_string(row.rawMax) + ";" + row.factor +
                           (row.inverse ? ";0x00050000;" : ";0x00010000;") + row.type + "\r\n";
            block += "L[" + key + "\r\nm0\r\n";
        }
        Write("anlage.cfg", description);
        Write("sweep.kom", block + "U\r\n=\r\n");
        state = {};
        state.ParFileEditorOpen = 1;
        Open(Path("sweep.kom"));
        const auto* list = editor->ItemAs<ui::TListBox>(TParaEditorDialog::kList);
        ASSERT_EQ(list->Count(), entries);

        std::map<std::string, int> expected;  // what the file holds after the next save
        for (const std::string& key : keys)
            expected[key] = 0;
        const auto save = [&] {
            services.Clear();
            services.AnswerMessageBox(rt::IDOK);
            editor->Command(TParaEditorDialog::kTransfer);
            ASSERT_EQ(SavedValues(Read("sweep.kom")), expected);
        };
        for (std::int64_t k = row.from; k <= row.to; ++k) {
            const int line = static_cast<int>((k - row.from) % entries);
            const std::string& key = keys[static_cast<std::size_t>(line)];
            const std::string typed = Decimal(k, row.places);
            // The oracle in whole numbers: the typed value, whole for 'g', against the factor.
            std::int64_t v = k;
            int places = row.places;
            if (row.type == 'g') {
                v = k / PowerOfTen(places);
                places = 0;
            }
            std::optional<std::int64_t> raw;
            if (!row.inverse)
                raw = v * PowerOfTen(row.unitPlaces) / (row.units * PowerOfTen(places));
            else if (v != 0)
                raw = row.units * PowerOfTen(places) / (v * PowerOfTen(row.unitPlaces));
            const int low = std::min(row.rawMin, row.rawMax);
            const int high = std::max(row.rawMin, row.rawMax);
            // The value of a word as the field shows it, in units of its last place.
            const int shownPlaces = row.type == 'f' ? 3 : 0;
            const std::int64_t unit = PowerOfTen(row.unitPlaces);
            const auto shownUnits = [&](std::int64_t word) {
                return row.inverse ? RoundedAway(row.units * PowerOfTen(shownPlaces), word * unit)
                                   : RoundedAway(word * row.units * PowerOfTen(shownPlaces), unit);
            };
            // A word within the limits that shows the typed text exactly is the one sent: the
            // step below the typed value where it does, else the nearest to it.
            const std::int64_t beyondShown =
                PowerOfTen(std::max(0, row.places - shownPlaces));  // places the field has not
            if (raw && k % beyondShown == 0) {
                const std::int64_t typedUnits =
                    k / beyondShown * PowerOfTen(std::max(0, shownPlaces - row.places));
                std::optional<std::int64_t> nearest;
                for (std::int64_t word = low; word <= high; ++word)
                    if (shownUnits(word) == typedUnits &&
                        (!nearest || std::llabs(word - *raw) < std::llabs(*nearest - *raw)))
                        nearest = word;
                if (nearest)
                    raw = nearest;
            }
            const bool accepted = raw && *raw >= low && *raw <= high;

            const std::string before = list->Item(line);
            Type(line, typed);
            if (!accepted) {
                ASSERT_EQ(list->Item(line), before) << typed;
            } else {
                // The value of the word, as the drive holds it: word x factor, or factor / word.
                const std::string shown = Decimal(shownUnits(*raw), shownPlaces);
                ASSERT_EQ(Value(), shown) << typed;
                ASSERT_EQ(list->Item(line), key + "\tSweep\t" + shown + "\tu") << typed;
                expected[key] = static_cast<int>(*raw);
            }
            if (line == entries - 1)
                save();
        }
        save();
    }
}

TEST_F(ParaEditorTest, MotorDataAreTakenOverOnYes) {
    Write("Korvane.dat", "[QLT2075]\r\nStroeme=4\r\n4=6.0;100\r\n");
    os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "Geber_Striche", "500");
    simulated.SetParameter("F1", 500);
    Open("");
    ASSERT_TRUE(editor->Item(TParaEditorDialog::kMotor)->Enabled());
    // The dialog computes in parameter-file mode and closes with OK on its write command.
    editor->RunMotorDialog = [](korvane::TAutoParDialog& dialog) {
        EXPECT_TRUE(dialog.ForParameterFile());
        dialog.Create();
        dialog.Command(korvane::TAutoParDialog::kWrite);
        return dialog.Result();
    };
    services.AnswerMessageBox(rt::IDNO);  // No: nothing taken
    editor->Command(TParaEditorDialog::kMotor);
    EXPECT_EQ(editor->Lines()[0], "F1\tSpeed\t500\trpm");
    EXPECT_TRUE(editor->NoUnsavedChange());

    services.AnswerMessageBox(rt::IDYES);
    editor->Command(TParaEditorDialog::kMotor);
    EXPECT_EQ(editor->Lines()[0], "F1\tSpeed\t2850\trpm");  // "F1" of the model
    EXPECT_EQ(editor->Lines()[1], "F3\tRamp\t6.000\ts");    // not a motor value
    EXPECT_FALSE(editor->NoUnsavedChange());
    EXPECT_TRUE(TransferEnabled());
}

// A write sends -32767 to 32767 (a value is its magnitude and "n"): the editor takes no other
// raw value, whatever the limits allow, and what it takes reaches the drive as typed.
TEST_F(ParaEditorTest, OnlyValuesAWriteCanSendAreTaken) {
    Write("anlage.cfg", "[Parameter]\r\nF1=Speed;0x0000;rpm;-40000;65535;1.0;0x00210000;g\r\n");
    simulated.SetParameter("F1", 500);
    state.DriveEditorOpen = 1;
    Open("");
    const struct {
        const char* typed;
        const char* shown;
    } steps[] = {
        {"-32768", "500"},    {"32768", "500"},   {"40000", "500"},    {"65535", "500"},
        {"-32767", "-32767"}, {"32767", "32767"}, {"-40000", "32767"},
    };
    for (const auto& step : steps) {
        Type(0, step.typed);
        EXPECT_EQ(Value(), step.shown) << step.typed;
    }
    editor->Command(TParaEditorDialog::kTransfer);
    // The values a write cannot send were told as not taken, and nothing else.
    std::vector<std::string> told;
    for (const char* refused : {"-32768", "32768", "40000", "65535", "-40000"})
        told.push_back(std::string("The value ") + refused +
                       " is not taken for F1 Speed (-40000 .. 65535).");
    EXPECT_EQ(services.MessageTexts(), told);
    EXPECT_EQ(simulated.Parameter("F1"), 32767);
    Type(0, "-32767");
    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_EQ(services.MessageTexts(), told);
    EXPECT_EQ(simulated.Parameter("F1"), -32767);
}

using par_file_words::FileWord;
using par_file_words::kDecimalWords;
using par_file_words::kHexWords;

// Every kind of value line a parameter block holds, over the edges of a 16-bit word: the editor
// shows the value the file gives or, where no drive word holds it, names the parameter and shows
// nothing (a number cut to 16 bits would be shown as one value and sent as another).
TEST_F(ParaEditorTest, AFileValueNoDriveWordHoldsIsNamedAndNotShownAsAnother) {
    Write("anlage.cfg",
          "[Parameter]\r\n"
          "F1=Speed;0x0000;rpm;0;1000;1.0;0x00210000;g\r\n"
          "K=Gain;0x0000;;-100;100;1.0;0x00210000;g\r\n"
          "[Variable]\r\n"
          "0E30=Offset;0x0e30;V;-100;100;0.5;0x00010000;f\r\n");
    const auto listed = [](const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    const struct {
        const char* what;
        const char* key;
        const char* lines;  // the block's lines for the value "%s"
        std::size_t line;   // of the list
        const char* shown;  // the list line for the raw value x the factor
        double factor;
        const std::span<const FileWord> words;
    } kinds[] = {
        {"named, decimal", "F1", "F1\r\n%s\r\n", 0, "F1\tSpeed\t%.0f\trpm", 1.0, kDecimalWords},
        {"word, decimal", "0E30", "L[0E30\r\nm%s\r\n", 2, "0E30\tOffset\t%.3f\tV", 0.5,
         kDecimalWords},
        {"word, hexadecimal", "0E30", "l[e30\r\nM[%s\r\n", 2, "0E30\tOffset\t%.3f\tV", 0.5,
         kHexWords},
        {"in the command line", "K", "K[%s\r\n", 1, "K\tGain\t%.0f\t", 1.0, kHexWords},
    };
    for (const auto& kind : kinds) {
        for (const FileWord& word : kind.words) {
            SCOPED_TRACE(std::string(kind.what) + " " + word.text);
            char lines[128];
            std::snprintf(lines, sizeof lines, kind.lines, word.text);
            OpenCommandFileHolding(std::string("P=\r\n") + lines + "U\r\n=\r\nprogram line 1\r\n");
            if (word.raw) {
                EXPECT_TRUE(services.MessageTexts().empty());
                ASSERT_EQ(editor->Lines().size(), 3u);
                EXPECT_EQ(editor->Lines()[kind.line], listed(kind.shown, *word.raw * kind.factor));
            } else {
                // A value line not written as a value is none: its command line is named.
                const std::string text = lines;
                const std::string command = text.substr(0, text.find('\r'));
                const std::size_t second = text.find('\n') + 1;
                const std::string valueLine = text.substr(second, text.find('\r', second) - second);
                const bool noValueLine =
                    std::string(kind.key) != "K" && !korvane::WrittenAsAValue(valueLine);
                EXPECT_EQ(services.MessageTexts(),
                          (std::vector<std::string>{
                              language->Text(13116) + "\n" +
                              (noValueLine
                                   ? korvane::LineFaultText(
                                         *language, {2, command, korvane::line_fault::kNoValueLine})
                                   : language->Format(word.named, {kind.key}))}));
                EXPECT_TRUE(editor->Lines().empty());
                EXPECT_FALSE(editor->Item(TParaEditorDialog::kValue)->Enabled());
            }
            editor.reset();
        }
    }

    // A negative value written into the command line comes back as itself.
    Write("motor.kom", "P=\r\nK[FFF9\r\nU\r\n=\r\n");
    state = {};
    state.ParFileEditorOpen = 1;
    Open(Path("motor.kom"));
    EXPECT_EQ(editor->Lines()[1], "K\tGain\t-7\t");
    Type(1, "-5");
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_NE(Read("motor.kom").find("P=\r\nK[FFFB\r\nU\r\n"), std::string::npos);
    editor.reset();
    Open(Path("motor.kom"));
    EXPECT_EQ(editor->Lines()[1], "K\tGain\t-5\t");
}

// Values typed in the editor and saved are written in a notation that reads back as the word
// typed, in the value line's own notation (hexadecimal digits behind '[', decimal digits with n
// for a negative word), the rest of the line kept: a comment behind a shorter or longer value
// stays. A key the block gives twice takes the value in each of its lines, so the value typed is
// the one read again. Opened again, the editor shows every value typed.
TEST_F(ParaEditorTest, TypedValuesAreSavedInTheirLinesNotationAndOpenAsTyped) {
    Write("anlage.cfg",
          "[Parameter]\r\n"
          "F1=One;0x0000;;-32767;32767;1.0;0x00210000;g\r\n"
          "F2=Two;0x0000;;-32767;32767;1.0;0x00210000;g\r\n"
          "F4=Four;0x0000;;-32767;32767;1.0;0x00210000;g\r\n"
          "F5=Five;0x0000;;-32767;32767;1.0;0x00210000;g\r\n"
          "[Variable]\r\n"
          "0E30=Thirty;0x0e30;;-32767;32767;1.0;0x00010000;g\r\n"
          "0E32=ThirtyTwo;0x0e32;;-32767;32767;1.0;0x00010000;g\r\n");
    const struct {
        const char* key;
        const char* typed;
        const char* before;  // the block's lines of the entry in the file
        const char* after;   // and after the save
    } cases[] = {
        {"F1", "256", "F1\r\n[FF\r\n", "F1\r\n[100\r\n"},
        {"F2", "-1933", "F2\r\n30835n\r\n", "F2\r\n1933n\r\n"},
        {"F4", "12345", "F4\r\n5  ; a b c\r\n", "F4\r\n12345  ; a b c\r\n"},
        {"F5", "9", "F5\r\n5\r\nF4\r\n5\r\nF5 ; again\r\n7n ; the last\r\n",
         "F5\r\n9\r\nF4\r\n12345\r\nF5 ; again\r\n9  ; the last\r\n"},
        {"0E30", "-3", "l[e30\r\nM[FFFB ; bits\r\n", "l[e30\r\nM[FFFD ; bits\r\n"},
        {"0E32", "-2", "L[0E32\r\n12345 ;x\r\n", "L[0E32\r\n2n    ;x\r\n"},
    };
    std::string before = "P=\r\n";
    std::string after = "P=\r\n";
    for (const auto& c : cases) {
        before += c.before;
        after += c.after;
    }
    // F4 is given twice: the F5 case names it again.
    before += "U1\r\n=P\r\n";
    after += "U1\r\n=P\r\n";
    Write("motor.kom", before);
    state.ParFileEditorOpen = 1;
    Open(Path("motor.kom"));
    ASSERT_EQ(editor->Lines().size(), std::size(cases));
    for (std::size_t line = 0; line < std::size(cases); ++line)
        Type(static_cast<int>(line), cases[line].typed);
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    ASSERT_TRUE(editor->NoUnsavedChange());
    EXPECT_EQ(Read("motor.kom"), after + language->Text(13051) + "\r\r\n");
    editor.reset();
    Open(Path("motor.kom"));
    ASSERT_EQ(editor->Lines().size(), std::size(cases));
    // Each list line: key, text, value, unit.
    for (std::size_t line = 0; line < std::size(cases); ++line) {
        std::stringstream fields(editor->Lines()[line]);
        std::string key, text, value;
        std::getline(fields, key, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, value, '\t');
        EXPECT_EQ(key, cases[line].key);
        EXPECT_EQ(value, cases[line].typed) << editor->Lines()[line];
    }
}

// A command file whose parameter block the reader does not take is named by its line and why in
// the editor's message: a byte-order mark before P=, a command line behind a blank, a command the
// block does not know. Nothing is listed and nothing can be edited.
TEST_F(ParaEditorTest, ABlockLineTheReaderDoesNotTakeIsNamedByItsLineAndWhy) {
    namespace why = korvane::line_fault;
    const struct {
        const char* content;
        std::size_t line;
        const char* text;
        int why;
    } cases[] = {
        {"\xEF\xBB\xBFP=\r\nF1\r\n100\r\nU\r\n=\r\n", 1, "\xEF\xBB\xBFP=", why::kByteOrderMark},
        {"P=\r\nF1\r\n100\r\n F3\r\n12\r\nU\r\n=\r\n", 4, " F3", why::kLeadingBlank},
        {"P=\r\nZ\r\n100\r\nU\r\n=\r\n", 2, "Z", why::kNoCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OpenCommandFileHolding(c.content);
        EXPECT_EQ(
            services.MessageTexts(),
            (std::vector<std::string>{language->Text(13116) + "\n" +
                                      korvane::LineFaultText(*language, {c.line, c.text, c.why})}));
        EXPECT_TRUE(editor->Lines().empty());
        EXPECT_FALSE(editor->Item(TParaEditorDialog::kValue)->Enabled());
        editor.reset();
    }
}

// A command file whose first "=P" line stands before its block opens as a pair whose parameter
// part holds the block: the parameter editor names the line that closes no block, and the program
// part holds the programs alone.
TEST_F(ParaEditorTest, AnEndLineBeforeTheBlockIsNamedAndTheProgramsStayInTheProgramPart) {
    ASSERT_TRUE(OpenAsPair("=P\r\nP=\r\nF1\r\n100\r\nU1\r\n=P\r\n:1\r\nX2\r\n"));
    EXPECT_EQ(services.MessageTexts(),
              (std::vector<std::string>{
                  language->Text(13116) + "\n" +
                  korvane::LineFaultText(*language,
                                         {1, "=P", korvane::line_fault::kClosedBeforeOpened})}));
    EXPECT_EQ(Read(std::filesystem::path(state.ProgramPartPath).filename().string()),
              ":1\r\nX2\r\n" + language->Text(13051) + "\r\n");
}

// A motor value a write could not send is not taken over: "F1" of a 10 V motor is 114000.
TEST_F(ParaEditorTest, AMotorValueAWriteCannotSendIsNotTakenOver) {
    Write("Korvane.dat", "[QLT2075]\r\nStroeme=4\r\n4=6.0;100\r\n");
    os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "Geber_Striche", "500");
    os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "Motor_Unenn", "10");
    simulated.SetParameter("F1", 500);
    Open("");
    editor->RunMotorDialog = [](korvane::TAutoParDialog& dialog) {
        dialog.Create();
        dialog.Command(korvane::TAutoParDialog::kWrite);
        return dialog.Result();
    };
    services.AnswerMessageBox(rt::IDYES);
    editor->Command(TParaEditorDialog::kMotor);
    EXPECT_EQ(Settings().MotorData.ParamF[1], 114000);
    EXPECT_EQ(editor->Lines()[0], "F1\tSpeed\t500\trpm");
    EXPECT_TRUE(editor->NoUnsavedChange());
}

// The value shown for a drive's word is the exact word x factor (0.7 as the description writes
// it), so the shown text typed back and transferred gives the drive the word it held, also where
// a float of the value has no third decimal left (from 16384.2 on).
TEST_F(ParaEditorTest, AShownValueTypedBackGivesTheDriveTheWordItHeld) {
    Write("anlage.cfg",
          "[Parameter]\r\nF6=Speed;0x0000;m/s;-32767;32767;0.700000;0x00210000;f\r\n");
    const struct {
        int word;
        const char* shown;
    } cases[] = {
        {-32766, "-22936.200"}, {23406, "16384.200"}, {32767, "22936.900"},
        {16385, "11469.500"},   {-1, "-0.700"},       {0, "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        simulated.SetParameter("F6", c.word);
        state.DriveEditorOpen = 1;
        Open("");
        ASSERT_EQ(editor->Lines(),
                  std::vector<std::string>{std::string("F6\tSpeed\t") + c.shown + "\tm/s"});
        EXPECT_EQ(Value(), c.shown);
        // Another value first, then the text shown, as the user types it back.
        Type(0, "1");
        Type(0, c.shown);
        EXPECT_EQ(Value(), c.shown);
        simulated.SetParameter("F6", 1234);  // the transfer must bring the word back
        editor->Command(TParaEditorDialog::kTransfer);
        EXPECT_TRUE(services.MessageTexts().empty());
        EXPECT_EQ(simulated.Parameter("F6"), c.word);
        editor.reset();
    }
}

// A typed value of more than 18 significant digits stands for a value strictly between its first
// 18 digits and one unit of the 18th further: it is taken where every value there gives one raw
// value (also where the further end is a step of the factor itself), and refused where they give
// two, with the reason told. What is taken reaches the drive and is shown as the value of the
// word it gave.
TEST_F(ParaEditorTest, ATypedValueOfManyDigitsIsTakenOrRefusedWithAReason) {
    Write("anlage.cfg",
          "[Parameter]\r\n"
          "F3=Ramp;0x0000;s;0;200;0.5;0x00210000;f\r\n"
          "F5=Time;0x0000;s;0;32767;0.100000;0x00210000;f\r\n"
          "F6=Period;0x0000;ms;32767;1;1000.000000;0x00250000;f\r\n");
    simulated.SetParameter("F3", 12);
    simulated.SetParameter("F5", 77);
    simulated.SetParameter("F6", 5);
    state.DriveEditorOpen = 1;
    Open("");
    const struct {
        const char* key;
        int line;
        const char* typed;
        const char* shown;  // nothing: refused because the digits decide
        int raw;            // what the drive holds after the transfer
    } cases[] = {
        {"F3", 0, "12.30000000000000000001", "12.000", 24},  // 24 at either end
        {"F3", 0, "12.49999999999999999999", "12.000", 24},  // below 12.5 (raw 25) all along
        {"F3", 0, "12.50000000000000000001", "12.500", 25},
        {"F5", 1, "0.0999999999999999999999999", "0.000", 0},
        {"F5", 1, "3276.7999999999999999999999", "3276.700", 32767},
        {"F6", 2, "0.03051757812500000000001", "0.031", 32767},  // 1000 / 32768 is the far end
        // 1000 / 333.333... lies on either side of 3 between the ends: the digits decide.
        {"F6", 2, "333.33333333333333333333", nullptr, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        services.Clear();
        const std::string before = editor->Lines()[static_cast<std::size_t>(c.line)];
        Type(c.line, c.typed);
        if (c.shown) {
            EXPECT_EQ(Value(), c.shown);
            EXPECT_TRUE(services.MessageTexts().empty());
            editor->Command(TParaEditorDialog::kTransfer);
            EXPECT_TRUE(services.MessageTexts().empty());
        } else {
            EXPECT_EQ(editor->Lines()[static_cast<std::size_t>(c.line)], before);
            ASSERT_EQ(services.MessageTexts().size(), 1u);
            EXPECT_EQ(services.MessageTexts()[0], language->Text(13872));
            EXPECT_EQ(services.Shown()[0].caption, "Warning - message no. 1711");
        }
        EXPECT_EQ(simulated.Parameter(c.key), c.raw);
    }
}

TEST_F(ParaEditorTest, ControlsFollowTheWindowSizeFromTheFirstRecordedLayout) {
    Open("");
    auto bounds = [this](int id) { return editor->Item(id)->BoundsRect(); };
    editor->SetBounds(0, 0, 600, 400);  // the first size is recorded
    const auto list = bounds(TParaEditorDialog::kList);
    const auto value = bounds(TParaEditorDialog::kValue);
    const auto close = bounds(TParaEditorDialog::kClose);
    const auto companion = bounds(TParaEditorDialog::kValueCompanion);
    editor->SetBounds(0, 0, 700, 450);
    EXPECT_EQ(bounds(TParaEditorDialog::kList).Height(), list.Height() + 50);
    EXPECT_EQ(bounds(TParaEditorDialog::kList).Width(), list.Width());
    EXPECT_EQ(bounds(TParaEditorDialog::kValue).Width(), value.Width() + 100);
    EXPECT_EQ(bounds(TParaEditorDialog::kClose).Top, close.Top + 50);
    EXPECT_EQ(bounds(TParaEditorDialog::kClose).Left, close.Left);
    EXPECT_EQ(bounds(TParaEditorDialog::kValueCompanion), companion);
}

TEST_F(ParaEditorTest, TheMenuCommandsReachTheEditorAndTheMotorDataDialog) {
    editor.reset();
    drive.reset();
    korvane::CsApplication::Hooks hooks;
    hooks.windows = [](korvane::CsApplication& application) {
        korvane::CsMdiClient::Windows windows;
        korvane::ConnectParameterEditors(windows, application, korvane::FileOperations{});
        return windows;
    };
    korvane::CsApplication& app = MakeApplication(hooks);  // it loads its own language
    ASSERT_EQ(app.BuildMainWindow(), std::nullopt);
    korvane::ApplicationCommands commands(app, korvane::FileOperations{});
    ChooseDrive(Settings().Session, 1, 2075);
    // The drive object on the simulated drive, as the fixture made it.
    app.SetDrive(std::make_unique<korvane::TQLT>(
        Settings(), nullptr, std::make_unique<SelectiveComThread>(simulated, loop), loop));
    EXPECT_TRUE(app.Commands().Handles(10016));

    korvane::CsMdiClient& client = *app.MdiClient();
    ASSERT_TRUE(client.Commands().Execute(korvane::CsMdiClient::kCmNewParaEditor));
    ASSERT_EQ(client.Children().size(), 1u);
    EXPECT_EQ(client.State().DriveEditorOpen, 1);
    EXPECT_EQ(app.EditorFlag(), 0);
    auto* child = dynamic_cast<korvane::TParaEditorChild*>(client.Children()[0].get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Editor().Lines().size(), 2u);

    // Closed by the user, the editor gives itself back and clears its mark.
    child->Editor().Command(TParaEditorDialog::kClose);
    loop.Advance(0);
    EXPECT_TRUE(client.Children().empty());
    EXPECT_EQ(client.State().DriveEditorOpen, 0);
    EXPECT_EQ(app.EditorFlag(), 1);
    app.TermInstance(0);
}

}  // namespace
