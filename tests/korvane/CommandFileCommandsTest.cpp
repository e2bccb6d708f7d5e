// The menu commands on command files: the run modes, the write guard, the save dialog asked
// again after Retry, the 208x parameter-set files, and a command file written from the
// simulated drive and run back into it.
#include <optional>

#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/TFortschrittDialog.h"
#include "korvane/windows/CommandFileCommands.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace {

using korvane::CommandFileCommands;
using korvane::CsApplication;

// Builds the application's main window, installs a drive object on the simulated drive and writes
// a small 207x description so the commands can name the drive's values; each test then calls Make
// to create the command object under test.
class CommandFileCommandsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        DropLanguage();  // the application loads its own
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        // An empty command-file folder and "par" as the parameter folder; the 208x test expects
        // "par" as the save dialog's initial folder.
        Settings().Profile.KomDir.Set(Path(""));
        Settings().Profile.ParDir.Set(Path("par"));
        // The drive object as the program makes it once the language is loaded.
        auto thread = std::make_unique<SelectiveComThread>(simulated, loop);
        // The raw pointer stays valid after the thread is moved into the drive object, for as long
        // as the application keeps that drive.
        link = thread.get();
        app->SetDrive(std::make_unique<korvane::TQLT>(Settings(), app->Language(),
                                                      std::move(thread), loop, &host));
        drive.reset();
        // A 207x description naming one parameter and one word.
        Write("lift.cfg",
              "[Parameter]\nF3=Acceleration;0x0000;s;-100;100;1.000000;0x00000001;g\n"
              "[Variable]\n0B32=Floor count;0x0b32;[];-32767;32767;1.000000;0x00000001;g\n");
        // The program's own description loader reads this path, which is how "Acceleration"
        // reaches an exported file.
        Settings().Profile.CnfPath.Set(Path("lift.cfg"));
    }
    void TearDown() override {
        // The command object holds a reference to the application, so it is destroyed before the
        // application is ended.
        commands.reset();
        app->TermInstance(0);
        WindowTest::TearDown();
    }
    // Without `files` or `fileServices`: the program's for the test's application object.
    void Make(std::optional<korvane::FileOperations> files = std::nullopt,
              std::optional<korvane::CommandFileServices> fileServices = std::nullopt) {
        // An absent argument falls back to the program's default built for app, so a test replaces
        // only the hooks it needs.
        commands = std::make_unique<CommandFileCommands>(
            *app, files ? std::move(*files) : korvane::FileOperations::Default(*app),
            fileServices ? std::move(*fileServices) : korvane::ProgramCommandFileServices(*app));
    }
    int FileDialogs() const {
        int count = 0;
        // Each open or save dialog adds one, since the comparison converts to 0 or 1; message
        // boxes are not counted.
        for (const auto& shown : services.Shown())
            count += shown.kind == rt::ShownInteraction::Kind::OpenDialog ||
                     shown.kind == rt::ShownInteraction::Kind::SaveDialog;
        return count;
    }

    std::unique_ptr<CommandFileCommands> commands;
};

// Command 10013 picks its mode from the extension, ignoring case: "lift.UPD" and "x.upd" give 25,
// while "lift.kom" and the bare ".upd", which has no name before the dot, give 17. Commands 10011
// and 10012 give 25 and 8 for the paths shown.
TEST(CommandFileRunMode, FollowsTheCommandAndTheUpdateExtension) {
    const struct {
        int command;
        const char* path;
        int mode;
    } cases[] = {
        {10011, "a.kom", 25},    {10012, "a.upd", 8}, {10013, "lift.UPD", 25},
        {10013, "lift.kom", 17}, {10013, ".upd", 17}, {10013, "x.upd", 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(korvane::RunModeOf(c.command, c.path), c.mode) << c.command << " " << c.path;
}

// Values exported to saved.kom through the save dialog are then overwritten on the drive (F3 from
// -12 to 40, the word from 7 to 0); running the same file restores -12 and 7.
TEST_F(CommandFileCommandsTest, AWrittenCommandFileRunsBackIntoTheDrive) {
    Make();
    simulated.SetParameter("F3", -12);
    simulated.SetWord(0x0B32, 7);
    services.AnswerFileDialog(Path("saved.kom"));
    // The export also records saved.kom as the last command file.
    app->Command(CommandFileCommands::kCmExportNoBlocks);
    const std::string text = Read("saved.kom");
    EXPECT_NE(text.find("Acceleration"), std::string::npos);
    EXPECT_EQ(Settings().Profile.LastCommandFile.Value(), Path("saved.kom"));

    simulated.SetParameter("F3", 40);
    simulated.SetWord(0x0B32, 0);
    // The run asks for its file through a dialog of its own, answered with the same name.
    services.AnswerFileDialog(Path("saved.kom"));
    app->Command(CommandFileCommands::kCmRunVariables);
    EXPECT_EQ(simulated.Parameter("F3"), -12);
    EXPECT_EQ(simulated.Word(0x0B32), 7);
}

TEST_F(CommandFileCommandsTest, BlocksWrittenWithEverythingLoadBackIntoTheCommandBuffer) {
    Make();
    // Block lines end in carriage returns alone; exporting everything and loading the buffer
    // brings block 3 back byte for byte after it was emptied.
    simulated.SetBlock(3, "X1\rY(2,3)\r");
    services.AnswerFileDialog(Path("all.kom"));
    app->Command(CommandFileCommands::kCmExportAll);
    EXPECT_EQ(Settings().Profile.LastCommandFile.Value(), Path("all.kom"));
    simulated.SetBlock(3, "");
    services.AnswerFileDialog(Path("all.kom"));
    app->Command(CommandFileCommands::kCmLoadBuffer);
    EXPECT_EQ(simulated.Block(3), "X1\rY(2,3)\r");
}

TEST_F(CommandFileCommandsTest, TheDriveObjectsOwnProgressDialogShowsTheBufferLoad) {
    // A second drive object replaces the one from SetUp, so the checks below see the progress
    // dialog this object made, parented to the main frame.
    Make();
    // The drive object as the program makes it once the language is loaded.
    korvane::TQLT& connected = *app->SetDrive(std::make_unique<korvane::TQLT>(
        Settings(), app->Language(), std::make_unique<SelectiveComThread>(simulated, loop), loop,
        &host));
    auto* progress = dynamic_cast<korvane::TFortschrittDialog*>(connected.ProgressDialog());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->ParentWindow(), &app->Frame());
    EXPECT_FALSE(progress->Visible());
    int shown = 0;
    progress->OnShow = [&] { ++shown; };
    // The file holds a variable part and block 3; the buffer load stores only the block, its CRLF
    // line end turned into a carriage return, shows the dialog once with more than three steps and
    // hides it again.
    Write("load.kom", "P=\r\nF3\r\n4\r\n=P\r\n:3\r\nX1\r\n");
    services.AnswerFileDialog(Path("load.kom"));
    app->Command(CommandFileCommands::kCmLoadBuffer);
    EXPECT_EQ(simulated.Block(3), "X1\r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(progress->Caption(), app->Language()->Text(13227));
    EXPECT_GT(progress->StepCount(), 3);
    EXPECT_FALSE(progress->Visible());
}

TEST_F(CommandFileCommandsTest, AProtectedDriveAsksForNoFile) {
    Make();
    // With word 0x00F2 at 255, each of the eight commands shows one message and none opens a file
    // dialog.
    simulated.SetWord(0x00F2, 255);
    for (int id : {10011, 10012, 10013, 10014, 10018, 10019, 10020, 10021})
        app->Command(id);
    EXPECT_EQ(FileDialogs(), 0);
    EXPECT_EQ(services.MessageTexts().size(), 8u);
}

TEST_F(CommandFileCommandsTest, RetryOnAReadOnlyFileAsksForAnotherNameAndCancelEnds) {
    std::vector<int> answers = {rt::IDRETRY, rt::IDOK};
    std::vector<std::string> asked;
    korvane::FileOperations files;
    // Hands out the queued answers in order and records each path: the first name gets Retry, so
    // the save dialog is shown again and the second name gets OK.
    files.ApplyFilePolicy = [&](const std::string& path, bool ask) {
        EXPECT_TRUE(ask);
        asked.push_back(path);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    korvane::CommandFileServices none;
    // No description is loaded in this test.
    none.loadDescription = [](const std::string&) { return std::nullopt; };
    Make(files, none);
    services.AnswerFileDialog(Path("locked.kom"));
    services.AnswerFileDialog(Path("free.kom"));
    app->Command(CommandFileCommands::kCmExportBlocks);
    EXPECT_EQ(asked, (std::vector<std::string>{Path("locked.kom"), Path("free.kom")}));
    EXPECT_EQ(Settings().Profile.LastCommandFile.Value(), Path("free.kom"));

    // Cancel on the next name ends the export and leaves free.kom as the last command file.
    answers = {rt::IDCANCEL};
    services.AnswerFileDialog(Path("other.kom"));
    app->Command(CommandFileCommands::kCmExportBlocks);
    EXPECT_EQ(Settings().Profile.LastCommandFile.Value(), Path("free.kom"));
}

TEST_F(CommandFileCommandsTest, On208xTheParameterSetGoesThroughParFiles) {
    // The 2082 family sends the parameter export and the variable run through the par-file hooks
    // below; both record their path, and the write hook reports failure.
    Settings().Session.SelectFamilyOf(2082);
    std::vector<std::string> saved, written;
    korvane::CommandFileServices transfers;
    transfers.saveDriveParameters = [&](ui::TForm*, const std::string& path) {
        saved.push_back(path);
        return true;
    };
    transfers.writeParFileToDrive = [&](ui::TForm*, const std::string& path) {
        written.push_back(path);
        return false;
    };
    Make(std::nullopt, transfers);
    // The protection word is asked for by the text protocol; the simulated drive answers 0.
    services.AnswerFileDialog(Path("par/set.par"));
    app->Command(CommandFileCommands::kCmExportParameters);
    ASSERT_EQ(saved, (std::vector<std::string>{Path("par/set.par")}));
    // The first interaction shown is the save dialog, proposing the PAR extension in the ParDir
    // folder set in SetUp.
    const auto dialog = services.Shown().front();
    EXPECT_EQ(dialog.kind, rt::ShownInteraction::Kind::SaveDialog);
    EXPECT_EQ(dialog.file.defaultExt, "PAR");
    EXPECT_EQ(dialog.file.initialDir, Path("par"));
    services.AnswerFileDialog(Path("par/set.par"));
    // The variable run hands the chosen .par file to writeParFileToDrive.
    app->Command(CommandFileCommands::kCmRunVariables);
    EXPECT_EQ(written, (std::vector<std::string>{Path("par/set.par")}));
}

}  // namespace
