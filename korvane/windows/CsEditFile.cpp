/*
 * Implements one command editor: a text control holding a drive block, a new text or the program
 * part of a command file, as block_ says. SetupWindow fills the control from the drive or the part
 * file. The bound commands send the text, move it to another block, save the program part,
 * recomment, print and close. The shared MdiWindowState counts open editors and carries the pair's
 * close protocol, while CsMdiChild wraps the editor in an MDI frame and passes activation, close
 * queries and release on to the client.
 */
#include "korvane/windows/CsEditFile.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "korvane/core/CsApplication.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TAutoKom.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TBlockPrintout.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kQuestionCaption = 13952;
constexpr int kInformationCaption = 13953;
constexpr int kBlockTitle = 13806;
constexpr int kNewTextTitle = 13807;
constexpr int kMarkerLine = 13050;
constexpr int kWrittenMarkerLine = 13051;
constexpr int kSavedText = 13838;
constexpr int kPolicyText = 13846;
constexpr int kCommandFilter = 13402;
// This is the initial client size of each editor frame; the control always fills the client area.
constexpr int kFrameWidth = 560;
constexpr int kFrameHeight = 360;

// Whether `text` holds `what` at `at`, without regard to case.
bool StartsNoCase(const std::string& text, std::size_t at, const std::string& what) {
    // An empty pattern never matches, nor does a position whose remaining text is shorter than the
    // pattern.
    if (what.empty() || at > text.size() || text.size() - at < what.size())
        return false;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) !=
            std::toupper(static_cast<unsigned char>(what[i])))
            return false;
    return true;
}

// The first line break in `text` followed by `what`: the position of that break, or npos. Each
// line is looked at once, so a long text without such a line opens at once.
std::size_t FindLineStarting(const std::string& text, const std::string& what) {
    // Only lines after a break are looked at, so a pattern on the very first line is never found.
    // The position returned is that of the '\n', and callers add 1 to reach the line.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (StartsNoCase(text, at + 1, what))
            return at;
    return std::string::npos;
}

}  // namespace

CsEditFile::CsEditFile(ui::TForm& frame, int block, MdiWindowState& state,
                       CommandEditorContext context, std::string fileName)
    : frame_(frame),
      block_(block),
      state_(state),
      context_(std::move(context)),
      fileName_(std::move(fileName)),
      control_(&frame, "CsEditFile") {
    // Any edit clears the failed-read mark, so typing a text of one's own enables sending.
    control_.OnChange = [this] { readFailed_ = false; };
    BindCommands();
}

CsEditFile::~CsEditFile() {
    // The program part only clears CommandFileOpen. Other editors give back their block and count
    // only if SetupWindow counted them.
    if (block_ == kProgramPart) {
        state_.CommandFileOpen = 0;
    } else if (counted_) {
        context_.settings->Buffer.Release(block_);
        state_.CommandEditorCount -= 1;
    }
}

void CsEditFile::BindCommands() {
    // Each enabler runs its predicate whenever the command's state is asked, so enabling follows
    // the current state.
    const auto bind = [this](int id, std::function<void()> handler, std::function<bool()> on) {
        commands_.Bind(id, std::move(handler));
        commands_.BindEnabler(id, [on = std::move(on)](ui::TCommandEnabler& e) { e.Enable(on()); });
    };
    bind(
        kCmSend, [this] { SendTextToDrive(); },
        [this] { return block_ >= 0 && Changed() && !readFailed_; });
    // Moving is offered for drive blocks and for any block_ of -1 or more.
    bind(
        kCmSendToBlock, [this] { SendToChosenBlock(); }, [this] { return block_ >= -1; });
    bind(
        kCmSaveProgramPart, [this] { CmSaveProgramPart(); },
        [this] { return block_ == kProgramPart && Changed(); });
    bind(
        kCmSaveProgramPartAs, [this] { CmSaveProgramPartAs(); },
        [this] { return block_ == kProgramPart; });
    // This reads the shared ParFileReadOnly, so a read-only pair disables recommenting in every
    // editor of this state.
    const auto writable = [this] { return state_.ParFileReadOnly == 0; };
    bind(
        kCmCommentAll, [this] { RecommentText(3); }, writable);
    bind(
        kCmCommentMissing, [this] { RecommentText(2); }, writable);
    bind(
        kCmRemoveComments, [this] { RecommentText(1); }, writable);
    for (int id : {kCmPrint, kCmPrintTool})
        bind(
            id, [this] { CmPrintEditor(); }, [] { return true; });
    for (int id : {kCmClose, kCmCloseTool})
        bind(
            id, [this] { CmCloseEditor(); }, [] { return true; });
}

std::string CsEditFile::Title() const {
    return frame_.Caption();
}

void CsEditFile::ShowBlockTitle() {
    if (context_.language)
        frame_.SetCaption(context_.language->Format(kBlockTitle, {block_}));
}

void CsEditFile::SetupWindow() {
    if (context_.fileData)
        fileData_ = *context_.fileData;
    if (block_ == kProgramPart) {
        frame_.SetCaption(fileName_);
        // The part file is read into the control before ShowProgramPart trims it.
        ReadTextFile();
    }
    // Only these three kinds of block_ fill the control; font and limit are set for all of them.
    if (block_ >= 0) {
        ShowDriveBlock();
    } else if (block_ == kNewText) {
        if (context_.language)
            frame_.SetCaption(context_.language->Text(kNewTextTitle));
        // A new text is counted here, since it has no ShowDriveBlock to count it.
        state_.CommandEditorCount += 1;
        counted_ = true;
        recommented_ = false;
    } else if (block_ == kProgramPart) {
        ShowProgramPart();
    }
    gfx::TFont font = control_.Font();
    font.Name = "Courier New";
    font.Style = 0;
    control_.SetFont(font);
    control_.SetTextLimit(kTextLimit);
}

void CsEditFile::ShowDriveBlock() {
    std::string listing;
    DriveResult opened = status::kTextTooLongOrNoLink;
    if (context_.drive) {
        // The link is tested before the block is opened; without a drive the status is
        // kTextTooLongOrNoLink.
        context_.drive->TestLink();
        opened = context_.drive->OpenCommandBlock(block_, &listing);
    }
    if (!opened.Ok()) {
        // An empty editor must not overwrite the block it could not show.
        listing.clear();
        readFailed_ = true;
        if (context_.language)
            context_.language->NumberedMessageBox(kErrorCaption, 2700,
                                                  context_.language->CommErrorText(opened.Status()),
                                                  rt::MB_OK | rt::MB_ICONSTOP);
    }
    // The drive's CR line ends become CRLF for the control, and caret notation is turned back with
    // false, the reverse of FinishBlockText.
    ReplaceText(listing, kTextLimit, "\r", "\r\n");
    ConvertCaretNotation(listing, kTextLimit, false);
    control_.SetText(listing);
    RecommentText(TAutoKom::kAddMissing);
    // Comments added on opening are not user edits, so both marks are cleared after RecommentText
    // sets recommented_.
    control_.SetModified(false);
    recommented_ = false;
    // The block is marked and counted even after a failed read; the destructor gives both back.
    context_.settings->Buffer.Select(block_);
    state_.CommandEditorCount += 1;
    counted_ = true;
    ShowBlockTitle();
}

// Removes the text up to and including the first line after a break that starts with "=P", in any
// case. It then removes the first line starting with the marker text. For example,
// "a\r\n=P\r\nb\r\n" becomes "b\r\n".
void CsEditFile::ShowProgramPart() {
    std::string text = control_.Text();
    const std::size_t partEnd = FindLineStarting(text, "=P");
    if (partEnd != std::string::npos) {
        const std::size_t lineEnd = text.find('\n', partEnd + 1);
        text.erase(0, lineEnd == std::string::npos ? text.size() : lineEnd + 1);
        control_.SetText(text);
        control_.SetModified(false);
    }
    const std::string marker = context_.language ? context_.language->Text(kMarkerLine) : "";
    const std::size_t markerAt = FindLineStarting(text, marker);
    if (!marker.empty() && markerAt != std::string::npos) {
        const std::size_t lineEnd = text.find('\n', markerAt + 1);
        // The erase begins after the break before the marker, so for "x\nM\ny" it removes "M\n"
        // and leaves "x\ny".
        text.erase(markerAt + 1,
                   lineEnd == std::string::npos ? std::string::npos : lineEnd - markerAt);
        control_.SetText(text);
        recommented_ = false;
        control_.SetModified(false);
    }
    control_.SetReadOnly(state_.ParFileReadOnly != 0);
}

bool CsEditFile::ReadTextFile(const std::string& name) {
    std::string path = name.empty() ? fileName_ : name;
    // A program part always reads its split part file, whatever name is passed.
    if (block_ == kProgramPart && !state_.ProgramPartPath.empty())
        path = state_.ProgramPartPath;
    if (path.empty())
        return false;
    std::string content;
    // A true result of ReadFileBytes is taken as failure, leaving the control unchanged.
    if (txt::ReadFileBytes(txt::FileSystemPath(path), kCommandFiles, content))
        return false;
    control_.SetText(content);
    control_.SetModified(false);
    return true;
}

bool CsEditFile::WriteTextFile(const std::string& name) {
    std::string path = name.empty() ? fileName_ : name;
    // A program part writes into its part file. The name given is only checked for write
    // permission.
    if (block_ == kProgramPart && !state_.ProgramPartPath.empty()) {
        // The command file itself is written when the pair is joined; one the user may not
        // write fails the save now, not only then.
        if (!path.empty() && !txt::MayWriteFile(path))
            return false;
        path = state_.ProgramPartPath;
    }
    if (path.empty())
        return false;
    std::string content = control_.Text();
    if (block_ == kProgramPart && context_.language) {
        // The marker is a line of its own, also after a last line without its end.
        if (!content.empty() && content.back() != '\n')
            content += "\r\n";
        // The appended line is kWrittenMarkerLine's text with CRLF.
        content += context_.language->Text(kWrittenMarkerLine) + "\r\n";
    }
    if (!txt::WriteFileWhole(path, [&content](std::ostream& out) { out << content; }))
        return false;
    control_.SetModified(false);
    return true;
}

bool CsEditFile::SaveText() {
    // Nothing changed gives success without writing; an editor without a file name goes to Save
    // As.
    if (!Changed())
        return true;
    if (fileName_.empty())
        return SaveTextAs();
    if (WriteTextFile(fileName_))
        return true;
    if (context_.language)
        context_.language->Services().MessageBox("The file " + fileName_ + " cannot be written.",
                                                 frame_.Caption(),
                                                 rt::MB_OK | rt::MB_ICONEXCLAMATION);
    return false;
}

bool CsEditFile::SaveTextAs() {
    if (!context_.language)
        return false;
    TSprache& language = *context_.language;
    fileData_.fileName = fileName_;
    // A name the file policy refuses offers Retry, which reopens the dialog, or Cancel, which ends
    // the save.
    for (;;) {
        if (!language.Services().FileDialog(rt::FileDialogKind::Save, fileData_))
            return false;
        std::string name;
        if (CheckFilePolicy(context_.settings->Profile.DataFilePath, fileData_.fileName, &name) ==
            0)
            break;
        const int answer =
            language.NumberedMessageBox(kErrorCaption, 2721, language.Format(kPolicyText, {name}),
                                        rt::MB_RETRYCANCEL | rt::MB_ICONSTOP);
        if (answer != rt::IDRETRY)
            return false;
    }
    if (WriteTextFile(fileData_.fileName)) {
        fileName_ = fileData_.fileName;
        // A successful save under a new name clears PolicyWarned, so later plain saves write in
        // place.
        state_.PolicyWarned = 0;
        return true;
    }
    language.Services().MessageBox("The file " + fileName_ + " cannot be written.",
                                   frame_.Caption(), rt::MB_OK | rt::MB_ICONEXCLAMATION);
    return false;
}

// The dialog data is reset from the profile on each call, preset with LastCommandFile. After a
// save, ProgramPartSaved is set and the file name is recorded. Only Save As replaces
// CommandFilePath.
bool CsEditFile::SaveProgramPart(bool saveAs, int message) {
    if (context_.language)
        fileData_.filter = context_.language->Text(kCommandFilter);
    fileData_.defaultExt = "KOM;UPD";
    fileData_.initialDir = context_.settings->Profile.KomDir;
    fileData_.fileName = context_.settings->Profile.LastCommandFile;
    if (!(saveAs ? SaveTextAs() : SaveText()))
        return false;
    control_.SetModified(false);
    recommented_ = false;
    state_.ProgramPartSaved = 1;
    if (context_.language)
        context_.language->NumberedMessageBox(kInformationCaption, message, kSavedText,
                                              rt::MB_OK | rt::MB_ICONINFORMATION);
    context_.settings->Profile.LastCommandFile.Choose(fileData_.fileName);
    if (saveAs)
        state_.CommandFilePath = fileData_.fileName;
    return true;
}

void CsEditFile::CmSaveProgramPart() {
    // A warned policy turns the plain save into Save As with message 2709.
    const bool saveAs = state_.PolicyWarned != 0;
    SaveProgramPart(saveAs, saveAs ? 2709 : 2710);
}

void CsEditFile::CmSaveProgramPartAs() {
    SaveProgramPart(true, 2711);
}

// While the parameter editor of the pair is still open, the close is refused and kCmSaveChildById
// is posted to the client, which closes both windows. Otherwise the question chosen depends on
// what changed. For example, a pair with only the parameter part modified asks with message 2719
// and text 13860. For a pair, the answers No and Yes are left in PresetCloseAnswer and
// ProgramEditorAnswered.
bool CsEditFile::CanClose() {
    const bool pair = block_ == kProgramPart;
    if (pair && !state_.ParamEditorClosed) {
        // The pair closes together: the client closes both windows.
        if (CsMdiClient* client = context_.client; client && rt::HasApplication())
            rt::Application().Post(
                [client] { client->Commands().Execute(CsMdiClient::kCmSaveChildById); });
        return false;
    }
    const bool own = Changed();
    const bool parameters = pair && state_.ParamPartModified;
    bool agreed = true;
    // Without a language, a changed editor closes without being asked.
    if (!own && !parameters) {
        if (pair) {
            state_.PresetCloseAnswer = rt::IDNO;
            state_.ProgramEditorAnswered = 1;
        }
    } else if (context_.language) {
        int message = 2720;
        int text = 13861;
        if (pair) {
            message = own && parameters ? 2717 : own ? 2718 : 2719;
            text = own && parameters ? 13858 : own ? 13859 : 13860;
        }
        const int answer = context_.language->NumberedMessageBox(
            kQuestionCaption, message, text, rt::MB_YESNOCANCEL | rt::MB_ICONQUESTION);
        if (answer == rt::IDCANCEL) {
            agreed = false;
        } else if (answer == rt::IDNO) {
            if (pair) {
                state_.PresetCloseAnswer = rt::IDNO;
                state_.ProgramEditorAnswered = 1;
            }
        } else if (pair) {
            if (own)
                CmSaveProgramPart();
            state_.ProgramEditorAnswered = 1;
            state_.PresetCloseAnswer = rt::IDYES;
        } else if (block_ == kNewText) {
            SendToChosenBlock();
        } else {
            SendTextToDrive();
        }
    }
    // After any answer but Cancel, the marks are cleared whether or not the save or send
    // succeeded.
    if (agreed) {
        control_.SetModified(false);
        recommented_ = false;
    }
    return agreed;
}

void CsEditFile::CmPrintEditor() {
    if (!context_.language || !context_.choosePrinter)
        return;
    const std::unique_ptr<gfx::TPrinter> printer = context_.choosePrinter();
    if (!printer)
        return;
    std::string title;
    // The print title is the saved file name or the opened name for a program part, the new-text
    // title, or the block title.
    if (block_ == kProgramPart)
        title = fileData_.fileName.empty() ? fileName_ : fileData_.fileName;
    else if (block_ == kNewText)
        title = context_.language->Text(kNewTextTitle);
    else
        title = context_.language->Format(kBlockTitle, {block_});
    TBlockPrintout printout(title, control_, *context_.language);
    printout.Print(*printer);
}

void CsEditFile::CmCloseEditor() {
    frame_.Close();
}

// ---- the frame ----

CsMdiChild::CsMdiChild(int block, MdiWindowState& state, CommandEditorContext context,
                       std::string fileName)
    : context_(context), frame_("CsMdiChild", ui::TFormStyle::MdiChild, context.frame) {
    // The editor shares frame_ and a copy of the context, and its control is sized to the frame
    // below.
    editor_ = std::make_unique<CsEditFile>(frame_, block, state, context_, std::move(fileName));
    frame_.OnResize = [this] {
        editor_->Control().SetBounds(0, 0, frame_.ClientWidth(), frame_.ClientHeight());
    };
    // The editor fills the frame's client area.
    frame_.SetClientWidth(kFrameWidth);
    frame_.SetClientHeight(kFrameHeight);
    editor_->Control().SetBounds(0, 0, frame_.ClientWidth(), frame_.ClientHeight());
    // The active frame's editor commands are given to the application first.
    frame_.OnActivate = [this] {
        if (context_.activate)
            context_.activate(&editor_->Commands());
    };
    // Another window took the activation: the editor's commands are no longer the first asked.
    frame_.OnDeactivate = [this] {
        if (context_.activate)
            context_.activate(nullptr);
    };
    // The frame's close query is answered by the editor, so a refused CanClose keeps the window.
    frame_.OnCloseQuery = [this](bool& canClose) { canClose = editor_->CanClose(); };
    frame_.OnClose = [this](ui::TCloseAction& action) {
        action = ui::TCloseAction::Free;
        // Given back after the close has returned: the window must not end inside it.
        if (CsMdiClient* client = context_.client; client && rt::HasApplication())
            rt::Application().Post([client, self = this] { client->Release(self); });
    };
    // A new editor opens maximized when the active MDI child is maximized.
    if (context.frame && context.frame->ActiveMdiChild() &&
        context.frame->ActiveMdiChild()->WindowState() == ui::TWindowState::Maximized)
        frame_.SetWindowState(ui::TWindowState::Maximized);
    // SetupWindow runs after sizing and before the frame is shown.
    editor_->SetupWindow();
    frame_.SetVisible(true);
    // The new editor's commands are routed at once, without waiting for an activation event.
    if (context_.activate)
        context_.activate(&editor_->Commands());
}

CsMdiChild::~CsMdiChild() {
    // The routing is cleared before the editor goes, so the application holds no command target of
    // a destroyed editor.
    if (context_.activate)
        context_.activate(nullptr);
    editor_.reset();
}

int CsMdiChild::ChildId() const {
    // The program part answers kProgramPartChild; every other editor answers 0.
    return editor_->Block() == CsEditFile::kProgramPart ? kProgramPartChild : 0;
}

bool CsMdiChild::CanClose() {
    return editor_->CanClose();
}

}  // namespace korvane
