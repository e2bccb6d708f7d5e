// The parameter window by keyboard: Enter or F2 on a table cell opens the editor a mouse press
// opens; Enter in an editor commits and Escape closes it unchanged, and either way the focus goes
// back to the cell, where a screen reader reads its new text. Tab leaves an editor as Enter does
// and goes on to the next cell; between the parts of one value it only moves from part to part.
// The editors are named by the parameter and set they edit; a group's heading row is read with the
// state its rows show.

#include <algorithm>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/UnitPar.h"

namespace pultrix {

namespace {

// A group's heading row ("+" or "-" before its menu number) is read with the state the table
// shows of it, after any of its cells: "expanded" while the row after it is shown, "collapsed"
// while that row is hidden. Its mark says which way Enter toggles it; rows shown from the start
// under a heading marked "+" are heard as shown, and a toggle that shows or hides no row changes
// nothing heard. The last row of the table is read by its mark. Enter there toggles the group,
// and a new state is heard.
std::string GroupState(const ui::TStringGrid& grid, int row) {
    const std::string menu = grid.Cell(0, row);
    if (menu.empty() || row < grid.FixedRows() || (menu.front() != '+' && menu.front() != '-'))
        return {};
    const bool expanded =
        row + 1 < grid.RowCount() ? grid.RowHeight(row + 1) > 0 : menu.front() == '-';
    return expanded ? "expanded" : "collapsed";
}

}  // namespace

void TFormPar::WireEditorKeys() {
    for (ui::TStringGrid* grid : {&PAR_SG2, &PAR_SG4}) {
        grid->OnKeyDown = [this](int& key) { PAR_SGKeyDown(key); };
        grid->OnSpokenDescription = [grid](int, int row) { return GroupState(*grid, row); };
    }
    PAR_CB1.SetKeysChoose(false);
    PAR_CB1.OnKeyDown = [this](int& key) { PAR_CB1KeyDown(key); };
    OnPreviewKey = [this](int& key, bool shift) { FormPreviewKey(key, shift); };
}

void TFormPar::PAR_SGKeyDown(int& key) {
    if (key != ui::keys::Return && key != ui::keys::F2)
        return;
    key = 0;
    OpenCellEditorByKey();
}

void TFormPar::OpenCellEditorByKey() {
    ui::TStringGrid& grid = VisibleGrid();
    const ui::TRect cell = grid.CellRect(grid.Col(), grid.Row());
    if (cell.Height() <= 0)
        return;  // a row not shown is not edited
    // Where a press on the middle of the cell would open it; the fields a press leaves without
    // the focus take it, so the keys go on there.
    struct ByKey {
        explicit ByKey(bool& opening) : opening_(opening) { opening_ = true; }
        ~ByKey() { opening_ = false; }
        ByKey(const ByKey&) = delete;
        ByKey& operator=(const ByKey&) = delete;
        bool& opening_;
    } byKey(openingByKey_);
    OpenCellEditor(cell.Top + cell.Height() / 2);
    if (PAR_CB1.Visible() && !PAR_ED1.Visible())
        PAR_CB1.SetFocus();
}

void TFormPar::FormPreviewKey(int& key, bool shift) {
    if (key == ui::keys::Tab && LeaveEditorByTab(shift))
        key = 0;
}

bool TFormPar::LeaveEditorByTab(bool backwards) {
    if (ui::TEdit* part = FocusedPart()) {
        const std::vector<ui::TEdit*> parts = ShownParts();
        const auto at = std::find(parts.begin(), parts.end(), part);
        if (backwards ? at != parts.begin() : at + 1 != parts.end())
            return false;  // on to the next part of the value, where the toolkit takes the focus
        // A refused part keeps the fields open for a correction.
        if (CommitParts() && PAR_EDTh.Visible())
            return true;
        CloseEditorsUnchanged();
    } else if (PAR_ED1.Visible() && PAR_ED1.Focused()) {
        // Beside a list of special values, Tab goes on to the list.
        if (PAR_CB1.Visible() && !backwards)
            return false;
        // A refused number was said; the focus stays on its cell for another try.
        if (CommitNumberEntry())
            return true;
    } else if (PAR_CB1.Visible() && PAR_CB1.Focused() && !PAR_CBMult.Visible()) {
        if (PAR_ED1.Visible() && backwards)
            return false;
        CloseEditorsUnchanged();
    } else {
        return false;
    }
    StepToNextCell(backwards);
    return true;
}

void TFormPar::StepToNextCell(bool backwards) {
    // As the arrow key moves it: over the columns not shown, and through the selection handler.
    VisibleGrid().UserKeyDown(backwards ? ui::keys::Left : ui::keys::Right);
}

void TFormPar::NameCellEditors(const ParameterTable& table, int row, int setColumn) {
    const std::string set(1, static_cast<char>('A' + (setColumn - 4)));
    const std::string name = std::string(WithoutBlanksAround(table.Cell(0, row))) + " " +
                             std::string(WithoutBlanksAround(table.Cell(1, row))) + ", set " + set;
    PAR_ED1.SetAccessibleName(name);
    PAR_CB1.SetAccessibleName(name);
    PAR_CBMult.SetAccessibleName(name + ", position");
    ui::TEdit* parts[] = {&PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt};
    for (int k = 0; k < 4; ++k)
        parts[k]->SetAccessibleName(name + ", part " + std::to_string(k + 1));
}

bool TFormPar::EditorFocused() const {
    for (const ui::TControl* editor : std::initializer_list<const ui::TControl*>{
             &PAR_CB1, &PAR_ED1, &PAR_CBMult, &PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt})
        if (editor->Focused())
            return true;
    return false;
}

void TFormPar::FocusBackOnGrid() {
    if (EditorFocused())
        VisibleGrid().SetFocus();
}

void TFormPar::FocusOnRefused() {
    // An editor that has it keeps it; so does the table, which a click on another cell gave it.
    if (EditorFocused() || VisibleGrid().Focused())
        return;
    // A part field left for another control stays open with the refused value; one that is
    // being closed, like the number field, gives the keyboard to its cell.
    if (leftPart_ && leftPart_->Visible() && !hidingEditors_)
        leftPart_->SetFocus();
    else if (VisibleGrid().Visible())
        VisibleGrid().SetFocus();
}

void TFormPar::PAR_CB1KeyDown(int& key) {
    if (key == ui::keys::Escape) {
        CloseEditorsUnchanged();
    } else if (key == ui::keys::Return) {
        // The choice the arrows moved to is taken; an unchanged one writes nothing.
        if (PAR_CB1.Text() != listOpenText_ && PAR_CB1.ItemIndex() >= 0)
            PAR_CB1Change();
        else
            CloseEditorsUnchanged();
    }
}

void TFormPar::CloseEditorsUnchanged() {
    // The range texts cleared and the part fields marked closing first: the focus loss that
    // follows commits nothing.
    if (PAR_ED1.Visible()) {
        PAR_STMIN.SetCaption("");
        PAR_STMAX.SetCaption("");
    }
    closingParts_ = true;
    FocusBackOnGrid();
    HideCellEditors();
    closingParts_ = false;
}

}  // namespace pultrix
