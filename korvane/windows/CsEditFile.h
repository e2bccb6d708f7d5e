#pragma once
// The command editor of the 207x command programs. One editor shows a block of the drive's
// command buffer, a new text that belongs to no block yet, or the program part of a command file
// opened as an editor pair. It sends its text into a block (comments removed, CR line ends,
// at most 256 characters, "^F" and "^G" as ACK and BEL), moves it to another block, comments,
// re-comments or uncomments every line, saves the program part, takes part in the pair's close
// hand-shake and prints. CsMdiChild is the MDI child frame that hosts it.

#include <functional>
#include <memory>
#include <string>

#include "korvane/core/CsMdiClient.h"
#include "korvane/drive/DescriptionTexts.h"
#include "platform/gfx/Printer.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/CommandRouting.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Form.h"
#include "platform/ui/RichEdit.h"

namespace korvane {

class TQLT;
class TSprache;
struct TSystemSettings;

// What a command editor reaches outside itself; the program fills it from its globals, the
// tests answer in place of the user.
struct CommandEditorContext {
    TSprache* language = nullptr;
    TSystemSettings* settings = nullptr;  // the program's settings record
    // The application's file dialog data the editor's save dialogs start from; null: none.
    const rt::FileDialogOptions* fileData = nullptr;
    ui::TForm* frame = nullptr;  // the MDI frame
    TQLT* drive = nullptr;
    CsMdiClient* client = nullptr;
    std::function<bool()> checkDriveWritable;
    DescriptionLoader loadDescription;
    std::function<int(ui::TDialog&)> runModal = [](ui::TDialog& d) { return d.Execute(); };
    std::function<std::unique_ptr<gfx::TPrinter>()> choosePrinter;
    // The editor whose frame became active offers its commands first.
    std::function<void(const ui::CommandTarget*)> activate;
};

class CsEditFile {
  public:
    static constexpr int kProgramPart = -3, kNewText = -1;
    static constexpr int kCmSend = 10054, kCmSendToBlock = 10055, kCmSaveProgramPart = 10058,
                         kCmSaveProgramPartAs = 10059, kCmCommentAll = 10063,
                         kCmCommentMissing = 10064, kCmRemoveComments = 10065, kCmPrint = 10070,
                         kCmPrintTool = 24337, kCmClose = 10075, kCmCloseTool = 24339;
    static constexpr std::size_t kTextLimit = 1048576;
    static constexpr std::size_t kBlockLimit = 256;

    // `fileName`: the command file of the program part (block -3).
    CsEditFile(ui::TForm& frame, int block, MdiWindowState& state, CommandEditorContext context,
               std::string fileName = {});
    ~CsEditFile();
    CsEditFile(const CsEditFile&) = delete;
    CsEditFile& operator=(const CsEditFile&) = delete;

    void SetupWindow();
    bool CanClose();
    bool ReadTextFile(const std::string& name = {});
    bool WriteTextFile(const std::string& name = {});
    bool SaveText();
    bool SaveTextAs();

    void CmSaveProgramPart();
    void CmSaveProgramPartAs();
    void SendTextToDrive();
    void SendToChosenBlock();
    // 1 removes the comments, 2 adds missing ones, 3 replaces every comment.
    void RecommentText(int mode);
    void CmPrintEditor();
    void CmCloseEditor();

    int Block() const { return block_; }
    bool Recommented() const { return recommented_; }
    // A change to keep: the user's edits or a re-commented text.
    bool Changed() const { return control_.Modified() || recommented_; }
    const std::string& FileName() const { return fileName_; }
    std::string Title() const;
    ui::TRichEdit& Control() { return control_; }
    const ui::TRichEdit& Control() const { return control_; }
    ui::CommandTarget& Commands() { return commands_; }
    // The block could not be read: nothing is sent until the user edited the text.
    bool ReadFailed() const { return readFailed_; }

  private:
    void BindCommands();
    void ShowBlockTitle();
    // The set-up of a block's editor: the block's listing as the drive gives it (empty, and not
    // to be written back, when it cannot be read), commented; of the program part's: the text
    // behind the parameter block, without the marker line of an earlier save, read-only where the
    // parameter file is.
    void ShowDriveBlock();
    void ShowProgramPart();
    bool SaveProgramPart(bool saveAs, int message);
    // The block text to send, or an empty text when it is too long.
    std::string BlockText();

    ui::TForm& frame_;
    int block_;
    MdiWindowState& state_;
    CommandEditorContext context_;
    std::string fileName_;
    rt::FileDialogOptions fileData_;
    ui::TRichEdit control_;
    ui::CommandTarget commands_;
    bool recommented_ = false;
    bool readFailed_ = false;
    bool counted_ = false;
};

// The MDI child frame of a command editor. Closed by the user it gives itself back to the client;
// the frame of a program part (child id 10901) closes only through the pair's hand-shake.
class CsMdiChild : public MdiChildWindow {
  public:
    CsMdiChild(int block, MdiWindowState& state, CommandEditorContext context,
               std::string fileName = {});
    ~CsMdiChild() override;

    int ChildId() const override;
    bool CanClose() override;
    CsEditFile& Editor() { return *editor_; }
    ui::TForm& Frame() { return frame_; }

  private:
    CommandEditorContext context_;
    ui::TForm frame_;
    std::unique_ptr<CsEditFile> editor_;
};

}  // namespace korvane
