/*
 * Lays out the parameter window at fixed pixel positions: its source box, range box, right-hand
 * column and the two parameter grids. It then ties each control's event to a member handler. Most
 * button handlers only forward to a std::function that the program assigns after construction;
 * when that is empty they report the button's caption through OnNotAvailable, or do nothing if
 * that too is empty. ShowTable copies a ParameterTable into its source's grid, and the
 * print-option handlers keep "Changes Only" exclusive of the other two ticks.
 */
#include "pultrix/parameters/UnitPar.h"

#include <algorithm>

namespace pultrix {

namespace {

// Both parameter grids share this layout: a fixed heading row whose columns 4 to 7 carry the set
// letters A to D. Both start hidden; the source buttons' handlers later show the chosen one.
void LayOutTable(ui::TStringGrid& grid) {
    grid.SetBounds(8, 104, 614, 354);
    grid.SetOptions(ui::goFixedVertLine | ui::goVertLine);
    grid.SetScrollBars(ui::TScrollStyle::Vertical);
    grid.SetColCount(TFormPar::kColumns);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetDefaultColWidth(94);
    grid.SetDefaultRowHeight(21);
    grid.Cells[4][0] = "A";
    grid.Cells[5][0] = "B";
    grid.Cells[6][0] = "C";
    grid.Cells[7][0] = "D";
    grid.SetVisible(false);
}

}  // namespace

TFormPar::TFormPar(ui::TForm& mdiParent, ParameterEditorHost& editorHost)
    : ui::TForm("FormPar", ui::TFormStyle::MdiChild, &mdiParent), editorHost_(editorHost) {
    SetCaption("FormPar");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetBounds(1, 164, 778, 495);

    LayOutSourceBox();
    LayOutRangeBox();
    LayOutRightColumn();
    LayOutTable(PAR_SG2);
    LayOutTable(PAR_SG4);
    Bevel1.SetBounds(848, 104, 129, 273);
    Panel1.SetBounds(8, 112, 841, 465);
    Panel1.SetColor(gfx::clBlack);
    Panel1.SetVisible(false);
    // At the narrowest Expert size the right-hand column stands over the view's right edge;
    // its controls ("On Line Editing") stay in front.
    Panel1.SendToBack();
    WireEditors();
    WireHandlers();
    LayOutNewTypeTable();
}

void TFormPar::LayOutSourceBox() {
    PAR_GB_SRC.SetBounds(8, 8, 649, 89);
    PAR_RB_Conn.SetBounds(8, 16, 100, 17);
    PAR_RB_Conn.SetEnabled(false);
    PAR_ST_Conn.SetBounds(112, 16, 105, 17);
    PAR_ST_SWC.SetBounds(224, 16, 73, 17);
    PAR_RB_File.SetBounds(8, 40, 100, 17);
    PAR_RB_File.SetEnabled(false);
    PAR_ST_DF.SetBounds(112, 40, 105, 17);
    PAR_ST_SWF.SetBounds(224, 40, 73, 17);
    PAR_ST_File.SetBounds(304, 40, 329, 17);
    PAR_LDataFile.SetBounds(8, 64, 90, 13);
    PAR_LB_DF.SetBounds(112, 64, 521, 17);
    for (ui::TStaticText* field :
         {&PAR_ST_Conn, &PAR_ST_SWC, &PAR_ST_DF, &PAR_ST_SWF, &PAR_ST_File})
        field->SetBorderKind(ui::TBorderKind::Sunken);
}

void TFormPar::LayOutRangeBox() {
    PAR_GBRANGE.SetBounds(660, 8, 105, 89);
    PAR_GBRANGE.SetVisible(false);
    PAR_LMIN.SetBounds(8, 20, 30, 13);
    PAR_STMIN.SetBounds(40, 18, 57, 17);
    PAR_LMAX.SetBounds(8, 52, 30, 13);
    PAR_STMAX.SetBounds(40, 50, 57, 17);
}

void TFormPar::LayOutRightColumn() {
    StaticText1.SetBounds(856, 112, 113, 17);
    PAR_CGauge.SetBounds(856, 136, 113, 17);
    PAR_BT_Import.SetBounds(856, 160, 113, 25);
    PAR_BT_Import.SetEnabled(false);
    PAR_BT_Export.SetBounds(856, 192, 113, 25);
    PAR_BT_Export.SetEnabled(false);
    CBOLE.SetBounds(854, 224, 113, 17);
    PAR_BT_New.SetBounds(856, 248, 113, 25);
    PAR_BT_Open.SetBounds(856, 280, 113, 25);
    PAR_BT_Save.SetBounds(856, 312, 113, 25);
    PAR_BT_Print.SetBounds(856, 344, 113, 25);
    // At 848 + 32 = 880 and 89 pixels wide, this button's right edge is 969, the same as the
    // 113-wide buttons that start at 856.
    PAR_BT_Com.SetBounds(848 + kCommunicationInset, 40, 89, 25);
    PAR_BT_Adv.SetBounds(896, 8, 73, 25);
    PAR_BT_Adv.SetVisible(false);

    GroupBox4.SetBounds(848, 384, 129, 73);
    CBChangesOnly.SetBounds(8, 16, 113, 17);
    CBReadOuts.SetBounds(8, 32, 113, 17);
    // Read-only values start ticked and "Changes Only" starts clear, so the print options begin in
    // a state their exclusive rule allows.
    CBReadOuts.SetChecked(true);
    CBGuru.SetBounds(8, 48, 113, 17);
    CBGuru.SetVisible(false);

    Panel_Type.SetBounds(848, 464, 129, 65);
    Panel_Type.SetVisible(false);
    BTNew_OK.SetBounds(8, 36, 53, 25);
    BTNew_Cancel.SetBounds(68, 36, 53, 25);
}

void TFormPar::LayOutNewTypeTable() {
    SGNew.SetColCount(3);
    SGNew.SetRowCount(2);
    SGNew.SetFixedRows(1);
    SGNew.SetFixedCols(0);
    SGNew.SetColWidth(0, 260);
    // A selection in the new-file type table goes to SGNewSelectCell, which reports the row and
    // never refuses it.
    SGNew.OnSelectCell = [this](int col, int row, bool& canSelect) {
        SGNewSelectCell(col, row, canSelect);
    };
}

void TFormPar::WireHandlers() {
    OnResize = [this] { FormResize(); };
    PAR_RB_Conn.OnClick = [this] { PAR_RB_ConnClick(); };
    PAR_RB_File.OnClick = [this] { PAR_RB_FileClick(); };
    PAR_BT_Adv.OnClick = [this] { PAR_BT_AdvClick(); };

    PAR_BT_Open.OnClick = [this] { PAR_BT_OpenClick(); };
    PAR_BT_Save.OnClick = [this] { PAR_BT_SaveClick(); };
    PAR_BT_Import.OnClick = [this] { PAR_BT_ImportClick(); };
    PAR_BT_Export.OnClick = [this] { PAR_BT_ExportClick(); };
    PAR_BT_Print.OnClick = [this] { PAR_BT_PrintClick(); };
    PAR_BT_Com.OnClick = [this] { PAR_BT_ComClick(); };
    CBChangesOnly.OnClick = [this] { CBChangesOnlyClick(); };
    CBReadOuts.OnClick = [this] { CBReadOutsClick(); };
    CBGuru.OnClick = [this] { CBGuruClick(); };
    PAR_BT_New.OnClick = [this] { PAR_BT_NewClick(); };
    BTNew_OK.OnClick = [this] { BTNew_OKClick(); };
    BTNew_Cancel.OnClick = [this] { BTNew_CancelClick(); };
}

// The caption is passed so that the message names the button as the user sees it. With no
// OnNotAvailable connected, the press does nothing.
void TFormPar::NotAvailable(const ui::TButton& button) {
    if (OnNotAvailable)
        OnNotAvailable(button.Caption());
}

void TFormPar::PAR_BT_OpenClick() {
    if (OnOpenFile)
        OnOpenFile();
    else
        NotAvailable(PAR_BT_Open);
}

void TFormPar::PAR_BT_SaveClick() {
    if (OnSaveFile)
        OnSaveFile();
    else
        NotAvailable(PAR_BT_Save);
}

void TFormPar::PAR_BT_NewClick() {
    if (OnNewFile)
        OnNewFile();
    else
        NotAvailable(PAR_BT_New);
}

// Every row can be selected. Only the row is passed on for the program to size the new file; the
// column is ignored.
void TFormPar::SGNewSelectCell(int /*col*/, int row, bool& canSelect) {
    canSelect = true;
    if (OnNewFileSize)
        OnNewFileSize(row);
}

void TFormPar::BTNew_OKClick() {
    // The panel is hidden before creation, so it closes even when no OnCreateNewFile is connected.
    Panel_Type.SetVisible(false);
    if (OnCreateNewFile)
        OnCreateNewFile();
}

void TFormPar::PAR_BT_ImportClick() {
    if (OnImport)
        OnImport();
    else
        NotAvailable(PAR_BT_Import);
}

void TFormPar::PAR_BT_ExportClick() {
    if (OnExport)
        OnExport();
    else
        NotAvailable(PAR_BT_Export);
}

void TFormPar::ShowTable(ParameterSource source, const ParameterTable& table) {
    // A file source shows in PAR_SG4; every other source shows in PAR_SG2.
    ui::TStringGrid& grid = source == ParameterSource::File ? PAR_SG4 : PAR_SG2;
    // The grid keeps one data row below its heading even for an empty table.
    grid.SetRowCount(std::max(2, table.RowCount()));
    // Row 0, the heading with its set letters, is never copied. A grid that held more rows than
    // the table was already cut down by SetRowCount. Only the cells and row heights that differ
    // are set; for example, with 3 table rows, only rows 1 and 2 are compared.
    for (int row = 1; row < std::max(2, table.RowCount()); ++row) {
        for (int column = 0; column < kColumns; ++column)
            if (grid.Cell(column, row) != table.Cell(column, row))
                grid.SetCell(column, row, table.Cell(column, row));
        if (grid.RowHeight(row) != table.RowHeight(row))
            grid.SetRowHeight(row, table.RowHeight(row));
    }
}

void TFormPar::PAR_BT_PrintClick() {
    if (OnPrint)
        OnPrint();
    else
        NotAvailable(PAR_BT_Print);
}

void TFormPar::CBChangesOnlyClick() {
    // Unticking "Changes Only" leaves the other two as they are; ticking it clears both of them.
    if (!CBChangesOnly.Checked())
        return;
    CBReadOuts.SetChecked(false);
    CBGuru.SetChecked(false);
}

// Only ticking clears "Changes Only"; unticking "Readonly values" leaves every option as it is.
void TFormPar::CBReadOutsClick() {
    if (CBReadOuts.Checked())
        CBChangesOnly.SetChecked(false);
}

void TFormPar::CBGuruClick() {
    if (CBGuru.Checked())
        CBChangesOnly.SetChecked(false);
}

// Unlike the file and transfer buttons, this one says nothing when no handler is connected.
void TFormPar::PAR_BT_ComClick() {
    if (OnToggleFrameMonitor)
        OnToggleFrameMonitor();
}

}  // namespace pultrix
