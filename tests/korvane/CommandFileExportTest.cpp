// The export of a drive's values and blocks into a command file, byte for byte, and its round
// trip through a run into a second drive.
#include <fstream>
#include <sstream>

#include "CommandFileFixture.h"

namespace {

using korvane::ExportCommandFile;

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// scanned again; "@PATH@ and @PATH@" with "a.kom" gives "a.kom and a.kom".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Reads the fixture in binary so its CRLF line ends reach the comparison unchanged.
std::string Golden(const std::string& name) {
    std::ifstream in(std::string(SUITE_FIXTURES) + "/korvane/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class CommandFileExport : public CommandFileTest {
  protected:
    // Only blocks 0 and 7 hold text; the others stay empty, which the blocks-only test relies on.
    void SetUp() override {
        CommandFileTest::SetUp();
        drive_.SetParameter("F3", -12);
        drive_.SetParameter("I", 250);
        drive_.SetWord(0x0B32, -12);
        drive_.SetWord(0x0E6E, 77);
        drive_.SetBlock(0, "X1\rY(2,3)\r");
        drive_.SetBlock(7, "B0\r");
    }
    // The golden file with this machine's path and the footer of this minute.
    std::string Expected(const std::string& golden, const std::string& path) {
        // The path is filled in first, then the footer text from the loaded language.
        return ReplaceAll(ReplaceAll(Golden(golden), "@PATH@", path), "@FOOTER@",
                          language_->Text(13051));
    }
};

TEST_F(CommandFileExport, WritesRulersHeaderVariablePartBlocksAndFooter) {
    loop.SetWallClockStart(1'700'000'000'000);
    // Mode 45 writes a file equal to the golden one, shows one information message and loads the
    // description once, from the CnfPath the fixture set.
    EXPECT_TRUE(ExportCommandFile(*qlt_, nullptr, 45, Path("out.kom"), files_));
    EXPECT_EQ(Read("out.kom"), Expected("export-mode45.kom", Path("out.kom")));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 937"}));
    EXPECT_EQ(descriptionLoads_, (std::vector<std::string>{"2075.cnf"}));
}

TEST_F(CommandFileExport, TheFileIsCompleteWhenTheMessageSaysItIsWritten) {
    Write("old.kom", "previous content\r\n");
    for (const char* name : {"new.kom", "old.kom"}) {
        SCOPED_TRACE(name);
        const bool existed = std::filesystem::exists(Path(name));
        // While the drive is read, the file is as it was: absent, or with its old bytes.
        bool untouched = true;
        // Called on each line sent to the drive: while values are read, an old file must keep its
        // old bytes and a new one must not exist yet.
        thread_->OnSend = [&](const std::string&) {
            untouched = untouched && (existed ? Read(name) == "previous content\r\n"
                                              : !std::filesystem::exists(Path(name)));
        };
        std::string shown;
        // Clearing drops the previous name's messages, so the caption check sees only this export.
        services.Clear();
        // The callback reads the file at the moment the information message is shown, so the
        // comparison proves the file was complete by then.
        services.AnswerMessageBox(rt::IDOK, [&] { shown = Read(name); });
        EXPECT_TRUE(ExportCommandFile(*qlt_, nullptr, 45, Path(name), files_));
        EXPECT_TRUE(untouched);
        EXPECT_EQ(Captions(), (std::vector<std::string>{"Information - message no. 937"}));
        EXPECT_EQ(shown, Expected("export-mode45.kom", Path(name)));
    }
}

TEST_F(CommandFileExport, BlocksOnlyAndNothingAtAll) {
    // Mode 1 writes blocks without the "P=" variable part, each as ":n" followed by its lines with
    // CRLF.
    EXPECT_TRUE(ExportCommandFile(*qlt_, nullptr, 1, Path("blocks.kom"), files_));
    const std::string text = Read("blocks.kom");
    EXPECT_EQ(text.find("P="), std::string::npos);
    EXPECT_NE(text.find("\r\n:0\r\nX1\r\nY(2,3)\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n:7\r\nB0\r\n"), std::string::npos);
    EXPECT_EQ(text.find(":1\r\n"), std::string::npos);  // an empty block is left out

    // Mode 0 still returns true but creates no file.
    EXPECT_TRUE(ExportCommandFile(*qlt_, nullptr, 0, Path("none.kom"), files_));
    EXPECT_FALSE(std::filesystem::exists(Path("none.kom")));
}

TEST_F(CommandFileExport, RefusesWithoutDescriptionOrWritableFile) {
    // Without a description the export returns false, creates no file and shows nothing.
    description_.reset();
    EXPECT_FALSE(ExportCommandFile(*qlt_, nullptr, 15, Path("x.kom"), files_));
    EXPECT_FALSE(std::filesystem::exists(Path("x.kom")));
    EXPECT_TRUE(services.Shown().empty());

    description_ = korvane::DescriptionTexts{};
    // With an empty description but a folder that does not exist, opening fails with message 908.
    EXPECT_FALSE(ExportCommandFile(*qlt_, nullptr, 1, Path("no/such/folder/x.kom"), files_));
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 908"}));
    EXPECT_NE(services.Shown()[0].text.find("cannot be opened"), std::string::npos);
}

TEST_F(CommandFileExport, AFailedReadEndsTheFileWithTheFooter) {
    Write("old.kom", "previous content\r\n");
    // Silences the drive once F5 is requested, so the read fails right after F4.
    thread_->OnSend = [&](const std::string& text) {
        if (text == "F5\r")
            drive_.SetFault(sim207x::Fault::Silent);
    };
    // The export still returns true; it shows error 928 and ends the file after F4's value with
    // ";" and the footer, with no "=P" line.
    EXPECT_TRUE(ExportCommandFile(*qlt_, nullptr, 15, Path("old.kom"), files_));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Error - message no. 928"}));
    const std::string text = Read("old.kom");
    EXPECT_NE(text.find("F4\t\r\n100\r\n;\r\n" + language_->Text(13051) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("=P"), std::string::npos);
}

TEST_F(CommandFileExport, AnExportedFileRunsIntoAnotherDrive) {
    services.AnswerMessageBox(rt::IDOK);
    ASSERT_TRUE(ExportCommandFile(*qlt_, nullptr, 15, Path("all.kom"), files_));

    sim207x::Drive207x target;
    // A second drive object on a fresh simulated drive, sharing the settings, language and loop.
    korvane::TQLT other(settings, language_, std::make_unique<ModelComThread>(target, loop), loop,
                        &host);
    services.Clear();
    // The run's question is answered No.
    services.AnswerMessageBox(rt::IDNO);
    // Mode 25 runs the file into the new drive; every value and both stored blocks then match the
    // source drive.
    EXPECT_EQ(korvane::RunCommandFile(other, nullptr, 25, Path("all.kom"), false, nullptr, files_),
              korvane::RunFailure::NotFailed);
    EXPECT_EQ(target.Parameter("F3"), -12);
    EXPECT_EQ(target.Parameter("I"), 250);
    EXPECT_EQ(target.Word(0x0B32), -12);
    EXPECT_EQ(target.Word(0x0E6E), 77);
    EXPECT_EQ(target.StoredBlock(0), "X1\rY(2,3)\r");
    EXPECT_EQ(target.StoredBlock(7), "B0\r");
}

}  // namespace
