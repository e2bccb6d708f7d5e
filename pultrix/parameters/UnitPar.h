#pragma once
// The parameter window: the source choice ("Connected unit" or "File"), the two parameter tables,
// the status line with its gauge, and the buttons of the file, transfer and print operations. The
// operations themselves are filled in by the parameter editor's own code; this window holds the
// controls, captions and the handlers the main menu calls.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/ValueControls.h"
#include "pultrix/parameters/CellEditors.h"
#include "pultrix/parameters/InternalDataView.h"
#include "pultrix/parameters/ParameterEditorHost.h"
#include "pultrix/parameters/ShowSourceGrid.h"
#include "pultrix/parameters/TransferView.h"
#include "pultrix/parameters/ValueCommit.h"

namespace pultrix {

class TFormPar : public ui::TForm, public ParameterGridView, public TransferView {
  public:
    static constexpr int kColumns = 12;
    // "Communication" stands this far right of the frame of the right-hand column (its other
    // buttons 8): narrower than they are, it stays clear of the range box beside it.
    static constexpr int kCommunicationInset = 32;

    // Standard, Advanced, Expert.
    static constexpr int kStandardLevel = 0;

    TFormPar(ui::TForm& mdiParent, ParameterEditorHost& editorHost);

    // The tables and their cell editors as ShowSourceGrid sees them: hides the seven editor
    // controls and puts the list behind the others. A field that held the focus loses it and
    // runs its exit handler (a commit).
    void HideCellEditors() override;
    SourceChoice CheckedSource() const override {
        if (PAR_RB_Conn.Checked())
            return SourceChoice::ConnectedUnit;
        return PAR_RB_File.Checked() ? SourceChoice::File : SourceChoice::None;
    }
    void SetConnectedGridVisible(bool visible) override { PAR_SG2.SetVisible(visible); }
    void SetFileGridVisible(bool visible) override { PAR_SG4.SetVisible(visible); }

    // The import and export's status line, gauge and tables.
    void ShowTransferStatus(const std::string& text) override { StaticText1.SetCaption(text); }
    void ShowTransferProgress(int percent) override { PAR_CGauge.SetProgress(percent); }
    // Copies the cells and row heights that differ from the table into the source's grid.
    void ShowTable(ParameterSource source, const ParameterTable& table) override;

    // The buttons and the handlers the main menu calls after it set the source choice.
    void PAR_BT_OpenClick();
    void PAR_BT_SaveClick();
    // The source buttons show the chosen source's table.
    void PAR_RB_ConnClick() { ShowSourceGrid(*this); }
    void PAR_RB_FileClick() { ShowSourceGrid(*this); }
    // "Open File", "Save To File" and the new-file wizard ("New" fills the size list, selecting
    // a size enables "OK", "OK" hides the list and creates the file, "Cancel" only hides it);
    // the program connects the file work here.
    void PAR_BT_NewClick();
    void SGNewSelectCell(int col, int row, bool& canSelect);
    void BTNew_OKClick();
    void BTNew_CancelClick() { Panel_Type.SetVisible(false); }
    std::function<void()> OnOpenFile;
    std::function<void()> OnSaveFile;
    std::function<void()> OnNewFile;
    std::function<void(int row)> OnNewFileSize;
    std::function<void()> OnCreateNewFile;
    void PAR_BT_ImportClick();
    void PAR_BT_ExportClick();
    // Prints the checked source's parameters; the program connects the printout (OnPrint).
    void PAR_BT_PrintClick();
    std::function<void()> OnPrint;
    // The print options stay exclusive: "Changes Only" clears the other two, either of them
    // clears "Changes Only".
    void CBChangesOnlyClick();
    void CBReadOutsClick();
    void CBGuruClick();
    // "Communication": shows or hides the main window's frame fields, which the program
    // connects here.
    void PAR_BT_ComClick();
    std::function<void()> OnToggleFrameMonitor;
    // "Import" and "Export"; the program connects them to the sequencer's transfers.
    std::function<void()> OnImport;
    std::function<void()> OnExport;
    // Tells the user that a button's work is not built in this version; the program connects
    // it to the communication log.
    std::function<void(const std::string& caption)> OnNotAvailable;

    ui::TGroupBox PAR_GB_SRC{this, "PAR_GB_SRC", "Source"};
    ui::TRadioButton PAR_RB_Conn{&PAR_GB_SRC, "PAR_RB_Conn", "Connected unit"};
    ui::TStaticText PAR_ST_Conn{&PAR_GB_SRC, "PAR_ST_Conn"};
    ui::TStaticText PAR_ST_SWC{&PAR_GB_SRC, "PAR_ST_SWC"};
    ui::TRadioButton PAR_RB_File{&PAR_GB_SRC, "PAR_RB_File", "File"};
    ui::TStaticText PAR_ST_DF{&PAR_GB_SRC, "PAR_ST_DF"};
    ui::TStaticText PAR_ST_SWF{&PAR_GB_SRC, "PAR_ST_SWF"};
    ui::TStaticText PAR_ST_File{&PAR_GB_SRC, "PAR_ST_File"};
    ui::TLabel PAR_LDataFile{&PAR_GB_SRC, "PAR_LDataFile", "Data File"};
    ui::TComboBox PAR_LB_DF{&PAR_GB_SRC, "PAR_LB_DF", ui::TComboStyle::DropDownList};

    ui::TGroupBox PAR_GBRANGE{this, "PAR_GBRANGE", " Range "};
    ui::TLabel PAR_LMIN{&PAR_GBRANGE, "PAR_LMIN", "Min"};
    ui::TStaticText PAR_STMIN{&PAR_GBRANGE, "PAR_STMIN"};
    ui::TLabel PAR_LMAX{&PAR_GBRANGE, "PAR_LMAX", "Max"};
    ui::TStaticText PAR_STMAX{&PAR_GBRANGE, "PAR_STMAX"};

    ui::TStaticText StaticText1{this, "StaticText1"};
    ui::TGauge PAR_CGauge{this, "PAR_CGauge"};
    ui::TButton PAR_BT_Import{this, "PAR_BT_Import", "Import"};
    ui::TButton PAR_BT_Export{this, "PAR_BT_Export", "Export"};
    ui::TCheckBox CBOLE{this, "CBOLE", "On Line Editing"};
    ui::TButton PAR_BT_New{this, "PAR_BT_New", "New"};
    ui::TButton PAR_BT_Open{this, "PAR_BT_Open", "Open File"};
    ui::TButton PAR_BT_Save{this, "PAR_BT_Save", "Save To File"};
    ui::TButton PAR_BT_Print{this, "PAR_BT_Print", "Print..."};
    ui::TButton PAR_BT_Com{this, "PAR_BT_Com", "Communication"};
    ui::TButton PAR_BT_Adv{this, "PAR_BT_Adv", "Internal Data"};  // shown at the Expert level

    ui::TGroupBox GroupBox4{this, "GroupBox4", " Printer Options "};
    ui::TCheckBox CBChangesOnly{&GroupBox4, "CBChangesOnly", "Changes Only"};
    ui::TCheckBox CBReadOuts{&GroupBox4, "CBReadOuts", "Readonly values"};
    ui::TCheckBox CBGuru{&GroupBox4, "CBGuru", "Factory values"};

    ui::TPanel Panel_Type{this, "Panel_Type"};
    ui::TStringGrid SGNew{&Panel_Type, "SGNew"};
    ui::TButton BTNew_OK{&Panel_Type, "BTNew_OK", "OK"};
    ui::TButton BTNew_Cancel{&Panel_Type, "BTNew_Cancel", "Cancel"};

    ui::TStringGrid PAR_SG2{this, "PAR_SG2"};  // the connected unit's table
    ui::TStringGrid PAR_SG4{this, "PAR_SG4"};  // the parameter file's table

    ui::TBevel Bevel1{this, "Bevel1"};
    ui::TPanel Panel1{this, "Panel1"};  // the "Internal Data" view
    InternalDataView InternalView{Panel1};
    // What the "Internal Data" view shows when it opens; the program connects it.
    std::function<InternalData()> OnReadInternalData;
    // The view's "SendBlock" tick: an export writes the block-write list.
    bool SendInBlocks() const { return InternalView.CBSendBlock.Checked(); }

    // The in-place cell editors (placed by OpenCellEditor).
    ui::TEdit PAR_ED1{this, "PAR_ED1"};
    ui::TComboBox PAR_CB1{this, "PAR_CB1", ui::TComboStyle::DropDown};
    ui::TComboBox PAR_CBMult{this, "PAR_CBMult", ui::TComboStyle::DropDown};
    ui::TEdit PAR_EDTh{this, "PAR_EDTh"};
    ui::TEdit PAR_EDTm{this, "PAR_EDTm"};
    ui::TEdit PAR_EDTs{this, "PAR_EDTs"};
    ui::TEdit PAR_EDTt{this, "PAR_EDTt"};

    // The level the layout follows; the shell sets it before it resizes the window.
    void SetUserLevel(int level) { userLevel_ = level; }
    int UserLevel() const { return userLevel_; }

    // Layout on every size change: minimum size and table margins by level, the right-hand
    // column, the source group, the tables and their column widths.
    void FormResize();
    void PAR_BT_AdvClick();

    // The tables' mouse, selection, wheel and painting handlers (both tables alike).
    void PAR_SGMouseDown(int y);
    void PAR_SGSelectCell(ui::TStringGrid& grid);
    // A wheel turn closes the editors unchanged (see CloseEditorsUnchanged) before the table
    // moves its selection.
    void PAR_SGMouseWheelDown();
    void PAR_SGMouseWheelUp(const ui::TStringGrid& grid);
    void PAR_SGDrawCell();

    // Opens the editor of the visible table's selected cell; `y` is the mouse position.
    void OpenCellEditor(int y);
    // Fills the range box for the selected row, and describes the number field by that range
    // ("0,0 to 500,0"), which a screen reader speaks with its name.
    void ShowParameterRange();

    // The editors' handlers and the three commits.
    void PAR_ED1Change();
    void PAR_ED1KeyDown(int key);
    void PAR_ED1Exit() { CommitNumberValue(); }
    void PAR_CB1Change();
    void PAR_CB1Exit() { HideCellEditors(); }
    void PartKeyDown(int key);
    // A part field lost the focus: the value is committed when the focus left it, not when it
    // went on to another part field of the same value.
    void PartExit(ui::TEdit& part);
    // Enter or F2 on a table cell opens its editor as a press does, with the focus in it;
    // Enter in the list takes the choice the arrows or the typed text moved to, Escape closes
    // it unchanged.
    void PAR_SGKeyDown(int& key);
    void OpenCellEditorByKey();
    void PAR_CB1KeyDown(int& key);
    // Tab and Shift+Tab in an editor: between the part fields of one value they move from part
    // to part; otherwise they leave the editor as Enter does (the list as Escape does) and the
    // focus goes on to the next (previous) shown cell of the row.
    void FormPreviewKey(int& key, bool shift);
    void CommitNumberValue() { CommitNumberEntry(); }
    void CommitTimeValue();
    // Set while a part value's on-line write waits for its read-back.
    bool TimeCommitPending = false;

  private:
    void NotAvailable(const ui::TButton& button);
    // The window's parts laid out: the source box, the range box, the right-hand column of
    // buttons with the printer options and the new file's type panel, and the type table.
    void LayOutSourceBox();
    void LayOutRangeBox();
    void LayOutRightColumn();
    void LayOutNewTypeTable();
    // The handlers of the window, its source choice and its buttons.
    void WireHandlers();
    void WireEditors();
    void WireEditorKeys();
    // The editors are named by the parameter (menu number and name) and the set they edit.
    void NameCellEditors(const ParameterTable& table, int row, int setColumn);
    // Whether one of the editors has the keyboard focus.
    bool EditorFocused() const;
    // An editor that has the focus gives it back to the table, before it is hidden: the focus
    // stays where the user was, and a screen reader reads the cell.
    void FocusBackOnGrid();
    // After a refusal, before it is said, the keyboard is on the field refused, as after Enter:
    // an editor that stays open keeps it (a part field left for another control than the table
    // takes it back); a closed one gives it to the table, never to whatever control the toolkit
    // moved it to.
    void FocusOnRefused();
    // Escape, or a wheel turn over the table: the editors close, the keyboard goes back to the
    // table, and nothing is committed.
    void CloseEditorsUnchanged();
    ui::TStringGrid& VisibleGrid();
    bool FileShown() const { return PAR_SG4.Visible() && !PAR_SG2.Visible(); }
    CommitInputs Inputs();
    // Applies a commit's outcome: the table shown again, the message of a refusal, the
    // on-line write when "On Line Editing" is ticked on the connected unit's table.
    void Finish(const txt::Refusable<CommitResult>& result);
    bool OnlineWanted() const;
    // The cell an editor opens on: its table's source and row, the set column edited, what the
    // parameter's description lines say of it, and where its editors stand.
    struct EditedCell {
        ParameterSource source = ParameterSource::Connected;
        ParameterSourceData* data = nullptr;
        int row = 0;
        int column = 0;
        int position = 0;
        std::string line;
        std::string textLine;  // the line after it: the texts of its list
        RowForm form;
        CellEditorKind kind = CellEditorKind::None;
        std::string value;
        int entries = 0;
        int registers = 1;
        int left = 0;
        int top = 0;
        int width = 0;  // of the first set column
    };
    // The selected cell of `grid` for a press at `y`, when it has an editor (for a value of
    // several registers, one whose value its part fields can show); nothing otherwise.
    std::optional<EditedCell> EditedCellOf(const ui::TStringGrid& grid, int y);
    // Places the editors over `cell`.
    void PlaceCellEditors(const EditedCell& cell);
    // The editors of each kind, opened on `cell`.
    void OpenListAndNumber(const EditedCell& cell);
    void OpenList(const EditedCell& cell);
    // Fills the list with the entries of `cell`'s list that can be chosen.
    void OfferListEntries(const EditedCell& cell);
    void OpenNumber(const EditedCell& cell);
    void OpenRegisterParts(const EditedCell& cell);
    // Shows the part fields `parts`, each described by `range` for assistive tools; opened by a
    // key, the first takes the focus before `texts` are set into them.
    void OpenParts(const std::vector<ui::TEdit*>& parts, const std::array<std::string, 4>& texts,
                   const std::string& range);
    // The number commit; true when the entry was refused.
    bool CommitNumberEntry();
    // The part commit; true when it was refused (or the on-line write not allowed): the part
    // fields then stay open.
    bool CommitParts();
    // The part fields shown, in order, and the one of them that has the focus (none: null).
    std::vector<ui::TEdit*> ShownParts();
    ui::TEdit* FocusedPart();
    // Leaves the editor that has the focus by Tab (see FormPreviewKey); false when the focus is
    // in none, or Tab only moves between the part fields of one value.
    bool LeaveEditorByTab(bool backwards);
    // After the focus came back to the cell, the selection moves to the next (previous) shown
    // cell of its row: a screen reader hears the cell written, then the cell moved to.
    void StepToNextCell(bool backwards);

    // Where the open editors stand: the table and the part of it shown when they opened. A
    // repaint of the same view (the one the opening click causes under Qt) leaves them open.
    struct EditorView {
        const ui::TStringGrid* grid = nullptr;
        int topRow = 0;
        int leftCol = 0;
        int row = 0;
        int col = 0;
        bool operator==(const EditorView&) const = default;
    };
    EditorView ViewOf(const ui::TStringGrid& grid) const;
    // The part fields' texts, and whether they hold what they showed when they opened.
    std::array<std::string, 4> PartsText() const;
    bool PartsUnchanged() const;

    ParameterEditorHost& editorHost_;
    EditorView editorView_;
    // The texts the number field and the part fields opened with: leaving them unchanged
    // commits nothing.
    std::string numberOpenText_;
    std::array<std::string, 4> partsOpenText_;
    // The text the list opened with: Enter on it unchanged writes nothing.
    std::string listOpenText_;
    // The entry of the row's list each item of the open list stands for, and how many entries
    // the list counts: only entries a register reads as are offered.
    std::vector<int> listEntries_;
    int listEntryCount_ = 0;
    // The part fields' texts the last part commit refused: leaving them unchanged after the
    // refusal commits nothing again, so the refusal is said once.
    std::optional<std::array<std::string, 4>> partsRefusedText_;
    // The number field edits a register shown in hexadecimal.
    bool hexNumber_ = false;
    int userLevel_ = kStandardLevel;
    bool resizing_ = false;
    bool closingParts_ = false;   // Enter hides the part fields after its own commit
    bool hidingEditors_ = false;  // HideCellEditors is hiding them
    // The part field whose exit is committing the value; null otherwise.
    ui::TEdit* leftPart_ = nullptr;
    // Set while a key opens an editor: the fields a press leaves without the focus take it.
    bool openingByKey_ = false;
};

}  // namespace pultrix
