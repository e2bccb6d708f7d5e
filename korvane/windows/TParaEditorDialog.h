#pragma once
// The parameter editor: one parameter set of a lift drive as a list, one line per shown entry of
// the current drive description, single values changed within their limits, and the set written
// back. In drive mode the set is read from and written to the connected drive; in file mode it
// comes from a file (208x: a parameter-set file; 207x: the parameter part of a split command
// file) and is saved to it or under a new name. TParaEditorChild hosts an editor in the MDI
// client.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "korvane/core/CsMdiClient.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/FileOperations.h"
#include "korvane/windows/GrowingLayout.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Dialog.h"

namespace korvane {

class TQLT;
class TAutoParDialog;
class TAuswahlDialog;

inline constexpr int kParaEditorDialog = 10120;

class TParaEditorDialog : public ui::TDialog {
  public:
    static constexpr int kList = 10121, kValue = 10122, kRange = 10123, kAddress = 10124,
                         kFactor = 10125, kFlag = 10126, kDescriptionLabel = 10127,
                         kFileLabel = 10128, kTransfer = 10129, kSaveAs = 10130, kFrame = 10131,
                         kMotor = 10132, kPrint = 10133, kHelp = 10134, kSelection = 10135,
                         kClose = 10136, kLabel1 = 10137, kLabel2 = 10138, kLabel3 = 10139,
                         kLabel4 = 10140, kValueCompanion = 10141;
    static constexpr int kMainMenuPrint = 10083;

    // Without `fileName` the editor works on the drive's values (drive mode). `clientState` is
    // the MDI client's record (not owned).
    // The editor reads the description, folders and motor data of `settings`; its mark in
    // `clientState` is cleared when it ends.
    TParaEditorDialog(ui::TForm* parent, TSprache& language, TSystemSettings& settings,
                      MdiWindowState* clientState, std::string fileName, TQLT* drive,
                      FileOperations files, ui::TForm* mdiParent = nullptr,
                      int templateId = kParaEditorDialog);
    ~TParaEditorDialog() override;

    bool CanClose();
    void ListSelChanged();
    void ListDoubleClicked();
    void CommitValue();
    void SelectionChosen();
    void CmEnter();
    void CmTransfer();
    void CmSavePar();
    void CmMotorData();
    void CmPrint();
    void CmHelp();
    void CmClose();
    void LayoutControls();
    void ShowEntry(int index);

    bool HasFile() const { return !fileName_.empty(); }
    const std::string& FileName() const { return fileName_; }
    bool NoUnsavedChange() const { return noUnsavedChange_; }
    TCfgInfo& Description() { return description_; }
    // The tab positions of the list in dialog units, ended by -1.
    const std::array<int, 10>& TabStops() const { return tabStops_; }
    // The list's lines as shown.
    std::vector<std::string> Lines() const;
    // The command-file mode: the edited set is the parameter part of a split command file.
    bool CommandFileMode() const;

    // Runs the motor data dialog; the tests answer it in place of the user.
    std::function<int(TAutoParDialog&)> RunMotorDialog;
    // Runs the choice of the drive's rated current; the tests answer it in place of the user.
    std::function<int(TAuswahlDialog&)> RunChoice;
    // Hands the close of a command file's editor pair to the MDI client (command 10912).
    std::function<void()> PostPairClose;
    // Gives the program-part editor of the pair its new caption after a save-as.
    std::function<void(const std::string& caption)> RenameProgramPart;
    // Whether the drive accepts changes now, asked before a transfer to it; unset: it does.
    std::function<bool()> DriveWritable;

  protected:
    void SetupWindow() override;

  private:
    bool Is207x() const;
    bool Load();
    // Names the 207x entries whose factor scales no word (message 1712).
    void NameUnscaledEntries();
    void AskRatedCurrent();
    void FillList();
    // The 208x drive's identity line: rated-current code, rated current and rated voltage.
    void ShowIdentity();
    // The values of the set as they are now, after a transfer: each line, the identity line and
    // the selected entry's fields.
    void ShowHeldValues();
    // The lines of the other entries whose values a choice changed (the voltages of a set whose
    // rated voltage was chosen anew), the selection left where it is.
    void ShowOtherChangedLines();
    // Message `number`: `value` is not taken for `entry`, with the range its variable's words
    // hold (or the entry's range).
    void TellBeyondTheWord(int number, const CfgEntry& entry, const std::string& value);
    void DisableEditing();
    void ReplaceLine(int index, const std::string& line);
    std::string LineOf(const CfgEntry& entry, int failureMessage);
    void EnableTransfer();
    bool TransferSetToDrive();
    bool SaveAs(const std::string& path);
    int SelectedLine() const;
    CfgEntry* SelectedEntry();
    int IndexOf(const CfgEntry* entry) const;
    void Message(int caption, int number, const TXResId& text, unsigned style);

    TSprache& language_;
    TSystemSettings& settings_;
    MdiWindowState* state_;
    TQLT* drive_;
    FileOperations files_;
    std::string fileName_;
    std::array<int, 10> tabStops_{};
    GrowingLayout layout_;
    bool noUnsavedChange_ = true;
    bool valueModified_ = false;
    std::string shownValue_;
    std::vector<CfgEntry*> entryMap_;
    TCfgInfo description_;
};

// The MDI child that hosts a parameter editor: closed by the user it gives itself back to the
// client; the editor's end clears the client's open flag of its mode.
class TParaEditorChild : public MdiChildWindow {
  public:
    // `childId` 10902 for the parameter part of a command file, else 0.
    TParaEditorChild(ui::TForm& frame, TSprache& language, TSystemSettings& settings,
                     CsMdiClient* client, std::string fileName, TQLT* drive, FileOperations files,
                     int childId = 0);
    ~TParaEditorChild() override;
    int ChildId() const override { return childId_; }
    bool CanClose() override { return editor_.CanClose(); }
    TParaEditorDialog& Editor() { return editor_; }

  private:
    CsMdiClient* client_;
    int childId_;
    TParaEditorDialog editor_;
};

}  // namespace korvane
