/*
 * Takes the application through start and end: building the main window in each shipped language,
 * routing commands and evaluating enablers, context help, failed and successful drive starts, and
 * the language choice on a first start. FakeDrive counts its closes and deletions into a DriveLog
 * owned by the fixture, so a test can check that a created drive was closed and destroyed once.
 * The OnLine hooks make the start dialog choose the on-line session and create a FakeDrive that
 * answers its identity read with a chosen status.
 */
#include "KorvaneFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/TSprachAuswahlDialog.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/ToolbarLayout.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::AppMessage;
using korvane::CsApplication;

// Owned by the fixture and referenced by each FakeDrive, so the counts stay readable after the
// drive is deleted.
struct DriveLog {
    int closed = 0;
    int deleted = 0;
};

// Overrides only the identity read, Close and the destructor, and counts the last two.
class FakeDrive : public korvane::TQLT {
  public:
    // identity is returned unchanged by ReadDriveIdentity, so a status such as kNoReply reaches
    // the start as the drive's answer.
    FakeDrive(korvane::TSystemSettings& settings, DriveLog& log, int identity)
        : TQLT(settings), log_(log), identity_(identity) {}
    ~FakeDrive() override { ++log_.deleted; }
    korvane::DriveResult ReadDriveIdentity() override { return identity_; }
    void Close() override { ++log_.closed; }

  private:
    DriveLog& log_;
    int identity_;
};

class ApplicationTest : public KorvaneTest {
  protected:
    // Returns a pointer to the application the fixture owns, so the tests write app-> throughout.
    CsApplication* MakeApplication(CsApplication::Hooks hooks = {}) {
        return &KorvaneTest::MakeApplication(std::move(hooks));
    }
    // A start dialog that chose COM1 and a drive that answers the identity read with `identity`.
    CsApplication::Hooks OnLine(int identity, int baudRate = 9600) {
        CsApplication::Hooks hooks;
        hooks.startDialog = [](CsApplication& application) {
            korvane::DriveSession& session = application.Settings().Session;
            // Keeps the session's current model number, so only the on-line choice changes.
            session.Choose(1, session.ModelNumber);
            return rt::IDOK;
        };
        // Captures this to reach the fixture's log. The baud rate is stored in the session before
        // the drive exists; the no-reply case passes -1.
        hooks.createDrive = [this, identity, baudRate](
                                CsApplication& application) -> std::unique_ptr<korvane::TQLT> {
            application.Settings().Session.TakeLinkBaudRate(baudRate);
            return std::make_unique<FakeDrive>(application.Settings(), drive, identity);
        };
        return hooks;
    }
    // Reset for each case in loops that create several drives.
    DriveLog drive;
};

// Normal and Maximized both open maximised; only Minimized stays minimised.
TEST_F(ApplicationTest, TheFrameOpensMaximisedUnlessTheProgramStartedMinimised) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    const struct {
        ui::TWindowState start;
        ui::TWindowState opened;
    } cases[] = {{ui::TWindowState::Normal, ui::TWindowState::Maximized},
                 {ui::TWindowState::Maximized, ui::TWindowState::Maximized},
                 {ui::TWindowState::Minimized, ui::TWindowState::Minimized}};
    for (const auto& c : cases) {
        auto app = MakeApplication();
        ASSERT_EQ(app->BuildMainWindow(c.start), std::nullopt);
        EXPECT_EQ(app->Frame().WindowState(), c.opened) << static_cast<int>(c.start);
        app->TermInstance(0);
    }
}

TEST_F(ApplicationTest, OffLineFrameInBothLanguages) {
    // The second hint literal is split after its escape because a hex escape would otherwise take
    // in the 'f' characters that follow it.
    struct Case {
        const char* file;
        const char* firstPopup;
        const char* hint;
    } cases[] = {
        {"englisch.lng", "&File", "Opens a command file in an editor"},
        {"deutsch.lng", "&Datei",
         "\xd6"
         "ffnet eine Befehlsdatei in einem Editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        UseLanguage(ShippedLanguage(c.file));
        auto app = MakeApplication();
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        korvane::MainFrame& frame = app->Frame();
        EXPECT_EQ(frame.Caption(), "Korvane");
        EXPECT_EQ(frame.WindowState(), ui::TWindowState::Maximized);
        // No start hooks are given, so the frame comes up off line with no drive.
        EXPECT_EQ(app->Settings().Session.OfflineFlag, 1);
        EXPECT_EQ(app->Drive(), nullptr);
        ASSERT_NE(frame.Menu(), nullptr);
        EXPECT_EQ(frame.Menu()->Count(), 5);
        EXPECT_EQ(frame.Menu()->Item(0)->Caption(), c.firstPopup);
        EXPECT_EQ(frame.TemplateMenu()->ItemOf(10057)->ShortCut(), "Ctrl+O");

        const auto& gadgets = frame.ToolBar()->Gadgets();
        // The toolbar holds the gadgets of ToolbarGadgets, in the same order.
        ASSERT_EQ(gadgets.size(), korvane::ToolbarGadgets().size());
        for (std::size_t i = 0; i < gadgets.size(); ++i)
            EXPECT_EQ(gadgets[i].command, korvane::ToolbarGadgets()[i].command);
        EXPECT_EQ(gadgets[0].button->Hint(), c.hint);
        EXPECT_EQ(gadgets[0].picture.Width(), 16);

        // Without handlers the document and drive commands are grey; help and exit are not.
        EXPECT_FALSE(frame.TemplateMenu()->ItemOf(10057)->Enabled());
        EXPECT_FALSE(frame.ToolBar()->ButtonOf(10080)->Enabled());
        EXPECT_TRUE(frame.TemplateMenu()->ItemOf(2001)->Enabled());
        EXPECT_TRUE(frame.ToolBar()->ButtonOf(2001)->Enabled());
        EXPECT_TRUE(frame.TemplateMenu()->ItemOf(korvane::kCmExit)->Enabled());

        frame.ShowHint(10057);
        EXPECT_EQ(frame.StatusBar()->Text(), c.hint);
        // The file filter is language text 13402, and the initial folder is the profile's KomDir.
        EXPECT_EQ(app->FileData.filter, app->Language()->Text(13402));
        EXPECT_EQ(app->FileData.initialDir, app->Settings().Profile.KomDir.Value());
        // TermInstance returns 0 and unloads the language, which leaves Language() null.
        EXPECT_EQ(app->TermInstance(0), 0);
        EXPECT_EQ(app->Language(), nullptr);
    }
    EXPECT_TRUE(services.MessageTexts().empty());
}

// 10080 is bound on the MDI client with an enabler that reads editorFree. 10032 is bound on both
// the application and a child, which shows that an active child's binding wins.
TEST_F(ApplicationTest, CommandsRunAlongTheChainAndEnablersDecide) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    auto app = MakeApplication();
    ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
    std::vector<std::string> ran;
    bool editorFree = false;
    ui::CommandTarget child;
    app->MdiClient()->Commands().Bind(10080, [&] { ran.push_back("client 10080"); });
    app->MdiClient()->Commands().BindEnabler(10080,
                                             [&](ui::TCommandEnabler& e) { e.Enable(editorFree); });
    app->Commands().Bind(10032, [&] { ran.push_back("application 10032"); });
    child.Bind(10032, [&] { ran.push_back("child 10032"); });

    // IdleAction evaluates the enablers at once; later, loop.Advance(300) lets the timed idle
    // evaluation run.
    app->IdleAction();
    auto& frame = app->Frame();
    EXPECT_FALSE(frame.TemplateMenu()->ItemOf(10080)->Enabled());
    EXPECT_TRUE(frame.TemplateMenu()->ItemOf(10032)->Enabled());
    editorFree = true;
    loop.Advance(300);  // the idle evaluation
    EXPECT_TRUE(frame.ToolBar()->ButtonOf(10080)->Enabled());
    editorFree = false;
    frame.Menu()->Item(2)->UserPopup();  // opening a menu evaluates the enablers too
    EXPECT_FALSE(frame.TemplateMenu()->ItemOf(10080)->Enabled());
    frame.TemplateMenu()->ItemOf(10080)->UserHighlight();
    EXPECT_EQ(frame.StatusBar()->Text(), "Reads the drive parameters into an editor");

    // The menu click comes before any child is active, so the application handles it. After
    // SetActiveChildCommands the toolbar click reaches the child instead.
    frame.TemplateMenu()->ItemOf(10032)->UserClick();
    app->SetActiveChildCommands(&child);
    frame.ToolBar()->ButtonOf(10032)->UserMouseDown(ui::TMouseButton::Left, 1, 1);
    // A posted command waits in the queue, so ran holds no client entry until ProcessMessages runs
    // it.
    app->PostCommand(10080);
    app->Command(10099);  // nobody handles it: nothing happens
    EXPECT_EQ(ran, (std::vector<std::string>{"application 10032", "child 10032"}));
    loop.ProcessMessages();
    EXPECT_EQ(ran.back(), "client 10080");
    app->TermInstance(0);
}

TEST_F(ApplicationTest, ContextHelpTakesCommandsUntilEscape) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    auto app = MakeApplication();
    ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
    int runs = 0;
    app->Commands().Bind(10032, [&] { ++runs; });
    using Kind = AppMessage::Kind;
    // true means with Shift.
    EXPECT_TRUE(app->Frame().UserPreviewKey(korvane::kKeyF1, true));  // Shift+F1 in the frame
    EXPECT_TRUE(app->ContextHelpMode);
    EXPECT_EQ(app->Frame().Cursor(), ui::TCursor::Help);
    app->Command(10032);  // help on the command instead of the command
    EXPECT_FALSE(app->ContextHelpMode);
    EXPECT_EQ(app->Frame().Cursor(), ui::TCursor::Default);
    // While the mode is off, Shift+F1 enters it again and mouse moves are consumed. Escape leaves
    // the mode, after which a mouse move is no longer consumed.
    EXPECT_TRUE(app->ProcessAppMsg({Kind::KeyDown, korvane::kKeyF1, true}));
    EXPECT_TRUE(app->ProcessAppMsg({Kind::MouseMove}));
    EXPECT_TRUE(app->ProcessAppMsg({Kind::KeyDown, ui::keys::Escape}));
    EXPECT_FALSE(app->ProcessAppMsg({Kind::MouseMove}));
    app->Command(10032);  // runs now
    // Plain F1 is consumed and opens the contents, the second help entry below.
    EXPECT_TRUE(app->ProcessAppMsg({Kind::KeyDown, korvane::kKeyF1, false}));
    // F1 on a highlighted menu item: the item is chosen and arrives as a help command.
    app->Frame().TemplateMenu()->ItemOf(10041)->UserHelpKey();
    loop.ProcessMessages();
    // Only the command at 698 ran; the menu item chosen with F1 came as help.
    EXPECT_EQ(runs, 1);

    std::vector<std::pair<rt::HelpCommand, unsigned long>> help;
    for (const auto& shown : services.Shown())
        help.emplace_back(shown.help, shown.context);
    EXPECT_EQ(help, (std::vector<std::pair<rt::HelpCommand, unsigned long>>{
                        {rt::HelpCommand::Context, 10032},
                        {rt::HelpCommand::Contents, 0},
                        {rt::HelpCommand::Context, 10041}}));
    // Help opened only by F1 stays open at the end; help opened by 2001 is closed.
    EXPECT_TRUE(app->Frame().Close());
    // Closing the frame added no interaction, because only F1 had opened help.
    EXPECT_EQ(services.Shown().size(), 3u);
    app->Command(korvane::kCmHelpContents);
    // After the contents command, HelpUsed makes CanClose send Quit to help.
    EXPECT_TRUE(app->HelpUsed);
    EXPECT_TRUE(app->CanClose());
    EXPECT_EQ(services.Shown().back().help, rt::HelpCommand::Quit);
    app->TermInstance(0);
}

// Each status maps to a message number and text. The start returns 1, the drive is closed and
// deleted once, and the language is unloaded.
TEST_F(ApplicationTest, FailedConnectionsEndTheStartWithTheirMessage) {
    struct Case {
        korvane::DriveStatus identity;
        int baudRate;
        int message;
        int text;
        int drivesClosed;
    } cases[] = {
        {korvane::status::kRatedCurrentUnknown, 9600, 2600, 13002, 1},
        {korvane::status::kRatedCurrentCodeUnknown, 9600, 2600, 13155, 1},
        {korvane::status::kNoReply, -1, 2601, 13003, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        services.Clear();
        // The log is reset so that each case counts only its own drive.
        drive = DriveLog{};
        UseLanguage(ShippedLanguage("englisch.lng"));
        auto app = MakeApplication(OnLine(c.identity, c.baudRate));
        EXPECT_EQ(app->BuildMainWindow(), 1);
        EXPECT_EQ(drive.closed, c.drivesClosed);
        EXPECT_EQ(drive.deleted, 1);
        EXPECT_EQ(app->Drive(), nullptr);
        EXPECT_EQ(app->Language(), nullptr);
        const auto shown = services.Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Error - message no. " + std::to_string(c.message));
        // The expected text comes from a fresh TSprache, because the application's language has
        // already been unloaded.
        EXPECT_EQ(shown[0].text,
                  korvane::TSprache(nullptr, loop, services, Settings()).Text(c.text));
        EXPECT_EQ(shown[0].style, rt::MB_OK | rt::MB_ICONSTOP);
    }
}

// With kOk the drive stays until TermInstance, which closes and deletes it once and clears
// Drive().
TEST_F(ApplicationTest, OnLineStartKeepsTheDriveUntilTermInstance) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    auto app = MakeApplication(OnLine(korvane::status::kOk));
    EXPECT_EQ(app->BuildMainWindow(), std::nullopt);
    EXPECT_NE(app->Drive(), nullptr);
    EXPECT_EQ(app->TermInstance(0), 0);
    EXPECT_EQ(drive.closed, 1);
    EXPECT_EQ(drive.deleted, 1);
    EXPECT_EQ(app->Drive(), nullptr);
}

// The language list mixes two real files, an entry with a missing file, an empty entry and six
// extras that all name englisch.lng.
class LanguageChoiceTest : public ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        std::filesystem::copy_file(ShippedLanguage("englisch.lng"), Path("englisch.lng"));
        std::filesystem::copy_file(ShippedLanguage("deutsch.lng"), Path("deutsch.lng"));
        std::string languages =
            "[Sprachen]\r\nEnglisch=englisch.lng;AutorE.htm\r\n"
            "Fehlt=fehlt.lng;x.htm\r\nLeer=\r\nDeutsch=deutsch.lng;AutorD.htm\r\n";
        for (int i = 1; i <= 6; ++i)
            languages += "Extra" + std::to_string(i) + "=englisch.lng\r\n";
        Write("Korvane.dat", languages);
        os::WriteProfileString(Settings().Profile.IniPath, "System", "Korvane.ini",
                               Settings().Profile.IniPath);
    }
};

TEST_F(LanguageChoiceTest, DialogOffersEightKeysWithFilesAndStoresTheChoice) {
    korvane::TSprachAuswahlDialog dialog(nullptr, Settings());
    // The checks and clicks are posted so that they run inside the modal loop of Execute.
    loop.Post([&] {
        EXPECT_EQ(dialog.Keys(),
                  (std::array<std::string, 8>{"Englisch", "Deutsch", "Extra1", "Extra2", "Extra3",
                                              "Extra4", "", ""}));
        EXPECT_TRUE(dialog.IsChecked(10652));
        EXPECT_FALSE(dialog.Item(10658)->Visible());
        EXPECT_FALSE(dialog.Item(10670)->Enabled());
        EXPECT_EQ(dialog.ItemAs<ui::TImage>(10665)->Picture().Pixel(0, 0), gfx::Rgb(0, 0, 0));
        // The second radio button and then button 1 choose Deutsch. The stored help and var names
        // follow the file name, and the page comes from the entry's second field.
        dialog.ItemAs<ui::TRadioButton>(10653)->UserClick();
        dialog.ItemAs<ui::TButton>(1)->UserClick();
    });
    EXPECT_EQ(dialog.Execute(), rt::IDOK);
    const std::string folder = dir_.string() + "/";
    EXPECT_EQ(Ini("SprachDll"), folder + "deutsch.lng");
    EXPECT_EQ(Ini("Sprache"), "deutsch");
    EXPECT_EQ(Ini("Korvane.Hlp"), folder + "deutsch.hlp");
    EXPECT_EQ(Ini("Korvane.Var"), folder + "deutsch.var");
    EXPECT_EQ(Ini("Korvane.Htm"), folder + "Html/AutorD.htm");
    EXPECT_EQ(Settings().Profile.HelpPath.Value(), folder + "deutsch.hlp");
}

// With no SprachDll, the start asks once. Cancel returns 0 and builds no menu; OK loads
// deutsch.lng and builds the window.
TEST_F(LanguageChoiceTest, FirstStartUsesTheChoiceAndCancelEndsWithoutWindow) {
    struct Case {
        int answer;
        std::optional<int> built;
    } cases[] = {{rt::IDCANCEL, 0}, {rt::IDOK, std::nullopt}};
    for (const Case& c : cases) {
        // SprachDll is removed for each case so that both cases start as a first start.
        os::WriteProfileString(Settings().Profile.IniPath, "System", "SprachDll", std::nullopt);
        CsApplication::Hooks hooks;
        int asked = 0;
        hooks.chooseLanguage = [&] {
            ++asked;
            if (c.answer == rt::IDOK)
                UseLanguage(Path("deutsch.lng"));
            return c.answer;
        };
        auto app = MakeApplication(hooks);
        EXPECT_EQ(app->BuildMainWindow(), c.built);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(app->Frame().Menu() != nullptr, c.answer == rt::IDOK);
        app->TermInstance(0);
    }
    EXPECT_TRUE(services.MessageTexts().empty());
}

// A file that is no language fails the start with 1 and a message that names the file. SprachDll
// is cleared, which makes the next start a first start again.
TEST_F(LanguageChoiceTest, UnloadableLanguageFailsTheStartAndAsksAgainNextTime) {
    Write("broken.lng", "not a language\r\n");
    UseLanguage(Path("broken.lng"));
    auto app = MakeApplication();
    EXPECT_EQ(app->BuildMainWindow(), 1);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_NE(services.MessageTexts()[0].find("broken.lng"), std::string::npos);
    EXPECT_EQ(Ini("SprachDll"), "");
}

}  // namespace
