#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "MappedPorts.h"
#include "ShellFixture.h"
#include "platform/text/FileLock.h"
#include "platform/text/TextFile.h"
#include "pultrix/description/RecordDefinitions.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WithoutRootRights.h"

namespace {

using shelltest::ReadFixture;

class SettingsFileTest : public shelltest::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        WriteFile("general.csv", ReadFixture("general.csv"));
        // The start-up scan fills the port lists with the ports that open: eight of them.
        ports_ = std::make_unique<shelltest::MappedPorts>(8);
    }

    // Sets a state different from every default.
    void ChangeState(pultrix::PultrixProgram& p) {
        Main().LanguageItem(3).Click();
        for (int k = 1; k <= 4; ++k) {
            auto& row = p.FormSet.Channel(k);
            row.UnitAddress.SetValue(10 * k);
            row.Port.SetItemIndex(k + 1);
            row.BaudRate.SetItemIndex(k - 1);
            row.LineFormat.SetItemIndex(4 - k);
            row.IpAddress.SetText("10.0.0." + std::to_string(k));
        }
        p.FormPar.SetBounds(30, 200, p.FormPar.Width(), p.FormPar.Height());
        p.FormOsc.SetBounds(7, 9, p.FormOsc.Width(), p.FormOsc.Height());
        p.FormData.SetBounds(40, 50, p.FormData.Width(), p.FormData.Height());
        p.FormPanel.SetBounds(60, 70, p.FormPanel.Width(), p.FormPanel.Height());
        p.FormPar.CBOLE.SetChecked(true);
        auto& table = p.Records.Values(1);
        table.SetRowCount(3);
        table.SetCell(pultrix::kRecDraw, 1, "ON");
        table.SetCell(pultrix::kRecColor, 2, "255");
        table.SetCell(pultrix::kRecMin, 1, "-10");
        table.SetCell(pultrix::kRecMax, 2, "50");
    }

    // A start and a close, which saves "settings.set".
    void StartAndClose() {
        Start();
        Main().Close();
        program.reset();
    }

    std::unique_ptr<shelltest::MappedPorts> ports_;
};

TEST_F(SettingsFileTest, WrittenFileHasTheLayout) {
    auto& p = Start();
    ChangeState(p);
    Main().SettingsSaveMode = pultrix::kSaveDefault;
    Main().MenuSaveSettingsClick();
    const auto lines = FileLines("settings.set");
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0],
              "Language;Address1;Port1;Baudrate1;Parity1;Address2;Port2;Baudrate2;"
              "Parity2;Address3;Port3;Baudrate3;Parity3;Address4;Port4;Baudrate4;Parity4;");
    EXPECT_EQ(lines[1], "3;10;3;1;4;20;4;2;3;30;5;3;2;40;6;4;1;");
    EXPECT_EQ(lines[2], "[Oscilloscope1];2;");
    EXPECT_EQ(lines[3], "Draw;ON;;");
    EXPECT_EQ(lines[4], "Color;;255;");
    EXPECT_EQ(lines[5], "Min;-10;;");
    EXPECT_EQ(lines[6], "Max;;50;");
    EXPECT_EQ(lines[7], "[Oscilloscope2];0;");
    EXPECT_EQ(lines[8], "Draw;");
    EXPECT_EQ(lines[22], "[FormSet];1;1;" + std::to_string(p.FormSet.Height()) + ";" +
                             std::to_string(p.FormSet.Width()) + ";");
    EXPECT_EQ(lines[23].substr(0, 17), "[FormPar];30;200;");
    EXPECT_EQ(lines[28], "[IP address 2];10.0.0.2;");
    EXPECT_EQ(lines[31], "[OnLine Edit];on;");
    EXPECT_EQ(Main().SettingsSaveMode, pultrix::kSaveAsk);
}

TEST_F(SettingsFileTest, FileWrittenByTheProgramReadsBackToTheSameState) {
    auto& first = Start();
    ChangeState(first);
    Main().SettingsSaveMode = pultrix::kSaveDefault;
    Main().MenuSaveSettingsClick();
    const auto written = FileLines("settings.set");
    program.reset();

    auto& second = Start();
    EXPECT_EQ(Main().CheckedLanguage(), 3);
    EXPECT_EQ(second.FormPar.Left(), 30);
    EXPECT_EQ(second.FormPanel.Top(), 70);
    EXPECT_EQ(second.FormSet.Left(), 1);
    EXPECT_TRUE(second.FormPar.CBOLE.Checked());
    // The recorder blocks are the record loader's; give the table its rows back as a device
    // file would before comparing the whole file.
    auto& table = second.Records.Values(1);
    table.SetRowCount(3);
    table.SetCell(pultrix::kRecDraw, 1, "ON");
    table.SetCell(pultrix::kRecColor, 2, "255");
    table.SetCell(pultrix::kRecMin, 1, "-10");
    table.SetCell(pultrix::kRecMax, 2, "50");
    Main().SettingsSaveMode = pultrix::kSaveDefault;
    Main().MenuSaveSettingsClick();
    EXPECT_EQ(FileLines("settings.set"), written);
}

TEST_F(SettingsFileTest, DamagedFilesAtStartUp) {
    struct Case {
        const char* name;
        const char* channelLine;
        int checkedLanguage;
        int address1;
        int port2Index;
        bool reported;
    };
    const Case cases[] = {
        {"language out of range", "11;5;2;3;2;6;3;3;2;7;1;3;2;8;1;3;2;", 0, 5, 2, false},
        {"letter in the address", "2;x;2;3;2;6;3;3;2;7;1;3;2;8;1;3;2;", 2, 1, 2, false},
        // The port is not read: the field stays empty as the start-up scan left it.
        {"malformed number", "2;5;2;3;2;6;1-2;3;2;7;1;3;2;8;1;3;2;", 2, 5, -1, true},
        {"empty file", nullptr, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        WriteFile("settings.set", c.channelLine ? std::string("Language;\r\n") + c.channelLine +
                                                      "\r\n[FormPar];5000;9000;1;1;\r\n"
                                                      "[IP address 2];1 2 . 3;\r\n"
                                                : std::string());
        auto& p = Start();
        EXPECT_TRUE(Main().StartedUp());
        EXPECT_EQ(Main().CheckedLanguage(), c.checkedLanguage);
        EXPECT_EQ(p.FormSet.Channel(1).UnitAddress.Value(), c.address1);
        if (c.channelLine) {
            EXPECT_EQ(p.FormSet.Channel(2).Port.ItemIndex(), c.port2Index);
            EXPECT_EQ(p.FormPar.Left(), 1);  // pulled back into the main window
            EXPECT_EQ(p.FormPar.Top(), 1);
            EXPECT_EQ(p.FormSet.Channel(2).IpAddress.Text(), "12.3");
        }
        EXPECT_EQ(!dialogs.MessageTexts().empty(), c.reported);
        program.reset();
    }
}

TEST_F(SettingsFileTest, OpenSettingsRejectsALetterAndReadsNoPlaces) {
    WriteFile("other.set",
              "Language;\r\n1;5;x;3;2;6;3;3;2;7;1;3;2;8;1;3;2;\r\n[FormSet];40;50;1;1;\r\n");
    auto& p = Start();
    dialogs.AnswerFileDialog(Path("other.set"));
    Main().MenuOpenSettings.UserClick();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "'x' is not a valid integer value");
    EXPECT_EQ(p.FormSet.Channel(1).UnitAddress.Value(), 5);
    EXPECT_EQ(p.FormSet.Left(), 1);
    EXPECT_EQ(Main().OpenedSettingsPath, Path("other.set"));

    WriteFile("other.set",
              "Language;\r\n2;5;2;3;2;6;3;3;2;7;1;3;2;8;1;3;2;\r\n[FormSet];40;-50;1;1;\r\n");
    dialogs.AnswerFileDialog(Path("other.set"));
    Main().MenuOpenSettings.UserClick();
    EXPECT_EQ(p.FormSet.Left(), 40);
    EXPECT_EQ(p.FormSet.Top(), -50);
    EXPECT_EQ(Main().CheckedLanguage(), 2);
}

TEST_F(SettingsFileTest, PlacesAndPositionsBeyondAScreenOrAListAreNotApplied) {
    const std::string file =
        "Language;\r\n2;5;-2147483648;-2147483648;-2147483648;6;3;3;2;7;1;3;2;8;1;3;2;\r\n"
        "[FormCon];2147483647;70;1;1;\r\n[FormDat];40;-2147483648;1;1;\r\n"
        "[FormOsc];32768;5;1;1;\r\n[FormPar];-32767;32767;1;1;\r\n";
    WriteFile("settings.set", file);
    WriteFile("other.set", file);
    auto& p = Start();
    const std::pair<int, int> panel{p.FormPanel.Left(), p.FormPanel.Top()};
    const std::pair<int, int> data{p.FormData.Left(), p.FormData.Top()};
    const std::pair<int, int> osc{p.FormOsc.Left(), p.FormOsc.Top()};
    auto expectRead = [&] {
        const auto& one = p.FormSet.Channel(1);
        EXPECT_EQ(one.UnitAddress.Value(), 5);
        EXPECT_EQ(one.Port.ItemIndex(), -1);
        EXPECT_EQ(one.BaudRate.ItemIndex(), -1);
        EXPECT_EQ(one.LineFormat.ItemIndex(), -1);
        EXPECT_EQ(p.FormSet.Channel(2).Port.ItemIndex(), 2);
        EXPECT_EQ(p.FormSet.Channel(4).UnitAddress.Value(), 8);
        EXPECT_EQ(std::make_pair(p.FormPanel.Left(), p.FormPanel.Top()), panel);
        EXPECT_EQ(std::make_pair(p.FormData.Left(), p.FormData.Top()), data);
        EXPECT_EQ(std::make_pair(p.FormOsc.Left(), p.FormOsc.Top()), osc);
        EXPECT_EQ(Main().CheckedLanguage(), 2);
    };
    expectRead();
    EXPECT_TRUE(dialogs.MessageTexts().empty());

    // "Open Settings..." reads the same file strictly and places the window the start-up pulled
    // back.
    dialogs.AnswerFileDialog(Path("other.set"));
    Main().MenuOpenSettings.UserClick();
    EXPECT_TRUE(reported.empty());
    expectRead();
    EXPECT_EQ(p.FormPar.Left(), -32767);
    EXPECT_EQ(p.FormPar.Top(), 32767);
}

TEST_F(SettingsFileTest, InteractiveSaveCancelAndFailure) {
    Start();
    dialogs.CancelFileDialog();
    Main().MenuSaveSettings.Click();
    EXPECT_FALSE(Exists("settings.set"));
    EXPECT_EQ(Main().SettingsSaveMode, pultrix::kSaveAsk);

    dialogs.AnswerFileDialog(Path("missing-folder/my.set"));
    Main().MenuSaveSettings.Click();
    ASSERT_EQ(dialogs.MessageTexts().size(), 1u);
    EXPECT_NE(dialogs.MessageTexts()[0].find("my.set"), std::string::npos);

    dialogs.AnswerFileDialog(Path("mine.set"));
    Main().MenuSaveSettings.Click();
    EXPECT_EQ(FileLines("mine.set").size(), 32u);
    EXPECT_EQ(dialogs.Shown().back().file.filter, "Settings (*.set)|*.set");

    // A file the user may write but not read is not replaced by one that lacks its lines: the
    // save is refused with the reason, and the file stays byte for byte.
    WriteFile("blind.set", "kept\r\n");
    std::filesystem::permissions(Path("blind.set"), std::filesystem::perms::owner_write);
    const std::optional<int> blind = test_support::RunWithoutRootRights(Path("."), [&] {
        dialogs.Clear();
        dialogs.AnswerFileDialog(Path("blind.set"));
        Main().MenuSaveSettings.Click();
        return dialogs.MessageTexts() ==
                       std::vector<std::string>{"Settings not saved: cannot write " +
                                                Path("blind.set") + " (Permission denied)"}
                   ? 0
                   : 1;
    });
    std::filesystem::permissions(Path("blind.set"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
    if (blind) {
        EXPECT_EQ(*blind, 0);
    }
    EXPECT_EQ(FileLines("blind.set"), std::vector<std::string>{"kept"});

    // A full disk is named in the message, and the file stays as it was.
    std::filesystem::create_directories(Path("disk"));
    const std::optional<std::string> full = test_support::RunOnSmallDisk(Path("disk"), 16, [&] {
        WriteFile("disk/full.set", "old");
        std::ofstream filler(Path("disk/filler"), std::ios::binary);
        while (filler << std::string(1024, 'x') << std::flush) {
        }
        dialogs.Clear();
        dialogs.AnswerFileDialog(Path("disk/full.set"));
        Main().MenuSaveSettings.Click();
        std::string failed;
        const std::vector<std::string> expected = {"Settings not saved: cannot write " +
                                                   Path("disk/full.set") +
                                                   " (No space left on device)"};
        if (dialogs.MessageTexts() != expected)
            failed = "the messages shown were " + ::testing::PrintToString(dialogs.MessageTexts()) +
                     ", not " + ::testing::PrintToString(expected);
        if (FileLines("disk/full.set") != std::vector<std::string>{"old"})
            failed += "; the file holds " + ::testing::PrintToString(FileLines("disk/full.set"));
        return failed;
    });
    if (full) {
        EXPECT_EQ(*full, "");
    }
}

// Lines of a settings file by their labels: each line as its label (the text before its first
// ';') and the rest of it from that ';' on, so that the two together are the line.
using LabelledLines = std::vector<std::pair<std::string, std::string>>;

LabelledLines ByLabel(const std::vector<std::string>& lines) {
    LabelledLines labelled;
    for (const std::string& line : lines) {
        const std::size_t end = std::min(line.find(';'), line.size());
        labelled.emplace_back(line.substr(0, end), line.substr(end));
    }
    return labelled;
}

// The recorder block of `unit` in the lines of a settings file, found by its name wherever it
// stands: its name line and the lines after it up to the next bracketed name, by their labels.
LabelledLines RecorderBlock(const std::vector<std::string>& lines, int unit) {
    const std::string name = "[Oscilloscope" + std::to_string(unit) + "];";
    const auto start = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(name);
    });
    if (start == lines.end())
        return {};
    const auto end = std::find_if(start + 1, lines.end(),
                                  [](const std::string& line) { return line.starts_with('['); });
    return ByLabel(std::vector<std::string>(start, end));
}

// The bracketed names of the blocks of a settings file, in the order the file holds them.
std::vector<std::string> BlockNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const auto& [label, rest] : ByLabel(lines))
        if (label.starts_with('['))
            names.push_back(label);
    return names;
}

// A unit without channel rows keeps the block the replaced file holds for it, when the file holds
// it whole; a unit with rows writes its own.
TEST_F(SettingsFileTest, AUnitWithoutChannelRowsKeepsTheChoicesTheFileHolds) {
    const std::vector<std::string> unit2 = {"[Oscilloscope2];3;", "Draw;ON;;ON;",
                                            "Color;255;;65280;", "Min;0;P;0;", "Max;100;50;1000;"};
    std::string file =
        "Language;Address1;Port1;Baudrate1;Parity1;Address2;Port2;Baudrate2;"
        "Parity2;Address3;Port3;Baudrate3;Parity3;Address4;Port4;Baudrate4;Parity4;"
        "\r\n1;1;1;4;1;2;0;3;2;3;0;3;2;4;0;3;2;\r\n"
        "[Oscilloscope1];1;\r\nDraw;ON;\r\nColor;255;\r\nMin;0;\r\nMax;9;\r\n";
    for (const std::string& line : unit2)
        file += line + "\r\n";
    file += "[Oscilloscope4];3;\r\nDraw;ON;;;\r\n";  // cut short by the end of the file
    WriteFile("settings.set", file);
    auto& p = Start();
    auto& table = p.Records.Values(1);
    table.SetRowCount(3);
    table.SetCell(pultrix::kRecDraw, 2, "ON");
    table.SetCell(pultrix::kRecColor, 2, "65535");

    Main().SettingsSaveMode = pultrix::kSaveDefault;
    Main().MenuSaveSettingsClick();
    const auto lines = FileLines("settings.set");
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(RecorderBlock(lines, 1),
              ByLabel({"[Oscilloscope1];2;", "Draw;;ON;", "Color;;65535;", "Min;;;", "Max;;;"}));
    EXPECT_EQ(RecorderBlock(lines, 2), ByLabel(unit2));
    // The file holds no block for unit 3 and one cut short for unit 4: both are written empty.
    for (int unit : {3, 4}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(RecorderBlock(lines, unit),
                  ByLabel({"[Oscilloscope" + std::to_string(unit) + "];0;", "Draw;", "Color;",
                           "Min;", "Max;"}));
    }
    const std::vector<std::string> names = BlockNames(lines);
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"[Oscilloscope1]", "[Oscilloscope2]", "[Oscilloscope3]",
                                        "[Oscilloscope4]", "[FormSet]"}));
}

// A damaged recorder block (a line missing, or another line in the place of one of its own) is
// written anew, empty, at the close; the other units keep their blocks as the file has them. The
// start and close after that give the same bytes again, however often: the file neither grows
// nor takes in the lines of another block.
TEST_F(SettingsFileTest, ADamagedRecorderBlockIsWrittenAnewAndTheNextSavesGiveTheSameBytes) {
    const std::string head =
        "Language;Address1;Port1;Baudrate1;Parity1;Address2;Port2;Baudrate2;Parity2;Address3;"
        "Port3;Baudrate3;Parity3;Address4;Port4;Baudrate4;Parity4;\r\n"
        "1;1;1;4;1;2;0;3;2;3;0;3;2;4;0;3;2;\r\n";
    const std::string unit1 =
        "[Oscilloscope1];1;\r\nDraw;ON;\r\nColor;255;\r\nMin;0;\r\nMax;9;\r\n";
    const std::string unit2 = "[Oscilloscope2];0;\r\nDraw;\r\nColor;\r\nMin;\r\nMax;\r\n";
    const std::string unit4 =
        "[Oscilloscope4];2;\r\nDraw;ON;;\r\nColor;5;6;\r\nMin;0;1;\r\nMax;7;8;\r\n";
    const struct {
        const char* damage;
        std::string unit3;
    } cases[] = {
        {"the Max line missing", "[Oscilloscope3];2;\r\nDraw;ON;ON;\r\nColor;1;2;\r\nMin;0;0;\r\n"},
        {"the Draw and Color lines swapped",
         "[Oscilloscope3];1;\r\nColor;1;\r\nDraw;ON;\r\nMin;0;\r\nMax;3;\r\n"},
        {"a line of another kind inside",
         "[Oscilloscope3];1;\r\nDraw;ON;\r\n[FormSet];1;1;1;1;\r\nColor;1;\r\nMin;0;\r\n"},
        {"only the name line", "[Oscilloscope3];4;\r\n"},
    };
    const std::vector<std::string> written3 = {"[Oscilloscope3];0;", "Draw;", "Color;", "Min;",
                                               "Max;"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        WriteFile("settings.set", head + unit1 + unit2 + c.unit3 + unit4 +
                                      "[FormSet];1;1;459;831;\r\n[OnLine Edit];off;\r\n");
        StartAndClose();
        const std::string first = FileBytes("settings.set");
        const auto lines = FileLines("settings.set");
        EXPECT_EQ(lines.size(), 32u);
        EXPECT_EQ(RecorderBlock(lines, 3), ByLabel(written3));
        EXPECT_EQ(RecorderBlock(lines, 1), ByLabel(txt::SplitTextLines(unit1)));
        EXPECT_EQ(RecorderBlock(lines, 2), ByLabel(txt::SplitTextLines(unit2)));
        EXPECT_EQ(RecorderBlock(lines, 4), ByLabel(txt::SplitTextLines(unit4)));
        for (int again = 0; again < 2; ++again) {
            StartAndClose();
            EXPECT_EQ(FileBytes("settings.set"), first);
        }
    }
}

// A port that the settings file stores and the start-up scan does not find (its adapter is
// unplugged) is shown as not present and kept: the close writes it back byte for byte, and once
// the adapter is back the next start selects it. Only a port the user chooses is written anew.
TEST_F(SettingsFileTest, AStoredPortTheScanDoesNotFindIsKeptUntilTheUserChoosesAnother) {
    auto& first = Start();
    first.FormSet.Channel(1).Port.UserSelect(7);
    ASSERT_EQ(first.FormSet.Channel(1).Port.Text(), "Com8");
    Main().Close();
    program.reset();
    const std::string stored = FileBytes("settings.set");
    ASSERT_EQ(FileLines("settings.set").at(1).substr(0, 5), "1;1;8");

    shelltest::MappedPorts::Remap(8, shelltest::MappedPorts::MissingDevice(8));
    auto& unplugged = Start();
    EXPECT_EQ(unplugged.FormSet.Channel(1).Port.Count(), 7);
    EXPECT_EQ(unplugged.FormSet.Channel(1).Port.ItemIndex(), -1);
    EXPECT_EQ(unplugged.FormSet.Channel(1).Port.Text(), "(stored port 8 not present)");
    Main().Close();
    program.reset();
    EXPECT_EQ(FileBytes("settings.set"), stored);

    shelltest::MappedPorts::Remap(8, ports_->Pty(8).DevicePath());
    auto& back = Start();
    EXPECT_EQ(back.FormSet.Channel(1).Port.Text(), "Com8");
    // A list dropped down and left without a choice changes nothing; a choice is written.
    back.FormSet.Channel(1).Port.UserDropDown();
    Main().Close();
    program.reset();
    EXPECT_EQ(FileBytes("settings.set"), stored);
    auto& chosen = Start();
    chosen.FormSet.Channel(1).Port.UserSelect(2);
    Main().Close();
    EXPECT_EQ(FileLines("settings.set").at(1).substr(0, 5), "1;1;3");
}

// While another program holds the settings file's update lock, the saves at a channel reset and
// at closing are refused with the reason, and the file stays as it was.
TEST_F(SettingsFileTest, TheSavesAtAResetAndAtClosingSayWhenAnotherProgramHoldsTheFile) {
    auto& p = Start();
    ASSERT_TRUE(p.FormSet.AdCBSaveSettings.Checked());
    WriteFile("settings.set", "held\r\n");
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const txt::FileUpdateLock lock(Path("settings.set"));
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    p.FormSet.Channel(2).Activate.UserClick();
    p.FormSet.Channel(2).Activate.UserClick();  // the untick resets channel 2, which saves
    Main().Close();
    ::kill(holder, SIGKILL);
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);

    const std::string refused = "Settings not saved: cannot write " + Path("settings.set") +
                                " (the settings file is in use by another program)";
    EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{refused, refused}));
    EXPECT_EQ(FileLines("settings.set"), std::vector<std::string>{"held"});
}

TEST_F(SettingsFileTest, AnIpAddressTheFileCannotHoldIsNotSavedAndTheUserIsTold) {
    auto& p = Start();
    ChangeState(p);
    dialogs.AnswerFileDialog(Path("mine.set"));
    Main().MenuSaveSettings.Click();
    const auto saved = FileLines("mine.set");
    // A line break would write a line of its own (read at the next start), a ';' would end the
    // field early.
    const struct {
        int channel;
        const char* typed;
    } typing[] = {{1, "10.0.0.9\r\n[IP address 3];6.6.6.6"}, {2, "10.0.0.8;1"}, {4, "10.0.0.44"}};
    for (const auto& t : typing) {
        auto& row = p.FormSet.Channel(t.channel);
        row.TcpIp.UserClick();
        row.IpAddress.UserSetText(t.typed);
        ASSERT_EQ(row.IpAddress.Text(), t.typed);
    }
    dialogs.AnswerFileDialog(Path("mine.set"));
    Main().MenuSaveSettings.Click();
    const auto lines = FileLines("mine.set");
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[27], saved[27]);
    EXPECT_EQ(lines[28], saved[28]);
    EXPECT_EQ(lines[29], "[IP address 3];10.0.0.3;");
    EXPECT_EQ(lines[30], "[IP address 4];10.0.0.44;");
    EXPECT_EQ(dialogs.MessageTexts(),
              (std::vector<std::string>{
                  "The IP address of channel 1 holds a ';' or a line break, which the settings "
                  "file cannot keep: it is not saved.",
                  "The IP address of channel 2 holds a ';' or a line break, which the settings "
                  "file cannot keep: it is not saved."}));
    // A new file has no address to keep: the field is left empty.
    dialogs.AnswerFileDialog(Path("new.set"));
    Main().MenuSaveSettings.Click();
    EXPECT_EQ(FileLines("new.set")[27], "[IP address 1];;");
}

// A settings file that is no regular file (a link to a device, a FIFO with or without a silent
// writer, a folder) is refused with its reason by the start-up, the save and "Open Settings...":
// it is neither read without end nor waited for, the defaults hold, and nothing is written in
// its place.
TEST_F(SettingsFileTest, ASettingsFileThatIsNoRegularFileIsRefusedWithItsReason) {
    namespace fs = std::filesystem;
    enum class Kind { DeviceLink, Fifo, SilentFifo, Folder };
    const struct {
        Kind kind;
        const char* reason;
    } cases[] = {
        {Kind::DeviceLink, "the file is a device, not a regular file"},
        {Kind::Fifo, "the file is a FIFO, not a regular file"},
        {Kind::SilentFifo, "the file is a FIFO, not a regular file"},
        {Kind::Folder, "Is a directory"},
    };
    const std::string settings = Path("settings.set");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        fs::remove_all(settings);
        int silentWriter = -1;
        if (c.kind == Kind::DeviceLink) {
            ASSERT_EQ(::symlink("/dev/zero", settings.c_str()), 0);
        } else if (c.kind == Kind::Folder) {
            ASSERT_TRUE(fs::create_directory(settings));
        } else {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        }
        if (c.kind == Kind::SilentFifo) {
            silentWriter = ::open(settings.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(silentWriter, 0);
        }

        const std::string said = test_support::RunInChildWithin(
            std::chrono::seconds(60), "the start-up, the save and the open of " + settings, [&] {
                std::string wrong;
                const auto expectShown = [&](const char* step, const std::string& message) {
                    if (dialogs.MessageTexts() != std::vector<std::string>{message})
                        wrong += std::string(step) + " showed " +
                                 ::testing::PrintToString(dialogs.MessageTexts()) + "; ";
                    dialogs.Clear();
                };
                const std::string notRead =
                    "Settings not read: cannot read " + settings + " (" + c.reason + ")";
                auto& p = Start();
                expectShown("the start-up", notRead);
                if (p.FormPar.Left() != 1 || p.FormPar.Top() != 164)
                    wrong += "the parameter window is not at its default place; ";

                Main().SettingsSaveMode = pultrix::kSaveDefault;
                Main().MenuSaveSettingsClick();
                expectShown("the save",
                            "Settings not saved: cannot write " + settings + " (" + c.reason + ")");

                dialogs.AnswerFileDialog(settings);
                Main().MenuOpenSettings.UserClick();
                expectShown("\"Open Settings...\"", notRead);
                if (!Main().OpenedSettingsPath.empty())
                    wrong += "the refused file became the opened settings file; ";
                return wrong;
            });
        if (silentWriter >= 0)
            ::close(silentWriter);
        EXPECT_EQ(said, "");
        switch (c.kind) {
            case Kind::DeviceLink:
                EXPECT_EQ(fs::read_symlink(settings), "/dev/zero");
                break;
            case Kind::Fifo:
            case Kind::SilentFifo:
                EXPECT_TRUE(fs::is_fifo(fs::symlink_status(settings)));
                break;
            case Kind::Folder:
                EXPECT_TRUE(fs::is_empty(settings));
                break;
        }
    }
}

// A channel reset leaves the Draw mark of its rows beside colour 0. A reload whose settings block
// covers fewer rows than the device file lists starts the rows it does not cover not drawn and
// without a colour (not drawn black); a reload without a reset keeps what the user chose there.
TEST_F(SettingsFileTest, AReloadAfterAResetDrawsNoRowTheSettingsDoNotCover) {
    WriteFile("rec.csv",
              "[RECORD VALUES]\r\n1\r\n"
              "30101;Speed;1;rpm;;;N;N;N; ; \r\n30102;Current;1;A;;;N;N;N; ; \r\n"
              "30103;Voltage;1;V;;;N;N;N; ; \r\n%\r\n1;30101;3\r\n[RECORD VALUES]END\r\n");
    const auto settingsCovering = [this](const std::string& block) {
        WriteFile("settings.set", "Language;\r\n1;1;1;4;1;2;0;3;2;3;0;3;2;4;0;3;2;\r\n" + block);
    };
    auto& p = Start();
    // As the handshake does: it names the device file, then loads the record definitions.
    const auto reload = [this, &p] {
        p.Host.SetDeviceFile(2, Path("rec.csv"));
        ASSERT_TRUE(pultrix::LoadRecordDefinitions(2, p.Host, p.Host, p.Records));
    };
    const auto& rows = p.Records.Values(2);
    const auto drawAndColour = [&rows](int row) {
        return std::make_pair(rows.Cell(pultrix::kRecDraw, row),
                              rows.Cell(pultrix::kRecColor, row));
    };
    using Cells = std::pair<std::string, std::string>;

    settingsCovering(
        "[Oscilloscope2];3;\r\nDraw;ON;ON;ON;\r\nColor;255;65280;16711680;\r\n"
        "Min;1;1;1;\r\nMax;100;100;100;\r\n");
    reload();
    ASSERT_EQ(drawAndColour(3), (Cells{"ON", "16711680"}));

    // The failed connect of a later start resets the channel without saving; that start's file
    // was saved with one row for the unit.
    p.Host.ResetChannelAfterFailure('2');
    settingsCovering("[Oscilloscope2];1;\r\nDraw;ON;\r\nColor;255;\r\nMin;1;\r\nMax;100;\r\n");
    reload();
    ASSERT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(drawAndColour(1), (Cells{"ON", "255"}));
    EXPECT_EQ(drawAndColour(2), (Cells{"", ""}));
    EXPECT_EQ(drawAndColour(3), (Cells{"", ""}));

    // A reload of the rows the table holds (a language switch) keeps the user's choice of a row
    // the file does not cover.
    auto& table = p.Records.Values(2);
    table.SetCell(pultrix::kRecDraw, 3, "ON");
    table.SetCell(pultrix::kRecColor, 3, "65535");
    reload();
    EXPECT_EQ(drawAndColour(3), (Cells{"ON", "65535"}));
    EXPECT_EQ(drawAndColour(2), (Cells{"", ""}));
}

}  // namespace
