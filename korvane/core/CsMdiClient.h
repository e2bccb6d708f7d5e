#pragma once
// The MDI client: it opens the document windows (command editors, the editor pair of a command
// file, parameter editors and the terminal), keeps MdiWindowState, which every window marks
// while it is open, and closes and joins the pair of a command file when one of its two
// windows asks for it (command 10912). The windows themselves come through `Windows`, so the
// client does not depend on the editors' code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "korvane/core/MdiWindowState.h"
#include "platform/ui/CommandRouting.h"

namespace korvane {

class TQLT;
class TSprache;
struct TSystemSettings;

// A document window as the client sees it.
class MdiChildWindow {
  public:
    virtual ~MdiChildWindow() = default;
    // 10901 for the program part of a command file, 10902 for its parameter part, else 0.
    virtual int ChildId() const { return 0; }
    // Runs the window's close check; true when the window agrees to close.
    virtual bool CanClose() { return true; }
    // Gives the window a new title (the program part after a save-as of its pair).
    virtual void SetTitle(const std::string& /*title*/) {}
};

inline constexpr int kProgramPartChild = 10901;
inline constexpr int kParamPartChild = 10902;

class CsMdiClient {
  public:
    static constexpr int kCmReadBlocks = 10051, kCmNewEditor = 10052, kCmOpenFile = 10057,
                         kCmCloseAll = 10076, kCmNewParaEditor = 10080, kCmOpenParFile = 10081,
                         kCmNewTerminal = 10031, kCmSaveChildById = 10912;
    static constexpr int kMaxCommandEditors = 12;

    // How the client creates its windows; a window that is not connected is not opened.
    struct Windows {
        std::function<std::unique_ptr<MdiChildWindow>(CsMdiClient&)> terminal;
        std::function<std::unique_ptr<MdiChildWindow>(CsMdiClient&, int block)> commandEditor;
        std::function<void(CsMdiClient&)> readBlocks;  // the block choice of command 10051
        std::function<void(CsMdiClient&)> openCommandFile;
        // The parameter editor of a command file's editor pair, on the command file.
        std::function<std::unique_ptr<MdiChildWindow>(CsMdiClient&, const std::string&)>
            paramPartEditor;
        std::function<void(CsMdiClient&)> openParFile;
        std::function<std::unique_ptr<MdiChildWindow>(CsMdiClient&)> driveParaEditor;
        // Joins the two part files back into the command file; false when the command file
        // could not be written (the part files then stay).
        std::function<bool(const MdiWindowState&)> joinCommandFile;
        // The drive accepts changes now.
        std::function<bool()> checkDriveWritable;
    };

    // The drive object of the moment; null while off line.
    using DriveAccess = std::function<TQLT*()>;

    // `settings` holds the model series, the link state and the block fills the client resets;
    // `drive` is asked for the link when an editor opens. `language` shows the refusals;
    // without one they are silent.
    CsMdiClient(TSystemSettings& settings, DriveAccess drive, TSprache* language = nullptr,
                Windows windows = {});
    virtual ~CsMdiClient();
    CsMdiClient(const CsMdiClient&) = delete;
    CsMdiClient& operator=(const CsMdiClient&) = delete;

    ui::CommandTarget& Commands() { return commands_; }
    const ui::CommandTarget& Commands() const { return commands_; }
    MdiWindowState& State() { return state_; }
    Windows& WindowFactory() { return windows_; }

    void CmReadBlocks();
    void CmNewEditor();
    void CmNewParaEditor();
    void CmNewTerminal();
    void CmCloseAll();
    void SaveChildById();

    // Takes a window the client shows; it stays until it is closed.
    MdiChildWindow* Adopt(std::unique_ptr<MdiChildWindow> window);
    // A window closed by the user is given back.
    void Release(MdiChildWindow* window);
    const std::vector<std::unique_ptr<MdiChildWindow>>& Children() const { return children_; }

  private:
    void Refuse(int message, int text);
    bool EditorRefused(int terminal, int count, int pair, int link);
    MdiChildWindow* Find(int childId) const;

    TSystemSettings& settings_;
    DriveAccess drive_;
    TSprache* language_;
    Windows windows_;
    MdiWindowState state_;
    ui::CommandTarget commands_;
    std::vector<std::unique_ptr<MdiChildWindow>> children_;
};

}  // namespace korvane
