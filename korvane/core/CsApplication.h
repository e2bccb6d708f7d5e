#pragma once
// The application object: builds the main window (language, MDI client, frame with menu, tool
// bar and status bar, start dialog, drive link), routes every command along the chain active
// child - MDI client - frame - application, evaluates the enablers when idle, carries the file
// dialog data of the application commands and implements the context help (F1, Shift+F1).

#include <functional>
#include <memory>
#include <optional>

#include "korvane/core/CsMdiClient.h"
#include "korvane/core/MainFrame.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/TTimer.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/CommandRouting.h"

namespace rt {
class EventLoop;
}

namespace korvane {

class CoreHost;
class TQLT;
class TSprache;

// What reaches the context help before the class library sees it.
struct AppMessage {
    enum class Kind { Command, KeyDown, MouseMove, MenuOpen, MenuIdle, Other };
    Kind kind = Kind::Other;
    int id = 0;  // the command id, the virtual key, or the highlighted menu command
    bool shift = false;
    bool f1Down = false;
};

inline constexpr int kKeyF1 = ui::keys::F1;
inline constexpr int kCmHelpContents = 2001;
inline constexpr int kCmHelpOnHelp = 2002;
inline constexpr int kCmExit = 24310;
inline constexpr int kCmCascadeChildren = 24361;
inline constexpr int kCmTileChildren = 24362;
inline constexpr int kCmArrangeIcons = 24363;

class CsApplication {
  public:
    struct Hooks {
        // The language choice when the settings name no language file (default: the dialog).
        std::function<int()> chooseLanguage;
        // The start dialog: 1 (OK) lets the program go on; it sets the port and model fields
        // of the settings. Default: off line.
        std::function<int(CsApplication&)> startDialog;
        // The drive object for the chosen port.
        std::function<std::unique_ptr<TQLT>(CsApplication&)> createDrive;
        // How the MDI client opens its document windows; they belong to the given application
        // object. Default: the client opens none.
        std::function<CsMdiClient::Windows(CsApplication&)> windows;
        // Where the drive, file and text code reports (the program's message boxes and
        // progress dialogs), made for the given application object; none: nothing is shown.
        std::function<std::shared_ptr<CoreHost>(CsApplication&)> host;
    };

    // Owns `settings` from here on. The program globals point at this object and what it owns
    // until it is destroyed (unless another application object already holds them).
    CsApplication(rt::EventLoop& loop, rt::UserInteraction& services, Hooks hooks = {},
                  TSystemSettings settings = {});
    virtual ~CsApplication();
    CsApplication(const CsApplication&) = delete;
    CsApplication& operator=(const CsApplication&) = delete;

    // Builds the main window. Returns the exit code when the program must end instead: 0 when
    // the user cancelled the language choice or the start dialog, 1 when the start failed (no
    // loadable language, messages 2600 and 2601).
    // `startState`: the state the program was started in; the frame opens maximised unless it
    // was started minimised.
    std::optional<int> BuildMainWindow(ui::TWindowState startState = ui::TWindowState::Normal);
    // Whether the main window may close; closes the help when the help commands opened it.
    bool CanClose();
    // Closes the drive link, deletes the language object and returns `status`.
    int TermInstance(int status);

    // Context help first; true when it took the message.
    bool ProcessAppMsg(const AppMessage& message);
    // A command from a menu, the tool bar or an accelerator: context help, then the chain.
    void Command(int id);
    // Runs a command at the next pump of the loop.
    void PostCommand(int id);
    // Evaluates the enablers of the menu items and tool bar buttons.
    void IdleAction();

    MainFrame& Frame() { return *frame_; }
    CsMdiClient* MdiClient() const { return mdiClient_.get(); }
    // EditorFlag: 1 exactly when no document window of the MDI client is open (always before
    // the client exists); the drive transfers need it.
    std::uint8_t EditorFlag() const { return mdiClient_ ? mdiClient_->State().EditorFlag() : 1; }
    ui::CommandTarget& Commands() { return commands_; }
    const ui::CommandChain& Chain() const { return chain_; }
    // The response table of the active document window, asked first.
    void SetActiveChildCommands(const ui::CommandTarget* commands) { activeChild_ = commands; }

    TSystemSettings& Settings() { return *settings_; }
    // The loaded language; null before BuildMainWindow and after TermInstance.
    TSprache* Language() const { return language_.get(); }
    // The drive object; null while off line.
    TQLT* Drive() const { return drive_.get(); }
    // Where the drive, file and text code reports; null when there is nowhere.
    CoreHost* Host() const { return host_.get(); }
    // Takes over `language` (null: none), the one BuildMainWindow loads or one made elsewhere;
    // a language without a host reports to the application's host.
    TSprache* SetLanguage(std::unique_ptr<TSprache> language);
    // Takes over `drive` (null: off line); the previous drive object is deleted unclosed.
    TQLT* SetDrive(std::unique_ptr<TQLT> drive);

    rt::EventLoop& Loop() { return loop_; }
    rt::UserInteraction& Services() { return services_; }

    // Shared by the file dialogs of the application commands.
    rt::FileDialogOptions FileData;
    // The printer set-up of the print jobs that keep the application's printer.
    rt::PrintSetup PrinterSetup;
    bool HelpUsed = false;
    bool ContextHelpMode = false;
    bool HelpCursor = false;

  private:
    // The hooks' language choice, or the language dialog on the main window.
    TSprache::LanguageChooser LanguageChooser();
    std::optional<int> Connect();
    void EndHelpMode();
    void HelpCommand(rt::HelpCommand command);
    // The one place that sets the program globals: to this object and what it owns (`shared`),
    // or to null.
    void ShareGlobals(bool shared);

    rt::EventLoop& loop_;
    rt::UserInteraction& services_;
    Hooks hooks_;
    ui::CommandTarget commands_;
    ui::CommandTarget frameCommands_;
    const ui::CommandTarget* activeChild_ = nullptr;
    ui::CommandChain chain_;
    std::unique_ptr<MainFrame> frame_;
    std::unique_ptr<TSystemSettings> settings_;
    // Made by the host hook; it outlives the language and the drive, which report to it.
    std::shared_ptr<CoreHost> host_;
    std::unique_ptr<TSprache> language_;
    std::unique_ptr<TQLT> drive_;
    std::unique_ptr<CsMdiClient> mdiClient_;
    rt::TTimer idleTimer_;
};

}  // namespace korvane
