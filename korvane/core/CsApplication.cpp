/*
 * Owns the settings, language, drive, MDI client and frame, and publishes them through the program
 * globals while no other application object holds them. BuildMainWindow must run first: it loads
 * the language, builds the client, runs the start dialog, connects, and only then starts the idle
 * timer. TermInstance drops the drive and language again. Every frame command passes through
 * Command, where context help may take it before the chain dispatches it.
 */
#include "korvane/core/CsApplication.h"

#include <algorithm>
#include <utility>

#include "korvane/core/TSprachAuswahlDialog.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/Control.h"

namespace korvane {

namespace {

// The caption text of the start errors; kStartFailed is the exit code BuildMainWindow returns for
// them.
constexpr int kErrorCaption = 13100;
constexpr int kStartFailed = 1;
// How often the enablers are evaluated while the program is idle.
constexpr unsigned kIdleIntervalMs = 250;

// The default start dialog: switches the session off line and answers 1, so the start goes on
// without a drive.
int OffLineStart(CsApplication& application) {
    application.Settings().Session.RunOffLine();
    return 1;
}

}  // namespace

CsApplication::CsApplication(rt::EventLoop& loop, rt::UserInteraction& services, Hooks hooks,
                             TSystemSettings settings)
    : loop_(loop),
      services_(services),
      hooks_(std::move(hooks)),
      chain_([this] {
          // Rebuilt at each use, so the chain follows the active child and the client as they
          // change; without an MDI client the list holds a null.
          return std::vector<const ui::CommandTarget*>{
              activeChild_, mdiClient_ ? &mdiClient_->Commands() : nullptr, &frameCommands_,
              &commands_};
      }),
      frame_(std::make_unique<MainFrame>([this](int id) { Command(id); })),
      settings_(std::make_unique<TSystemSettings>(std::move(settings))),
      idleTimer_(&loop, kIdleIntervalMs, false) {
    // The host is made before any language or drive exists, so both can be handed it.
    if (hooks_.host)
        host_ = hooks_.host(*this);
    ShareGlobals(true);
    idleTimer_.OnTimer = [this] { IdleAction(); };
    frameCommands_.Bind(kCmExit, [this] { frame_->Close(); });
    // The window arrangement of the MDI client, while it shows document windows.
    const std::pair<int, void (ui::TForm::*)()> arrangements[] = {
        {kCmCascadeChildren, &ui::TForm::Cascade},
        {kCmTileChildren, &ui::TForm::Tile},
        {kCmArrangeIcons, &ui::TForm::ArrangeIcons}};
    for (const auto& [id, arrange] : arrangements) {
        // The structured binding is copied into the capture because a C++17 lambda cannot capture
        // it directly.
        frameCommands_.Bind(id, [this, arrange = arrange] { (frame_.get()->*arrange)(); });
        frameCommands_.BindEnabler(id, [this](ui::TCommandEnabler& e) {
            const auto& children = frame_->MdiChildren();
            e.Enable(std::any_of(children.begin(), children.end(),
                                 [](const ui::TForm* child) { return child->Visible(); }));
        });
    }
    commands_.Bind(kCmHelpContents, [this] { HelpCommand(rt::HelpCommand::Contents); });
    commands_.Bind(kCmHelpOnHelp, [this] { HelpCommand(rt::HelpCommand::HelpOnHelp); });
    frame_->OnCloseQuery = [this](bool& canClose) { canClose = CanClose(); };
    frame_->OnPreviewKey = [this](int& key, bool shift) {
        // Zeroes any key that context help took (F1, Shift+F1, or Escape in help mode).
        if (ProcessAppMsg(AppMessage{AppMessage::Kind::KeyDown, key, shift}))
            key = 0;
    };
    // F1 on a highlighted menu item: the item's command arrives in help mode and opens its help.
    frame_->OnMenuHelpKey = [this](int command) {
        ProcessAppMsg(AppMessage{AppMessage::Kind::MenuIdle, command, false, true});
    };
    frame_->OnMenuOpen = [this] {
        ProcessAppMsg(AppMessage{AppMessage::Kind::MenuOpen});
        IdleAction();
    };
    frame_->SetMainForm(true);
}

CsApplication::~CsApplication() {
    // The windows first, then the drive, then the language they use.
    mdiClient_.reset();
    SetDrive(nullptr);
    SetLanguage(nullptr);
    ShareGlobals(false);
}

void CsApplication::ShareGlobals(bool shared) {
    if (TheApplication != nullptr && TheApplication != this)
        return;  // another application object holds them
    // The globals are set again after every language or drive change, so they point at the current
    // objects.
    TheApplication = shared ? this : nullptr;
    SystemSettings = shared ? settings_.get() : nullptr;
    TheLanguage = shared ? language_.get() : nullptr;
    TheDrive = shared ? drive_.get() : nullptr;
}

TSprache* CsApplication::SetLanguage(std::unique_ptr<TSprache> language) {
    if (language && !language->Host())
        language->SetHost(Host());
    // The globals leave the old object before it is deleted.
    auto old = std::exchange(language_, std::move(language));
    ShareGlobals(true);
    old.reset();
    return language_.get();
}

TQLT* CsApplication::SetDrive(std::unique_ptr<TQLT> drive) {
    // Uses the same publish-then-delete order as SetLanguage.
    auto old = std::exchange(drive_, std::move(drive));
    ShareGlobals(true);
    old.reset();
    return drive_.get();
}

TSprache::LanguageChooser CsApplication::LanguageChooser() {
    if (hooks_.chooseLanguage)
        return hooks_.chooseLanguage;
    return [this] { return TSprachAuswahlDialog(frame_.get(), *settings_, Language()).Execute(); };
}

std::optional<int> CsApplication::BuildMainWindow(ui::TWindowState startState) {
    TSprache& language = *SetLanguage(std::make_unique<TSprache>(
        frame_.get(), loop_, services_, *settings_, LanguageChooser(), Host()));
    if (!language.Library()) {
        // The error text is copied before SetLanguage(nullptr) deletes the object that holds it.
        const std::string error = language.LoadError();
        SetLanguage(nullptr);
        if (error.empty())
            return 0;  // the language choice was cancelled
        services_.MessageBox("No language file could be loaded:\n" + error, "Korvane",
                             rt::MB_OK | rt::MB_ICONERROR);
        return kStartFailed;
    }
    // A program started minimised stays so; every other start opens the frame maximised.
    frame_->SetWindowState(startState == ui::TWindowState::Minimized ? ui::TWindowState::Minimized
                                                                     : ui::TWindowState::Maximized);
    // The client reads the drive through a callback, so it sees every later SetDrive.
    mdiClient_ = std::make_unique<CsMdiClient>(
        *settings_, [this] { return drive_.get(); }, &language,
        hooks_.windows ? hooks_.windows(*this) : CsMdiClient::Windows{});
    frame_->Decorate(language);

    auto start = hooks_.startDialog ? hooks_.startDialog : OffLineStart;
    // Any answer but 1 ends the program with 0 and releases the language.
    if (start(*this) != 1) {
        SetLanguage(nullptr);
        return 0;
    }
    // A port number of 0 or below skips the connection and leaves the session without a drive.
    if (settings_->Session.ComPortNumber > 0) {
        if (auto failed = Connect())
            return failed;
    }
    // Resetting first leaves nothing from an earlier build; the filter is language text 13402.
    FileData = rt::FileDialogOptions{};
    FileData.fileMustExist = true;
    FileData.overwritePrompt = true;
    FileData.filter = language.Text(13402);
    FileData.initialDir = settings_->Profile.KomDir;
    FileData.defaultExt = "CFG";
    // The enablers are evaluated once now, then every kIdleIntervalMs by the timer.
    IdleAction();
    idleTimer_.SetEnabled(true);
    return std::nullopt;
}

std::optional<int> CsApplication::Connect() {
    // Without a hook, or when the hook yields null, the session records a failed link and the
    // drive stays null.
    std::unique_ptr<TQLT> drive = hooks_.createDrive ? hooks_.createDrive(*this) : nullptr;
    if (!drive)
        settings_->Session.LinkFailed();
    SetDrive(std::move(drive));
    int text = 0;
    if (drive_) {
        const DriveResult identity = drive_->ReadDriveIdentity();
        if (identity == status::kRatedCurrentUnknown)
            text = 13002;
        else if (identity == status::kRatedCurrentCodeUnknown)
            text = 13155;
    }
    // Trace: identity kRatedCurrentUnknown sets text 13002 and shows message 2600 with it.
    // Otherwise a link baud rate of -1 shows message 2601 with text 13003. Anything else lets the
    // start go on.
    const int message = text != 0 ? 2600 : settings_->Session.LinkBaudRate == -1 ? 2601 : 0;
    if (message == 0)
        return std::nullopt;
    language_->NumberedMessageBox(kErrorCaption, message, text != 0 ? text : 13003,
                                  rt::MB_OK | rt::MB_ICONSTOP);
    TermInstance(0);
    return kStartFailed;
}

bool CsApplication::CanClose() {
    // Closing always goes ahead; the help is quit only when the help commands opened it.
    if (HelpUsed)
        services_.ShowHelp(settings_->Profile.HelpPath, rt::HelpCommand::Quit, 0);
    return true;
}

int CsApplication::TermInstance(int status) {
    idleTimer_.SetEnabled(false);
    if (drive_) {
        // Close comes first because SetDrive deletes the old drive without closing it.
        drive_->Close();
        SetDrive(nullptr);
    }
    SetLanguage(nullptr);
    FileData.fileName.clear();
    return status;
}

void CsApplication::HelpCommand(rt::HelpCommand command) {
    // HelpUsed keeps the result, so CanClose knows whether to quit the help.
    HelpUsed = services_.ShowHelp(settings_->Profile.HelpPath, command, 0);
}

void CsApplication::EndHelpMode() {
    ContextHelpMode = false;
    HelpCursor = false;
    frame_->SetCursor(ui::TCursor::Default);
}

bool CsApplication::ProcessAppMsg(const AppMessage& message) {
    using Kind = AppMessage::Kind;
    switch (message.kind) {
        case Kind::Command:
            // A command that arrives in help mode or with F1 held opens the help for its id
            // instead of running. Help mode ends first, so the next command runs normally.
            if (!ContextHelpMode && !message.f1Down)
                return false;
            EndHelpMode();
            services_.ShowHelp(settings_->Profile.HelpPath, rt::HelpCommand::Context,
                               static_cast<unsigned long>(message.id));
            return true;
        case Kind::KeyDown:
            // F1 opens the contents; Shift+F1 enters help mode with the help cursor, so the next
            // command is looked up instead of run.
            if (message.id == kKeyF1) {
                if (message.shift) {
                    ContextHelpMode = true;
                    HelpCursor = true;
                    frame_->SetCursor(ui::TCursor::Help);
                } else {
                    services_.ShowHelp(settings_->Profile.HelpPath, rt::HelpCommand::Contents, 0);
                }
                return true;
            }
            if (message.id == ui::keys::Escape && ContextHelpMode) {
                EndHelpMode();
                return true;
            }
            return false;
        case Kind::MouseMove:
        case Kind::MenuOpen:
            return ContextHelpMode && HelpCursor;
        case Kind::MenuIdle:
            if (!message.f1Down)
                return false;
            // The highlighted item is chosen and arrives as a command in help mode.
            ContextHelpMode = true;
            // Trace: F1 on item 24362 sets help mode and posts 24362. Command then hits the
            // Command case, ends help mode and opens context help for 24362 without tiling.
            PostCommand(message.id);
            return true;
        case Kind::Other:
            return false;
    }
    return false;
}

void CsApplication::Command(int id) {
    if (ProcessAppMsg(AppMessage{AppMessage::Kind::Command, id}))
        return;
    chain_.Dispatch(id);
    // The enablers are updated so the menu and tool bar reflect what the command changed.
    IdleAction();
}

void CsApplication::PostCommand(int id) {
    loop_.Post([this, id] { Command(id); });
}

void CsApplication::IdleAction() {
    // Skipped until a language is loaded, and again after TermInstance drops it.
    if (language_)
        frame_->UpdateStates(chain_);
}

}  // namespace korvane
