// The application's commands: the enablers as a table, the write guard against the simulated
// drive, the HTML pages in the browser, the language change and the about box.
#include <filesystem>

#include "DriveChoice.h"
#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TFSpeicher.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace {

using korvane::ApplicationCommands;
using korvane::CsApplication;

class ApplicationCommandsTest : public WindowTest {
  protected:
    // The window is built before the commands object is made from the application. The session is
    // chosen before the drive is handed over.
    void SetUp() override {
        WindowTest::SetUp();
        DropLanguage();  // the application loads its own
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        commands =
            std::make_unique<ApplicationCommands>(*app, korvane::FileOperations::Default(*app));
        ChooseDrive(Settings().Session, 1, 2075);
        app->SetDrive(std::move(drive));
    }
    // The commands object holds a reference to the application, so it is dropped before the
    // application ends its instance.
    void TearDown() override {
        commands.reset();
        app->TermInstance(0);
        WindowTest::TearDown();
    }
    // Runs an enabler for id through the application's command chain and returns its verdict,
    // without going through a menu or a button.
    bool Enabled(int id) {
        ui::TCommandEnabler enabler(id);
        app->Commands().Evaluate(enabler);
        return enabler.Enabled();
    }

    std::unique_ptr<ApplicationCommands> commands;
};

// Each case sets the family, the on-line choice and the editor count, then checks that every
// listed id comes out enabled or disabled.
TEST_F(ApplicationCommandsTest, DriveCommandsNeedTheLinkTheSeriesAndNoOpenEditor) {
    // Expected disabled when the drive is a 208x.
    const std::vector<int> drive207x = {10011, 10013, 10014, 10018, 10019, 10020, 10034};
    // family 1 chooses 2075 and 0 chooses 2082; offline 1 chooses the session with 0; free 0 sets
    // an editor count of 1.
    const struct {
        const char* what;
        int family, offline, free;
        std::vector<int> enabled, disabled;
    } cases[] = {
        {"207x on line",
         1,
         0,
         1,
         {10011, 10012, 10013, 10014, 10018, 10019, 10020, 10021, 10034},
         {10091, 10092, 10093, 10090}},
        {"off line",
         1,
         1,
         1,
         {10032, 10041, 10043, 10044, 10046, 2001, 2009},
         {10011, 10012, 10013, 10014, 10016, 10018, 10019, 10020, 10021, 10034}},
        {"208x", 0, 0, 1, {10012, 10021}, drive207x},
        {"editor open", 1, 0, 0, {}, {10011, 10012, 10021, 10034}},
    };
    // The cases share one application, so each case sets both the drive and the editor count
    // itself.
    for (const auto& c : cases) {
        ChooseDrive(Settings().Session, c.offline ? 0 : 1, c.family ? 2075 : 2082);
        app->MdiClient()->State().CommandEditorCount = c.free ? 0 : 1;  // an editor open
        for (int id : c.enabled)
            EXPECT_TRUE(Enabled(id)) << c.what << " " << id;
        for (int id : c.disabled)
            EXPECT_FALSE(Enabled(id)) << c.what << " " << id;
    }
    ChooseDrive(Settings().Session, 1, 2075);
    app->MdiClient()->State().CommandEditorCount = 0;
    Settings().Profile.FilePolicyFlags.TakePolicy(true, true,
                                                  true);  // the configuration forbids it
    EXPECT_FALSE(Enabled(10016));
    // A false third argument turns 10016 back on.
    Settings().Profile.FilePolicyFlags.TakePolicy(true, true, false);
    EXPECT_TRUE(Enabled(10016));
    // 10090 was disabled in the first case; a page path beside the description enables it.
    Settings().Profile.CnfHtmlPath.Set(Path("lift.htm"));
    EXPECT_TRUE(Enabled(10090));
}

// With the drive word at 0x00F2 set to 0, the write check passes without a message. With 255 it
// fails and shows exactly one warning.
TEST_F(ApplicationCommandsTest, AProtectedDriveRefusesChangesWithAWarning) {
    simulated.SetWord(0x00F2, 0);
    EXPECT_TRUE(korvane::CheckDriveWritable(*app));
    EXPECT_TRUE(services.MessageTexts().empty());
    simulated.SetWord(0x00F2, 255);
    EXPECT_FALSE(korvane::CheckDriveWritable(*app));
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.Shown().back().caption, "Warnung");
}

// The first run finds the viewer and stores it under "Browser". The second run finds no viewer but
// uses the stored one without asking, so it shows only the start. A path with a space goes to the
// program as a single argument.
TEST_F(ApplicationCommandsTest, PagesOpenInTheStoredOrFoundBrowserWithTheDocumentAsOneArgument) {
    Settings().Profile.HtmlStartPage.Set(Path("start page.htm"));
    services.SetDocumentViewer("/usr/bin/viewer");
    app->Command(ApplicationCommands::kCmStartPage);
    auto shown = services.Shown();
    ASSERT_EQ(shown.back().kind, rt::ShownInteraction::Kind::StartProgram);
    EXPECT_EQ(shown.back().program, "/usr/bin/viewer");
    EXPECT_EQ(shown.back().args, (std::vector<std::string>{Path("start page.htm")}));
    EXPECT_EQ(Ini("Browser"), "/usr/bin/viewer");

    services.Clear();
    services.SetDocumentViewer(std::nullopt);
    app->Command(ApplicationCommands::kCmStartPage);  // the stored browser: no asking
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].program, "/usr/bin/viewer");

    // A description without a page beside it keeps the page command grey; with one it opens.
    Write("lift.cnf", "description");
    // Choosing the cnf file stores its path in the profile and the ini. With no lift.htm beside
    // it, the page path stays empty.
    services.AnswerFileDialog(Path("lift.cnf"));
    app->Command(ApplicationCommands::kCmChooseCnfFile);
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), Path("lift.cnf"));
    EXPECT_EQ(Ini("Cnf-Datei"), Path("lift.cnf"));
    EXPECT_EQ(Settings().Profile.CnfHtmlPath.Value(), "");
    services.Clear();
    // ShowDocument is called directly, past the enabler, to see the warning 2614 it gives for a
    // description without a page.
    commands->ShowDocument(ApplicationCommands::kCmDescriptionPage);
    EXPECT_EQ(services.Shown().back().caption, "Warning - message no. 2614");
    EXPECT_EQ(services.Shown().back().text, "The description lift has no page.");
    // Once lift.htm exists, choosing the same description again finds the page and stores it under
    // "CNF-HTM-Datei".
    Write("lift.htm", "<html></html>");
    services.AnswerFileDialog(Path("lift.cnf"));
    app->Command(ApplicationCommands::kCmChooseCnfFile);
    EXPECT_EQ(Ini("CNF-HTM-Datei"), Path("lift.htm"));
    app->Command(ApplicationCommands::kCmDescriptionPage);
    EXPECT_EQ(services.Shown().back().args, (std::vector<std::string>{Path("lift.htm")}));
}

// The settings file lies in a missing folder, so storing the found browser fails. Warning 204
// carries the system's reason, the box is answered OK, and the page still opens as the third
// interaction.
TEST_F(ApplicationCommandsTest, ABrowserFoundButNotStoredIsToldWithTheReasonAndStillOpens) {
    Settings().Profile.HtmlStartPage.Set(Path("start page.htm"));
    Settings().Profile.UseSettingsFile(Path("missing/Korvane.ini"));
    services.SetDocumentViewer("/usr/bin/viewer");
    services.AnswerMessageBox(rt::IDOK);
    app->Command(ApplicationCommands::kCmStartPage);
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 3u);  // the search for a viewer, the warning, the start
    EXPECT_EQ(shown[1].caption, "Warning - message no. 204");
    EXPECT_EQ(shown[1].text, "The settings file " + Path("missing/Korvane.ini") +
                                 " was not written: No such file or directory.");
    EXPECT_EQ(shown[2].program, "/usr/bin/viewer");
}

TEST_F(ApplicationCommandsTest, ANameWithALineBreakIsNotStoredAndTheUserIsTold) {
    Write("lift.cnf", "description");
    services.AnswerFileDialog(Path("lift.cnf"));
    app->Command(ApplicationCommands::kCmChooseCnfFile);
    // Copy of the ini before the bad choice. The end of the test compares against it to show that
    // nothing was written.
    const std::string stored = Read("Korvane.ini");
    // A name on the disk may hold line breaks, which would write lines of their own into the
    // settings file: here a folder name, and a file name that reads like another key.
    std::filesystem::create_directories(dir_ / "new\nfolder");
    // Both the folder name and the file name hold line breaks; the file name holds CR LF pairs.
    const std::string chosen = Path("new\nfolder/odd\r\n[System]\r\nComPort=9.cnf");
    Write("new\nfolder/odd\r\n[System]\r\nComPort=9.cnf", "description");
    services.Clear();
    // Two answers for two warnings: one for the folder setting and one for the file name, both
    // message 203.
    services.AnswerMessageBox(rt::IDOK);
    services.AnswerMessageBox(rt::IDOK);
    services.AnswerFileDialog(chosen);
    app->Command(ApplicationCommands::kCmChooseCnfFile);
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 3u);
    // In the messages each line break, and each CR LF pair, shows as the single byte used here.
    const std::string visible = Path(
        "new\xB6"
        "folder/");
    EXPECT_EQ(shown[1].caption, "Warning - message no. 203");
    EXPECT_EQ(shown[1].text, "The settings file " + Settings().Profile.IniPath.Get() +
                                 " cannot keep \"" + visible +
                                 "\": it holds a line break. The setting stays as it was.");
    EXPECT_EQ(shown[2].caption, "Warning - message no. 203");
    EXPECT_EQ(shown[2].text, "The settings file " + Settings().Profile.IniPath.Get() +
                                 " cannot keep \"" + visible +
                                 "odd\xB6[System]\xB6"
                                 "ComPort=9.cnf\": it holds a line "
                                 "break. The setting stays as it was.");
    EXPECT_EQ(Read("Korvane.ini"), stored);
    // The choice itself holds for this run.
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), chosen);
}

// Each fault-memory command adds a window. RunModal is replaced so that the about box is read
// instead of shown, and item 10605 holds the language's text name.
TEST_F(ApplicationCommandsTest, FaultMemoryOpensAWindowEachTimeAndTheAboutBoxShowsTheVersions) {
    app->Command(ApplicationCommands::kCmFaultMemory);
    app->Command(ApplicationCommands::kCmFaultMemory);
    EXPECT_EQ(commands->FaultMemoryWindows().size(), 2u);

    std::string shown;
    commands->RunModal = [&](ui::TDialog& dialog) {
        shown = dialog.ItemText(10605);
        return rt::IDOK;
    };
    app->Command(ApplicationCommands::kCmAbout);
    EXPECT_EQ(shown, "Korvane English texts");
}

// OK in the language dialog starts the frame's close query, and a refusal there gives warning
// 2613. Cancel in the dialog never reaches the close query.
TEST_F(ApplicationCommandsTest, ANewLanguageClosesThroughTheNormalClose) {
    bool asked = false;
    app->Frame().OnCloseQuery = [&](bool& canClose) {
        asked = true;
        canClose = false;  // an editor with unsaved changes said no
    };
    commands->RunModal = [](ui::TDialog&) { return rt::IDOK; };
    app->Command(ApplicationCommands::kCmChooseLanguage);
    EXPECT_TRUE(asked);
    EXPECT_EQ(services.Shown().back().caption, "Warning - message no. 2613");

    asked = false;
    commands->RunModal = [](ui::TDialog&) { return rt::IDCANCEL; };
    app->Command(ApplicationCommands::kCmChooseLanguage);
    EXPECT_FALSE(asked);
}

}  // namespace

namespace {

// The chosen cfg file opens in the editor, which shows the text of its only entry, "Speed".
TEST_F(ApplicationCommandsTest, EditingAConfigurationOpensTheConfigurationEditor) {
    Write("lift.cfg", "[Parameter]\r\nF0=Speed;0x0;rpm;0;100;1;0x0;g\r\n");
    services.AnswerFileDialog(Path("lift.cfg"));
    std::string shown;
    commands->RunModal = [&](ui::TDialog& dialog) {
        EXPECT_EQ(dialog.TemplateId(), korvane::kCfgEditorDialog);
        dialog.Create();
        shown = dialog.ItemText(korvane::TCfgEditorDialog::kText);
        return rt::IDCANCEL;
    };
    app->Command(korvane::DescriptionCommands::kCmOpenCfgEditor);
    EXPECT_EQ(shown, "Speed");
}

// The new file's name comes from the file dialog; the entry comes from Korvane.dat. After the
// modal editor returns, the profile points at the new cfg file.
TEST_F(ApplicationCommandsTest, ACreatedConfigurationOpensInTheConfigurationEditor) {
    Write("Korvane.dat", "[Parameter]\r\nF0=Speed;0x0;rpm;0;100;1;0x00010000;g\r\n");
    services.AnswerFileDialog(Path("new.cfg"));
    std::string shown;
    commands->RunModal = [&](ui::TDialog& dialog) {
        EXPECT_EQ(Settings().Profile.CnfPath.Value(), "");  // set once the editor is closed
        dialog.Create();
        shown = dialog.ItemText(korvane::TCfgEditorDialog::kText);
        return rt::IDCANCEL;
    };
    app->Command(korvane::DescriptionCommands::kCmConvertCnfToCfg);
    EXPECT_EQ(shown, "F0");  // the entry's name from the language file
    EXPECT_EQ(Settings().Profile.CnfPath.Value(), Path("new.cfg"));
}

}  // namespace
