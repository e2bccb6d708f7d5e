/*
 * Opens the program's document windows and owns them until they close. Each menu command is bound
 * in the constructor with an enabler computed from MdiWindowState and the session settings. The
 * windows themselves come from the `Windows` callbacks, and a command whose callback is empty does
 * nothing. Every opened window lands in `children_` through Adopt and leaves through Release.
 * SaveChildById closes the two parts of a command file together and then joins their files back
 * into the command file.
 */
#include "korvane/core/CsMdiClient.h"

#include <algorithm>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kTerminalOpenText = 13185;
constexpr int kTooManyEditorsText = 13108;
constexpr int kPairOpenText = 13843;
constexpr int kLinkFailedText = 13132;
constexpr int kEditorOpenText = 13109;
constexpr int kFileEditorOpenText = 13844;
constexpr int kPairMissingText = 13190;
constexpr int kNotJoinedText = 13191;
constexpr int kNotWrittenText = 13192;

// True only when the session's DriveFamily is 1; read blocks, new editor, open file and the
// terminal are enabled only then.
bool Series207x(const TSystemSettings& settings) {
    return settings.Session.DriveFamily == 1;
}

// On line means OfflineFlag is exactly 0; any other value counts as off line.
bool OnLine(const TSystemSettings& settings) {
    return settings.Session.OfflineFlag == 0;
}

}  // namespace

CsMdiClient::CsMdiClient(TSystemSettings& settings, DriveAccess drive, TSprache* language,
                         Windows windows)
    : settings_(settings),
      drive_(std::move(drive)),
      language_(language),
      windows_(std::move(windows)) {
    settings_.Buffer.Reset();

    // Shared enabler of read blocks and new editor. It repeats the state checks of EditorRefused,
    // but not the link test. With 12 editors open it gives false. With a pair open and
    // ParFileReadOnly set it can still give true.
    const auto editorsFree = [this] {
        const MdiWindowState& s = state_;
        return s.CommandEditorCount < kMaxCommandEditors && OnLine(settings_) &&
               Series207x(settings_) && !s.TerminalOpen &&
               (!(s.CommandFileOpen || s.ParFileEditorOpen) || s.ParFileReadOnly);
    };
    // Registers the handler together with an enabler that calls `on` again at every enabler query,
    // so the menu follows the current state.
    const auto bind = [this](int id, std::function<void()> handler, std::function<bool()> on) {
        commands_.Bind(id, std::move(handler));
        commands_.BindEnabler(id, [on = std::move(on)](ui::TCommandEnabler& e) { e.Enable(on()); });
    };
    bind(
        kCmReadBlocks, [this] { CmReadBlocks(); }, editorsFree);
    bind(
        kCmNewEditor, [this] { CmNewEditor(); }, editorsFree);
    bind(
        kCmOpenFile,
        [this] {
            // The command stays enabled even when this callback is empty; it then does nothing.
            if (windows_.openCommandFile)
                windows_.openCommandFile(*this);
        },
        [this] { return !state_.CommandFileOpen && Series207x(settings_); });
    bind(
        kCmCloseAll, [this] { CmCloseAll(); }, [this] { return state_.AnyOpen(); });
    bind(
        kCmNewParaEditor, [this] { CmNewParaEditor(); },
        [this] {
            return !state_.DriveEditorOpen && !state_.ParFileEditorOpen && !state_.TerminalOpen &&
                   OnLine(settings_);
        });
    bind(
        kCmOpenParFile,
        [this] {
            if (windows_.openParFile)
                windows_.openParFile(*this);
        },
        [this] { return !state_.ParFileEditorOpen && !state_.TerminalOpen; });
    bind(
        kCmNewTerminal, [this] { CmNewTerminal(); },
        [this] { return !state_.TerminalOpen && Series207x(settings_) && OnLine(settings_); });
    // Bound without an enabler, so nothing here greys it out; SaveChildById checks for the pair
    // itself.
    commands_.Bind(kCmSaveChildById, [this] { SaveChildById(); });
}

CsMdiClient::~CsMdiClient() {
    // The windows go first: their ends still mark the record.
    children_.clear();
}

// Shows nothing without a language object. `message` is the numbered message id and `text` the
// text id, shown under kErrorCaption with OK and a stop icon.
void CsMdiClient::Refuse(int message, int text) {
    if (language_)
        language_->NumberedMessageBox(kErrorCaption, message, text, rt::MB_OK | rt::MB_ICONSTOP);
}

// Returns true when the editor may not open. The checks run in a fixed order and only the first
// that fails shows its message. With the terminal open and 12 editors, only the terminal message
// appears. The link test comes last, so the drive is only asked once the state allows an editor.
bool CsMdiClient::EditorRefused(int terminal, int count, int pair, int link) {
    if (state_.TerminalOpen) {
        Refuse(terminal, kTerminalOpenText);
    } else if (state_.CommandEditorCount >= kMaxCommandEditors) {
        Refuse(count, kTooManyEditorsText);
    } else if ((state_.CommandFileOpen || state_.ParFileEditorOpen) && !state_.ParFileReadOnly) {
        Refuse(pair, kPairOpenText);
    } else if (TQLT* drive = drive_ ? drive_() : nullptr; !drive || !drive->TestLink()) {
        Refuse(link, kLinkFailedText);
    } else {
        return false;
    }
    return true;
}

void CsMdiClient::CmReadBlocks() {
    // Each command passes its own four message ids, so a refusal names the command that was
    // refused.
    if (EditorRefused(2400, 2401, 2402, 2403))
        return;
    if (windows_.readBlocks)
        windows_.readBlocks(*this);
}

void CsMdiClient::CmNewEditor() {
    if (EditorRefused(2407, 2408, 2409, 2410))
        return;
    if (windows_.commandEditor)
        Adopt(windows_.commandEditor(*this, -1));
}

void CsMdiClient::CmNewParaEditor() {
    // A drive that is not writable stops the command here without any message from this method.
    if (windows_.checkDriveWritable && !windows_.checkDriveWritable())
        return;
    if (state_.TerminalOpen) {
        Refuse(2415, kTerminalOpenText);
    } else if (state_.DriveEditorOpen) {
        Refuse(2416, kEditorOpenText);
    } else if (state_.ParFileEditorOpen) {
        Refuse(2417, kFileEditorOpenText);
    } else if (windows_.driveParaEditor) {
        // The client marks the drive editor itself, before the factory runs.
        state_.DriveEditorOpen = 1;
        Adopt(windows_.driveParaEditor(*this));
    }
}

void CsMdiClient::CmNewTerminal() {
    // No state checks here; only the enabler keeps a second terminal from opening.
    if (!windows_.terminal)
        return;
    state_.TerminalOpen = 1;
    Adopt(windows_.terminal(*this));
}

// A null window is ignored. The returned pointer stays valid until Release or the client's
// destruction.
MdiChildWindow* CsMdiClient::Adopt(std::unique_ptr<MdiChildWindow> window) {
    if (!window)
        return nullptr;
    children_.push_back(std::move(window));
    return children_.back().get();
}

// A pointer that is not among the children is ignored.
void CsMdiClient::Release(MdiChildWindow* window) {
    const auto at = std::find_if(children_.begin(), children_.end(),
                                 [window](const auto& child) { return child.get() == window; });
    if (at == children_.end())
        return;
    // The window is taken out of `children_` before it is destroyed. Its destructor then runs
    // while Find can no longer see it.
    std::unique_ptr<MdiChildWindow> closing = std::move(*at);
    children_.erase(at);
    closing.reset();
}

void CsMdiClient::CmCloseAll() {
    // The pair closes only through its own hand-shake; every other window is asked alone.
    std::vector<MdiChildWindow*> closing;
    bool pair = false;
    for (const auto& child : children_) {
        // The two parts are never asked CanClose here; only the flag records that one is present.
        if (child->ChildId() == kProgramPartChild || child->ChildId() == kParamPartChild)
            pair = true;
        else if (child->CanClose())
            closing.push_back(child.get());
    }
    for (MdiChildWindow* window : closing)
        Release(window);
    // Runs after the other windows are gone. If only one part is open, SaveChildById shows
    // kPairMissingText.
    if (pair)
        SaveChildById();
}

MdiChildWindow* CsMdiClient::Find(int childId) const {
    for (const auto& child : children_)
        if (child->ChildId() == childId)
            return child.get();
    return nullptr;
}

void CsMdiClient::SaveChildById() {
    // Find returns the first child with that id.
    MdiChildWindow* params = Find(kParamPartChild);
    MdiChildWindow* program = Find(kProgramPartChild);
    if (!params || !program) {
        Refuse(2423, kPairMissingText);
        return;
    }
    // Both flags are set before the close checks so that the windows' CanClose can see that the
    // pair is closing; a refusal resets them.
    state_.ParamEditorClosed = 1;
    state_.PairClosing = 1;
    // One question for both parts, asked by the program part; Cancel keeps both windows open.
    if (!program->CanClose() || !params->CanClose()) {
        state_.ParamEditorClosed = 0;
        state_.PairClosing = 0;
        return;
    }
    Release(program);
    Release(params);
    // The join is attempted only when at least one part was saved, and only once both editors have
    // answered. With ParamPartSaved 1 and ProgramEditorAnswered 0, refusal 2424 shows and no flag
    // changes.
    if (state_.ParamPartSaved || state_.ProgramPartSaved) {
        if (state_.ParamEditorAnswered && state_.ProgramEditorAnswered) {
            // An empty joinCommandFile counts as success. A failed join names the command file and
            // both part paths, and stays silent without a language object.
            if (windows_.joinCommandFile && !windows_.joinCommandFile(state_) && language_)
                language_->NumberedMessageBox(
                    kErrorCaption, 2425,
                    language_->Format(
                        kNotWrittenText,
                        {state_.CommandFilePath, state_.ParamPartPath, state_.ProgramPartPath}),
                    rt::MB_OK | rt::MB_ICONSTOP);
            // The saved and answered flags are cleared whether or not the join succeeded.
            state_.ParamPartSaved = 0;
            state_.ProgramPartSaved = 0;
            state_.ParamEditorAnswered = 0;
            state_.ProgramEditorAnswered = 0;
        } else {
            Refuse(2424, kNotJoinedText);
        }
    }
}

}  // namespace korvane
