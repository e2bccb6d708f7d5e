// Command 10043: a configuration file goes to the editor under its own name; a binary
// description is converted beside it, the old configuration kept as the backup, each text one
// field of its value and an entry whose limits or key cannot be written left out by name. Command
// 10044: a new configuration file from the templates of Korvane.dat, read back by the description
// reader, and the refusals that leave every file as it was.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <regex>

#include "CnfWriter.h"
#include "DriveChoice.h"
#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/windows/DescriptionCommands.h"
#include "platform/os/ProfileFile.h"
#include "tests/support/ChildProcess.h"

namespace {

using korvane::CsApplication;
using korvane::DescriptionCommands;

class DescriptionCommandsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        DropLanguage();  // the application loads its own
        // The main window is built before DescriptionCommands is made over *app. Any value
        // returned here stops the test before the commands exist.
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        commands =
            std::make_unique<DescriptionCommands>(*app, korvane::FileOperations::Default(*app));
        // The editor is never launched. Each path it would open is recorded instead, so an empty
        // `opened` means the command stopped before reaching the editor.
        commands->OpenEditor = [this](const std::string& path) { opened.push_back(path); };
        // F3 has factor 0.5 and a physical maximum of 100, so its written raw maximum is 100 / 0.5
        // = 200. The key 0B32 is expected to land in the Variable section, not Parameter.
        Write("lift.cnf", CnfImage({{.key = "F3",
                                     .address = "1a0",
                                     .text = "Acceleration",
                                     .unit = "s",
                                     .min = 0,
                                     .max = 100,
                                     .factor = 0.5},
                                    {.key = "0B32", .address = "b32", .text = "Floor count"}}));
        Write("lift.cfg", "old");
        Write("lift.bak", "older");
    }
    // The commands object was built over *app, so it is destroyed before the application instance
    // ends and before the base fixture tears down.
    void TearDown() override {
        commands.reset();
        app->TermInstance(0);
        WindowTest::TearDown();
    }

    // The message numbers of the boxes shown, in order.
    std::vector<int> MessageNumbers() const {
        // Only message boxes count; file dialogs and other shown interactions are skipped. A
        // caption without "no. <digits>" adds nothing, and a caption holding "no. 2604" adds 2604.
        std::vector<int> numbers;
        const std::regex number("no\\. ([0-9]+)");
        for (const rt::ShownInteraction& shown : services.Shown()) {
            std::smatch match;
            if (shown.kind == rt::ShownInteraction::Kind::MessageBox &&
                std::regex_search(shown.caption, match, number))
                numbers.push_back(std::stoi(match[1]));
        }
        return numbers;
    }

    std::unique_ptr<DescriptionCommands> commands;
    std::vector<std::string> opened;
};

TEST_F(DescriptionCommandsTest, ABinaryDescriptionIsConvertedAndTheOldFileBecomesTheBackup) {
    // The answers are queued in the order the command asks: the file to open, Yes to the
    // conversion question, then OK.
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDOK);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(Read("lift.bak"), "old");
    // The address 1a0 is written with four hex digits, and the maximum 100 becomes 200 raw units
    // through the factor 0.5.
    EXPECT_EQ(os::ReadProfileString(Path("lift.cfg"), "Parameter", "F3", ""),
              "Acceleration;0x01a0;s;0;200;0.500000;0x00210000;f");
    EXPECT_NE(os::ReadProfileString(Path("lift.cfg"), "Variable", "0B32", ""), "");
    EXPECT_EQ(opened, (std::vector<std::string>{Path("lift.cfg")}));
    // No working file named after the configuration with ".new" is left beside it once the
    // conversion is done.
    EXPECT_FALSE(std::filesystem::exists(Path("lift.cfg.new")));
}

TEST_F(DescriptionCommandsTest,
       TextsAreWrittenAsOneFieldAndUnwritableLimitsOrKeysAreLeftOutByName) {
    // The text is built with an explicit length of 23, so its embedded NUL and the bytes after it
    // stay in the string. F2's maximum of 65536 with factor 2^-20 is outside the integer range in
    // raw units. F3 has no factor. The key "0" stands for its address and so becomes 0B32, which
    // the entry before it already has.
    Write("odd.cnf", CnfImage({{.key = "F1",
                                .address = "1a1",
                                .text = std::string("Speed;max\r\nF9=In\0jected", 23),
                                .unit = "m;s\n",
                                .max = 10},
                               {.key = "F2",
                                .address = "1a2",
                                .text = "Travel",
                                .max = 65536,
                                .factor = std::ldexp(1.0, -20)},
                               {.key = "F3", .address = "1a3", .text = "Broken", .factor = 0},
                               // Keys that would not read back as themselves.
                               {.key = "F4\nF3", .address = "1a4", .text = "Split"},
                               {.key = "F3=x", .address = "1a5", .text = "Equals"},
                               {.key = ";F6", .address = "1a6", .text = "Comment"},
                               {.key = "[F7]", .address = "1a7", .text = "Section"},
                               {.key = " F5", .address = "1a8", .text = "Blank"},
                               // A key an earlier entry has in another letter case, or as the
                               // address it stands for.
                               {.key = "f1", .address = "1a9", .text = "Lower\r\ncase"},
                               {.key = "0B32", .address = "b32", .text = "Floor;count"},
                               {.key = "0", .address = "B32", .text = "Twice"}}));
    // Line breaks are shown as a mark, so that the list stays one paragraph.
    const std::string refusal =
        "These entries have a limit outside the number range, no factor, or a key that cannot be "
        "written or that an earlier entry has already (in any letter case), and are left out: F2 "
        "(Travel), F3 (Broken), F4\xB6"
        "F3 (Split), F3=x (Equals), ;F6 (Comment), [F7] (Section),  "
        "F5 (Blank), f1 (Lower\xB6"
        "case), 0B32 (Twice). Convert the other entries?";
    // Declined: no file is written.
    services.AnswerFileDialog(Path("odd.cnf"));
    // The first run answers Yes to the conversion and Cancel to the list of left-out entries
    // (2619).
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDCANCEL);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    // The question comes first (2604), then the list, whose text is the last message shown.
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2604, 2619}));
    EXPECT_EQ(services.MessageTexts().back(), refusal);
    EXPECT_FALSE(std::filesystem::exists(Path("odd.cfg")));
    EXPECT_TRUE(opened.empty());

    // The recorded interactions are cleared so that the second run's messages are checked on their
    // own.
    services.Clear();
    services.AnswerFileDialog(Path("odd.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDOK);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2604, 2619}));
    EXPECT_EQ(opened, (std::vector<std::string>{Path("odd.cfg")}));
    // Of the eleven entries, only F1 and the first 0B32 remain.
    EXPECT_EQ(os::ReadProfileKeys(Path("odd.cfg"), "Parameter"), (std::vector<std::string>{"F1"}));
    EXPECT_EQ(os::ReadProfileKeys(Path("odd.cfg"), "Variable"), (std::vector<std::string>{"0B32"}));

    // Read back field by field: the separator, the line breaks and the NUL became blanks.
    korvane::TCfgInfo back(Settings());
    // true takes every entry, not only the shown ones, so both written entries come back.
    ASSERT_EQ(back.LoadCnf(Path("odd.cfg"), true), 0);
    ASSERT_EQ(back.Count(), 2);
    const korvane::CfgEntry& speed = back.entries[0];
    EXPECT_EQ(speed.key, "F1");
    // Each of ";", "\r", "\n" and the NUL turned into one blank: "\r\n" became two blanks, and the
    // NUL between "In" and "jected" became one.
    EXPECT_EQ(speed.text, "Speed max  F9=In jected");
    EXPECT_EQ(speed.address, 0x1A1);
    EXPECT_EQ(speed.unit, "m s ");
    EXPECT_EQ(speed.min.AsFloat(), 0.0f);
    EXPECT_EQ(speed.max.AsFloat(), 10.0f);
    EXPECT_EQ(speed.factor, 1.0f);
    // F1 has a key of its own, so the by-name flag is set beside the shown flag.
    EXPECT_EQ(speed.flags, korvane::cfg::kShown | korvane::cfg::kByName);
    EXPECT_EQ(speed.type, 'g');
    EXPECT_EQ(back.entries[1].key, "0B32");
    EXPECT_EQ(back.entries[1].text, "Floor count");
    EXPECT_EQ(back.entries[1].address, 0x0B32);
}

TEST_F(DescriptionCommandsTest, DecliningChangesNoFile) {
    // The first run answers No to the question. The second answers Yes, then Cancel. Neither may
    // touch lift.cfg or lift.bak.
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDNO);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDCANCEL);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(Read("lift.cfg"), "old");
    EXPECT_EQ(Read("lift.bak"), "older");
    EXPECT_TRUE(opened.empty());
}

TEST_F(DescriptionCommandsTest, AConversionThatWritesNothingLeavesTheOldConfigurationInPlace) {
    // Every entry is left out: there is no new file to replace the old one with.
    Write("lift.cnf", CnfImage({{.key = "F3", .address = "1a3", .text = "Broken", .factor = 0}}));
    services.AnswerFileDialog(Path("lift.cnf"));
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerMessageBox(rt::IDOK);
    services.AnswerMessageBox(rt::IDOK);
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    // After the question and the list there are two 2605 boxes. Three answers are queued for these
    // four boxes.
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2604, 2605, 2619, 2605}));
    EXPECT_EQ(Read("lift.cfg"), "old");
    EXPECT_EQ(Read("lift.bak"), "older");
    EXPECT_TRUE(opened.empty());
}

// A configuration that is a FIFO is no file to keep as the backup: the conversion is refused at
// once with its message, in a child process, so that a wait for a writer fails here.
TEST_F(DescriptionCommandsTest, AConfigurationThatIsAFifoIsRefusedWithoutWaitingForIt) {
    // lift.cfg is replaced by a FIFO with mode 0600. Opening it for reading would block until some
    // writer appears.
    std::filesystem::remove(Path("lift.cfg"));
    ASSERT_EQ(::mkfifo(Path("lift.cfg").c_str(), 0600), 0);
    // The command runs in a child process with a 30-second limit; the text passed with it names
    // what a hang would be waiting for. The lambda gathers each mismatch as text and returns it,
    // and an empty string means the child saw what was expected.
    const std::string failed = test_support::RunInChildWithin(
        std::chrono::seconds(30), "a writer to the FIFO lift.cfg", [&]() -> std::string {
            services.AnswerFileDialog(Path("lift.cnf"));
            services.AnswerMessageBox(rt::IDYES);
            services.AnswerMessageBox(rt::IDOK);
            services.AnswerMessageBox(rt::IDOK);
            app->Command(DescriptionCommands::kCmOpenCfgEditor);
            std::string said;
            // Here the list box 2619 is not expected, only the question and two 2605 messages.
            if (MessageNumbers() != std::vector<int>{2604, 2605, 2605})
                said += "messages " + ::testing::PrintToString(MessageNumbers()) + "; ";
            if (!opened.empty())
                said += "the editor opened; ";
            return said;
        });
    EXPECT_EQ(failed, "");
    // The FIFO is still in place, and the backup was not overwritten.
    EXPECT_TRUE(std::filesystem::is_fifo(Path("lift.cfg")));
    EXPECT_EQ(Read("lift.bak"), "older");
}

TEST_F(DescriptionCommandsTest, AnUpperCaseConfigurationOpensUnderItsOwnName) {
    // Lift.CFG and lift.cfg are separate files here. The chosen file already is a configuration,
    // so no question is answered and it opens as named, while the lowercase file still reads
    // "old".
    Write("Lift.CFG", "[Parameter]\n");
    services.AnswerFileDialog(Path("Lift.CFG"));
    app->Command(DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(opened, (std::vector<std::string>{Path("Lift.CFG")}));
    EXPECT_EQ(Read("lift.cfg"), "old");
}

class CfgCreationTest : public DescriptionCommandsTest {
  protected:
    // The file dialog is answered with the name, then command 10044 runs.
    void Create(const std::string& name) {
        services.AnswerFileDialog(Path(name));
        app->Command(DescriptionCommands::kCmConvertCnfToCfg);
    }
    // 207x templates of every parameter key in order, "Text <key>;0x<address>;s;0;100;0.5;
    // 0x00010000;f" with the addresses 0x100 to 0x136 (decimal digits read as hex).
    static std::string ParameterTemplates() {
        std::string text = "[Parameter]\n";
        int address = 100;
        for (const std::string& key : korvane::ParameterKeys207x())
            text += key + "=Text " + key + ";0x" + std::to_string(address++) +
                    ";s;0;100;0.5;0x00010000;f\n";
        return text;
    }
    std::string Value(const std::string& file, const std::string& section,
                      const std::string& key) const {
        return os::ReadProfileString(Path(file), section, key, "<none>");
    }
};

TEST_F(CfgCreationTest, A207xConfigurationHoldsEveryTemplateUnderItsNameAndTheMemoryWords) {
    // The command is expected to be enabled while the session runs offline.
    Settings().Session.RunOffLine();
    EXPECT_TRUE(app->Chain().State(DescriptionCommands::kCmConvertCnfToCfg).Enabled());
    Write("Korvane.dat", ParameterTemplates());
    Create("new");  // the default extension is added
    EXPECT_TRUE(MessageNumbers().empty());
    EXPECT_EQ(opened, (std::vector<std::string>{Path("new.CFG")}));
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), Path("new.CFG"));
    EXPECT_EQ(Ini("Cnf-Datei"), "<none>");  // the settings file keeps its description
    EXPECT_EQ(Ini("Selvik.CfgDir"), dir_.string() + "/");

    const std::string file = "new.CFG";
    EXPECT_EQ(os::ReadProfileKeys(Path(file), "Parameter"), korvane::ParameterKeys207x());
    // The written text is the key itself, not the template's "Text F3".
    EXPECT_EQ(Value(file, "Parameter", "F3"), "F3;0x103;s;0;100;0.5;0x00010000;f");
    EXPECT_EQ(Value(file, "Parameter", "Y1"), "Y1;0x136;s;0;100;0.5;0x00010000;f");
    const std::vector<std::string> words = os::ReadProfileKeys(Path(file), "Variable");
    // 0x0B30 to 0x0DFE in steps of 2 gives (0xDFE - 0xB30) / 2 + 1 = 360 words. 0x0E00 to 0x0E6E
    // gives 56.
    ASSERT_EQ(words.size(), 360u + 56u);
    EXPECT_EQ(words.front(), "0B30");
    EXPECT_EQ(words[359], "0DFE");
    EXPECT_EQ(words[360], "0E00");
    EXPECT_EQ(words.back(), "0E6E");
    EXPECT_EQ(Value(file, "Variable", "0B30"),
              "Speicher 0x0B30;0x0b30;[];-32767;32767;1;0x00000000;g");
    EXPECT_EQ(Value(file, "Variable", "0E6E"),
              "Speicher 0x0E6E;0x0e6e;[];-32767;32767;1;0x00010000;g");

    // The description reader takes the file: every entry, or the shown ones.
    EXPECT_TRUE(korvane::CheckCnfFile(Settings(), Path(file).c_str()));
    korvane::TCfgInfo all(Settings()), shown(Settings());
    ASSERT_EQ(all.LoadCnf(Path(file), true), 0);
    EXPECT_EQ(all.Count(), 37 + 360 + 56);
    ASSERT_EQ(shown.LoadCnf(Path(file), false), 0);
    // The shown load keeps the 37 parameters and the 56 words of the second block, the entries
    // whose flag word is 0x00010000, and drops the first 360 words.
    EXPECT_EQ(shown.Count(), 37 + 56);
    EXPECT_EQ(shown.entries[0].key, "F0");
    EXPECT_EQ(shown.entries[0].text, "F0");
    EXPECT_EQ(shown.entries[0].address, 0x100);
    EXPECT_EQ(shown.entries[37].key, "0E00");
}

TEST_F(CfgCreationTest, A207xTemplateThatIsMissingOrIncompleteIsLeftOut) {
    std::string templates = ParameterTemplates();
    // K is removed entirely, T keeps only three fields, and F7 is emptied. All three are expected
    // to vanish without a message.
    templates = std::regex_replace(templates, std::regex("\nK=[^\n]*"), "");
    templates = std::regex_replace(templates, std::regex("\nT=[^\n]*"), "\nT=Time;0x12;s");
    templates = std::regex_replace(templates, std::regex("\nF7=[^\n]*"), "\nF7=");
    Write("Korvane.dat", templates);
    Create("new.cfg");
    std::vector<std::string> expected = korvane::ParameterKeys207x();
    std::erase_if(expected, [](const std::string& k) { return k == "K" || k == "T" || k == "F7"; });
    EXPECT_EQ(os::ReadProfileKeys(Path("new.cfg"), "Parameter"), expected);
    EXPECT_TRUE(MessageNumbers().empty());
}

TEST_F(CfgCreationTest, A208xConfigurationSelectsByTheFlagWordAndReportsBrokenTemplates) {
    ChooseDrive(Settings().Session, Settings().Session.ComPortNumber, 2082);
    // The third field is the flag word. 8010 and 8001 lead to selection 1; 0010 and 0001 lead to
    // 0. The broken templates are maxunom (empty), maxboost ("zz"), hrampe1 (empty) and hrampe2
    // (two fields). "unknown" gets no selection key.
    Write("Korvane.dat",
          "[Konstanten]\nnennstrom=Rated current;A;10;0;100\n"
          "[Grenzwerte]\n"
          "fmaxabs=Highest frequency;Hz;8010;0;100\n"
          "maxunom=\n"
          "fminabs=Lowest frequency;Hz;0010;0;fmaxabs\n"
          "maxboost=Boost;%;zz;0;10\n"
          "unknown=Thing;x;8010;0;1\n"
          "[Datensatz]\n"
          "fmax=Maximum;Hz;8001;0;fmaxabs\n"
          "hrampe1=\n"
          "fmin=Minimum;Hz;0001;0;fmax\n"
          "hrampe2=Ramp;s\n"
          "[tab]\n"
          "dreh=0;left;right\n"
          "optzk=\n");
    Create("new.cfg");
    // Empty and unreadable templates in file order; then the list texts the language file lacks.
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2609, 2610, 2611, 2612, 1800}));
    const std::string file = "new.cfg";
    EXPECT_EQ(Value(file, "Info", "Umrichter"), "2082");
    EXPECT_EQ(Value(file, "Info", "Firmware"), "unbekannt (wird sp\xe4ter implementiert)");
    // The four data-set keys come first, then the selectable templates in file order. The constant
    // nennstrom gets no selection key.
    EXPECT_EQ(os::ReadProfileKeys(Path(file), "Auswahl"),
              (std::vector<std::string>{"dsatz1", "dsatz2", "dsatz3", "dsatz4", "fmaxabs",
                                        "fminabs", "fmax", "fmin"}));
    // Data sets 1 and 2 share their texts with the variables 98 and 99.
    EXPECT_EQ(Value(file, "Auswahl", "dsatz1"), "1;startv");
    EXPECT_EQ(Value(file, "Auswahl", "dsatz4"), "1;Data set 4");
    EXPECT_EQ(Value(file, "Auswahl", "fmaxabs"), "1;fmaxabs");
    EXPECT_EQ(Value(file, "Auswahl", "fminabs"), "0;fminabs");
    EXPECT_EQ(Value(file, "Auswahl", "fmax"), "1;fmax");
    EXPECT_EQ(Value(file, "Auswahl", "fmin"), "0;fmin");
    EXPECT_EQ(os::ReadProfileKeys(Path(file), "tab"), (std::vector<std::string>{"dreh"}));
    // The empty optzk list is dropped; dreh is written as "0;-" instead of its template's texts.
    EXPECT_EQ(Value(file, "tab", "dreh"), "0;-");
    EXPECT_EQ(opened, (std::vector<std::string>{Path(file)}));

    EXPECT_TRUE(korvane::CheckCnfFile(Settings(), Path(file).c_str()));
    korvane::TCfgInfo description(Settings());
    ASSERT_EQ(description.LoadCnf(Path(file), false), 0);
    std::vector<std::string> keys;
    for (const korvane::CfgEntry& entry : description.entries)
        keys.push_back(entry.key + ((entry.flags & korvane::cfg::kShown) ? "+" : "-"));
    // Read back with only the shown entries, the constant and the entries selected with 0 carry no
    // shown flag.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"nennstrom-", "fmaxabs+", "fminabs-", "fmax+", "fmin-"}));
    EXPECT_EQ(description.entries[1].text, "fmaxabs");
}

TEST_F(CfgCreationTest, RefusalsAndFailuresLeaveTheFilesAsTheyWere) {
    // Without Korvane.dat nothing is asked.
    app->Command(DescriptionCommands::kCmConvertCnfToCfg);
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2606}));
    EXPECT_EQ(services.Shown().size(), 1u);

    // The ReadOnlyCFG section marks shipped, so shipped.cfg is refused (2607) without any
    // question.
    Write("Korvane.dat", ParameterTemplates() + "[ReadOnlyCFG]\nshipped=1\n");
    Write("shipped.cfg", "shipped");
    const struct {
        const char* what;
        const char* file;
        // A non-zero value is queued as the answer.
        int answer;  // to the question about an existing file; 0: none asked
        std::vector<int> messages;
    } cases[] = {
        {"a read-only file", "shipped.cfg", 0, {2607}},
        {"an existing file kept", "lift.cfg", rt::IDCANCEL, {2608}},
        {"a folder that does not exist", "missing/new.cfg", 0, {2608}},
    };
    for (const auto& c : cases) {
        services.Clear();
        if (c.answer)
            services.AnswerMessageBox(c.answer);
        Create(c.file);
        EXPECT_EQ(MessageNumbers(), c.messages) << c.what;
    }
    EXPECT_EQ(services.MessageTexts().back(),
              "The configuration file " + Path("missing/new.cfg") + " could not be written.");
    EXPECT_EQ(Read("shipped.cfg"), "shipped");
    EXPECT_EQ(Read("lift.cfg"), "old");
    // The missing folder is not created, and no path is stored as the description.
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), "");

    // A cancelled dialog ends the command; an accepted question replaces the file whole.
    services.Clear();
    // A cancelled file dialog ends this run without any box. The OK queued next answers the
    // question of the following run.
    services.CancelFileDialog();
    app->Command(DescriptionCommands::kCmConvertCnfToCfg);
    services.AnswerMessageBox(rt::IDOK);
    Create("lift.cfg");
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{2608}));
    EXPECT_EQ(Value("lift.cfg", "Parameter", "F0"), "F0;0x100;s;0;100;0.5;0x00010000;f");
    // Replacing an existing file on creation writes no backup; lift.bak still holds "older".
    EXPECT_EQ(Read("lift.bak"), "older");
    EXPECT_EQ(opened, (std::vector<std::string>{Path("lift.cfg")}));
}

}  // namespace
