// The parameter window's in-place cell editors: opening them over the pressed cell, the number
// filter, and the three commits with their hand-over to the on-line write.

#include <cmath>
#include <utility>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/HexText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/RowDescription.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/parameters/UnitPar.h"

namespace pultrix {

namespace {

namespace pf = parameter_field;

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

ui::TStringGrid& TFormPar::VisibleGrid() {
    return FileShown() ? PAR_SG4 : PAR_SG2;
}

void TFormPar::HideCellEditors() {
    const bool hiding = std::exchange(hidingEditors_, true);
    for (ui::TControl* editor : std::initializer_list<ui::TControl*>{
             &PAR_CB1, &PAR_ED1, &PAR_CBMult, &PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt})
        editor->SetVisible(false);
    hidingEditors_ = hiding;
    PAR_CB1.SendToBack();
}

void TFormPar::WireEditors() {
    for (ui::TControl* editor : std::initializer_list<ui::TControl*>{
             &PAR_CB1, &PAR_ED1, &PAR_CBMult, &PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt})
        editor->SetVisible(false);
    PAR_CBMult.SetBounds(0, 0, 57, 21);
    PAR_ED1.OnChange = [this] { PAR_ED1Change(); };
    PAR_ED1.OnKeyDown = [this](int& key) { PAR_ED1KeyDown(key); };
    PAR_ED1.OnExit = [this] { PAR_ED1Exit(); };
    PAR_CB1.OnChange = [this] { PAR_CB1Change(); };
    PAR_CB1.OnExit = [this] { PAR_CB1Exit(); };
    for (ui::TEdit* part : {&PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt}) {
        part->OnKeyDown = [this](int& key) { PartKeyDown(key); };
        part->OnExit = [this, part] { PartExit(*part); };
    }

    WireEditorKeys();
    for (ui::TStringGrid* grid : {&PAR_SG2, &PAR_SG4}) {
        grid->OnMouseDown = [this](ui::TMouseButton, int, int y) { PAR_SGMouseDown(y); };
        grid->OnSelectCell = [this, grid](int, int, bool&) { PAR_SGSelectCell(*grid); };
        grid->OnMouseWheelDown = [this](bool&) { PAR_SGMouseWheelDown(); };
        grid->OnMouseWheelUp = [this, grid](bool&) { PAR_SGMouseWheelUp(*grid); };
        grid->OnDrawCell = [this](int, int, ui::TRect, bool) { PAR_SGDrawCell(); };
    }
}

void TFormPar::PAR_SGMouseDown(int y) {
    OpenCellEditor(y);
}

void TFormPar::PAR_SGSelectCell(ui::TStringGrid& grid) {
    HideCellEditors();
    // The connected unit's table repaints before an editor opens.
    if (&grid == &PAR_SG2)
        rt::ProcessMessages();
}

// A wheel turn over the table is no confirmation and no leave: the editors close as Escape closes
// them, writing nothing, with the keyboard on the table; then the selection moves a row.
void TFormPar::PAR_SGMouseWheelDown() {
    CloseEditorsUnchanged();
}

void TFormPar::PAR_SGMouseWheelUp(const ui::TStringGrid& grid) {
    // On the first row below the headings the turn moves nothing and closes nothing.
    if (grid.Row() > grid.FixedRows())
        CloseEditorsUnchanged();
}

TFormPar::EditorView TFormPar::ViewOf(const ui::TStringGrid& grid) const {
    return {&grid, grid.TopRow(), grid.LeftCol(), grid.Row(), grid.Col()};
}

void TFormPar::PAR_SGDrawCell() {
    if (PAR_CBMult.Visible() || (PAR_CB1.Visible() && PAR_ED1.Visible()))
        return;
    if (!PAR_CB1.Visible() && !PAR_ED1.Visible())
        return;  // nothing open to close
    // A repaint that moved the table under the editor (scrolling, a new selection) closes it;
    // a repaint of the same view, such as the one that follows the click that opened it, does
    // not.
    if (ViewOf(VisibleGrid()) == editorView_)
        return;
    // The table scrolled under the editor (the wheel over its scroll bar, a drag of the bar):
    // no leave either, so nothing is written.
    CloseEditorsUnchanged();
}

void TFormPar::OpenCellEditor(int y) {
    HideCellEditors();
    // The exit handlers of the editor just closed (and their commits) finish first.
    rt::ProcessMessages();
    ui::TStringGrid& grid = VisibleGrid();
    // A row not shown is not edited: a press on the heading row edits the selected row, which
    // the wheel can have moved onto one, and an editor there would stand over another row.
    if (grid.RowHeight(grid.Row()) == 0)
        return;
    const std::optional<EditedCell> cell = EditedCellOf(grid, y);
    if (!cell)
        return;
    PlaceCellEditors(*cell);
    hexNumber_ = cell->kind == CellEditorKind::Number && EntersHex(cell->form);
    editorView_ = ViewOf(grid);
    listOpenText_ = cell->value;
    NameCellEditors(cell->data->table, cell->row, cell->column);

    // A field that takes the focus takes it before its text is set: a screen reader hears the
    // field open (its name and range) before any change of its text or caret.
    switch (cell->kind) {
        case CellEditorKind::Group:
            ToggleGroup(cell->data->table, cell->data->descriptions, cell->row, cell->position);
            ShowTable(cell->source, cell->data->table);
            break;
        case CellEditorKind::ReadOnly:
            rt::MessageBox("Readonly value", "Information", rt::MB_OK);
            break;
        case CellEditorKind::ListAndNumber:
            OpenListAndNumber(*cell);
            break;
        case CellEditorKind::List:
            OpenList(*cell);
            break;
        case CellEditorKind::Time: {
            const std::array<std::string, 3> fields = SplitTimeValue(cell->value);
            OpenParts({&PAR_EDTh, &PAR_EDTm, &PAR_EDTs}, {fields[0], fields[1], fields[2], ""},
                      kTimePartRange);
            break;
        }
        case CellEditorKind::Number:
            OpenNumber(*cell);
            break;
        case CellEditorKind::Parts:
            OpenRegisterParts(*cell);
            break;
        case CellEditorKind::None:
            break;
    }
}

std::optional<TFormPar::EditedCell> TFormPar::EditedCellOf(const ui::TStringGrid& grid, int y) {
    EditedCell cell;
    cell.source = FileShown() ? ParameterSource::File : ParameterSource::Connected;
    cell.data = &editorHost_.Parameters().For(cell.source);
    const ParameterDescriptions& descriptions = cell.data->descriptions;
    const ParameterTable& table = cell.data->table;
    cell.row = grid.Row();
    cell.position = FindDescriptionPosition(descriptions, table.Cell(0, cell.row));
    if (cell.position)
        cell.line = descriptions.lines[static_cast<std::size_t>(cell.position)];
    try {
        cell.form = RowFormOf(descriptions, cell.position,
                              FormContext{editorHost_.PanelType(),
                                          editorHost_.Ratings(cell.source).referenceMaximum});
    } catch (const txt::EConvertError&) {
        // A description no number can be read from: the commit names it.
    }
    cell.kind = ChooseCellEditor(cell.line, cell.form);
    cell.column = EditedSetColumn(cell.line, grid.Col());
    if (cell.kind == CellEditorKind::None ||
        (cell.kind == CellEditorKind::Parts &&
         !PartsEditable(cell.form, table.Cell(cell.column + 4, cell.row))))
        return std::nullopt;

    cell.top = CellEditorTop(y, grid.DefaultRowHeight());
    std::array<int, kColumns> widths{};
    for (int c = 0; c < kColumns; ++c)
        widths[static_cast<std::size_t>(c)] = grid.ColWidth(c);
    cell.width = widths[4];
    cell.left = CellEditorLeft(widths, cell.column);
    cell.value = table.Cell(cell.column, cell.row);
    if (descriptions.lines.size() > static_cast<std::size_t>(cell.position + 1))
        cell.textLine = descriptions.lines[static_cast<std::size_t>(cell.position + 1)];
    cell.entries = txt::TryStrToInt(DescriptionField(cell.line, pf::kKind)).value_or(0);
    cell.registers = txt::TryStrToInt(DescriptionField(cell.line, pf::kRegisterCount)).value_or(1);
    return cell;
}

void TFormPar::PlaceCellEditors(const EditedCell& cell) {
    const int left = cell.left;
    const int top = cell.top;
    PAR_CB1.SetBounds(left, top, cell.width, 22);
    PAR_CBMult.SetBounds(left - PAR_CBMult.Width(), top, PAR_CBMult.Width(), 21);
    PAR_ED1.SetBounds(left, top, cell.width, 22);
    const int third = Rounded(0.333 * cell.width);
    PAR_EDTh.SetBounds(left, top, third, 21);
    PAR_EDTm.SetBounds(left + third, top, third, 21);
    PAR_EDTs.SetBounds(left + 2 * third, top, third, 21);
}

void TFormPar::OfferListEntries(const EditedCell& cell) {
    OfferedList offered = OfferedEntries(cell.form, cell.entries);
    PAR_CB1.SetItems(offered.texts);
    listEntries_ = std::move(offered.entries);
    listEntryCount_ = cell.entries;
}

void TFormPar::OpenListAndNumber(const EditedCell& cell) {
    OfferListEntries(cell);
    PAR_CB1.SetText(cell.value);
    PAR_CB1.SetWidth(Rounded(0.6 * cell.width));
    PAR_ED1.SetBounds(PAR_CB1.Left() + PAR_CB1.Width(), cell.top, Rounded(0.4 * cell.width), 22);
    PAR_CB1.Show();
    PAR_ED1.Show();
    PAR_GBRANGE.Show();
    ShowParameterRange();
    PAR_CB1.BringToFront();
    PAR_ED1.BringToFront();
    PAR_ED1.SetFocus();
    PAR_ED1.SetText("");
    numberOpenText_.clear();
}

void TFormPar::OpenList(const EditedCell& cell) {
    OfferListEntries(cell);
    PAR_CB1.SetText(cell.value);
    if (cell.registers > 1) {
        ui::TStrings positions;
        for (int k = 1; k <= cell.registers; ++k)
            positions.push_back(std::to_string(k));
        PAR_CBMult.SetItems(positions);
        PAR_CBMult.SetItemIndex(0);
        PAR_CBMult.Show();
    }
    PAR_CB1.Show();
    PAR_CB1.BringToFront();
    PAR_GBRANGE.Hide();
}

void TFormPar::OpenNumber(const EditedCell& cell) {
    PAR_ED1.Show();
    PAR_ED1.BringToFront();
    PAR_GBRANGE.Show();
    ShowParameterRange();
    PAR_ED1.SetFocus();
    PAR_ED1.SetText(cell.value);
    numberOpenText_ = PAR_ED1.Text();  // as the filter left it
}

void TFormPar::OpenRegisterParts(const EditedCell& cell) {
    // One field per register, from the registers the format value holds.
    const std::array<std::string, 4> fields =
        PartFields(cell.form, cell.value, cell.data->table.Cell(cell.column + 4, cell.row));
    const double share = cell.registers == 2 ? 0.5 : cell.registers == 3 ? 0.33 : 0.25;
    const int width = Rounded(share * cell.width);
    std::vector<ui::TEdit*> parts = {&PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt};
    parts.resize(static_cast<std::size_t>(cell.registers));
    for (int k = 0; k < cell.registers; ++k)
        parts[static_cast<std::size_t>(k)]->SetBounds(cell.left + k * width, cell.top, width, 21);
    // Each part takes what its register's reading gives: no one range to say.
    OpenParts(parts, fields, "");
}

void TFormPar::ShowParameterRange() {
    const ParameterSource source = FileShown() ? ParameterSource::File : ParameterSource::Connected;
    const ParameterSourceData& data = editorHost_.Parameters().For(source);
    ui::TStringGrid& grid = VisibleGrid();
    const int position = FindDescriptionPosition(data.descriptions, data.table.Cell(0, grid.Row()));
    RangeInputs in;
    in.data = &data;
    in.position = position;
    in.line = position ? data.descriptions.lines[static_cast<std::size_t>(position)] : "";
    in.setColumn = EditedSetColumn(in.line, grid.Col());
    const SourceRatings ratings = editorHost_.Ratings(source);
    in.ratedCurrent = ratings.ratedCurrent;
    in.ratedPower = ratings.ratedPower;
    const ParameterRange range = pultrix::ShowParameterRange(in);
    PAR_STMIN.SetCaption(range.minimum);
    PAR_STMAX.SetCaption(range.maximum);
    PAR_ED1.SetAccessibleDescription(range.minimum + " to " + range.maximum);
}

void TFormPar::OpenParts(const std::vector<ui::TEdit*>& parts,
                         const std::array<std::string, 4>& texts, const std::string& range) {
    for (ui::TEdit* part : parts) {
        part->SetAccessibleDescription(range);
        part->Show();
    }
    if (openingByKey_ && !parts.empty())
        parts.front()->SetFocus();
    for (std::size_t k = 0; k < parts.size(); ++k)
        parts[k]->SetText(texts[k]);
    partsOpenText_ = PartsText();
    partsRefusedText_.reset();
}

void TFormPar::PAR_ED1Change() {
    const std::string filtered =
        hexNumber_ ? FilterHexText(PAR_ED1.Text()) : FilterNumberText(PAR_ED1.Text());
    if (filtered != PAR_ED1.Text())
        PAR_ED1.SetText(filtered);
}

void TFormPar::PAR_ED1KeyDown(int key) {
    if (key == ui::keys::Return)
        CommitNumberValue();
    else if (key == ui::keys::Escape && PAR_ED1.Visible())
        CloseEditorsUnchanged();
    PAR_CBMult.Hide();
}

CommitInputs TFormPar::Inputs() {
    const bool file = FileShown();
    const ParameterSource source = file ? ParameterSource::File : ParameterSource::Connected;
    ui::TStringGrid& grid = VisibleGrid();
    CommitInputs in;
    in.data = &editorHost_.Parameters().For(source);
    in.connected = !file;
    in.online = OnlineWanted();
    in.row = grid.Row();
    in.column = grid.Col();
    in.setIncrement = editorHost_.SetIncrement();
    in.panelType = editorHost_.PanelType();
    const SourceRatings ratings = editorHost_.Ratings(source);
    in.referenceMaximum = ratings.referenceMaximum;
    in.ratedCurrent = ratings.ratedCurrent;
    in.ratedPower = ratings.ratedPower;
    return in;
}

bool TFormPar::OnlineWanted() const {
    return CBOLE.Checked() && PAR_RB_Conn.Checked() && !FileShown();
}

void TFormPar::Finish(const txt::Refusable<CommitResult>& result) {
    const ParameterSource source = FileShown() ? ParameterSource::File : ParameterSource::Connected;
    if (!result) {
        FocusOnRefused();
        rt::MessageBox(result.Why().reason, "Information", rt::MB_OK);
        return;
    }
    if (result->status != CommitStatus::Committed)
        return;
    ShowTable(source, editorHost_.Parameters().For(source).table);
    if (!OnlineWanted() || result->write.reference == 0)
        return;
    editorHost_.StartOnlineWrite(result->write, result->gain);
}

bool TFormPar::CommitNumberEntry() {
    if (PAR_ED1.Text().empty() || PAR_STMAX.Caption().empty())
        return false;
    if (PAR_ED1.Text() == numberOpenText_) {
        // The user changed nothing: the editor closes, the table and the drive stay as they are.
        PAR_STMIN.SetCaption("");
        PAR_STMAX.SetCaption("");
        FocusBackOnGrid();
        PAR_ED1.Hide();
        return false;
    }
    if (OnlineWanted() && !editorHost_.OnlineWriteAllowed()) {
        PAR_STMIN.SetCaption("");
        PAR_STMAX.SetCaption("");
        FocusBackOnGrid();
        PAR_ED1.Hide();
        return true;
    }
    const txt::Refusable<CommitResult> result = pultrix::CommitNumberValue(
        Inputs(), PAR_ED1.Text(), PAR_STMIN.Caption(), PAR_STMAX.Caption());
    if (result && !result->editorText.empty())
        PAR_ED1.SetText(result->editorText);
    // Cleared first: the focus loss that hiding the field causes commits nothing again.
    PAR_STMIN.SetCaption("");
    PAR_STMAX.SetCaption("");
    FocusBackOnGrid();
    PAR_ED1.Hide();
    Finish(result);
    return !result;
}

void TFormPar::PAR_CB1Change() {
    int position = 0;
    if (PAR_CBMult.Visible())
        position = txt::TryStrToInt(PAR_CBMult.Text()).value_or(-1);
    if (OnlineWanted() && PAR_CB1.ItemIndex() >= 0 && !editorHost_.OnlineWriteAllowed()) {
        FocusBackOnGrid();
        return HideCellEditors();
    }
    // The item chosen stands for its entry of the row's list.
    const int item = PAR_CB1.ItemIndex();
    const int entry = item >= 0 && item < static_cast<int>(listEntries_.size())
                          ? listEntries_[static_cast<std::size_t>(item)]
                          : -1;
    const txt::Refusable<CommitResult> result =
        CommitListChoice(Inputs(), entry, listEntryCount_, position, PAR_CBMult.Count());
    if (!result)
        return Finish(result);
    if (result->status == CommitStatus::Ignored)
        return;  // typed text that is no entry: the list stays open
    FocusBackOnGrid();
    HideCellEditors();
    Finish(result);
    rt::ProcessMessages();
}

void TFormPar::CommitTimeValue() {
    CommitParts();
}

std::array<std::string, 4> TFormPar::PartsText() const {
    return {PAR_EDTh.Text(), PAR_EDTm.Text(), PAR_EDTs.Text(), PAR_EDTt.Text()};
}

bool TFormPar::PartsUnchanged() const {
    return partsOpenText_ == PartsText();
}

bool TFormPar::CommitParts() {
    const bool file = FileShown();
    if (closingParts_ || !PAR_EDTh.Visible() || (TimeCommitPending && !file) || PartsUnchanged())
        return false;
    // The texts just refused, unchanged: their refusal was said; they stay refused.
    if (partsRefusedText_ == PartsText())
        return true;
    TimeCommitPending = true;
    const ParameterSource source = file ? ParameterSource::File : ParameterSource::Connected;
    const ParameterSourceData& data = editorHost_.Parameters().For(source);
    const std::string& line = data.descriptions.DataLine(VisibleGrid().Row());
    std::vector<std::string> parts;
    if (DescriptionField(line, pf::kFormat) == "T") {
        parts = {PAR_EDTh.Text(), PAR_EDTm.Text(), PAR_EDTs.Text()};
    } else {
        for (ui::TEdit* part : {&PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt})
            if (part->Visible())
                parts.push_back(part->Text());
    }
    if (OnlineWanted() && !editorHost_.OnlineWriteAllowed()) {
        TimeCommitPending = false;
        return true;
    }
    const txt::Refusable<CommitResult> result = CommitPartValue(Inputs(), parts);
    if (!result)
        partsRefusedText_ = PartsText();
    const bool writes = result && result->status == CommitStatus::Committed && OnlineWanted() &&
                        result->write.reference != 0;
    if (!writes)
        TimeCommitPending = false;
    Finish(result);
    return !result;
}

std::vector<ui::TEdit*> TFormPar::ShownParts() {
    std::vector<ui::TEdit*> shown;
    for (ui::TEdit* part : {&PAR_EDTh, &PAR_EDTm, &PAR_EDTs, &PAR_EDTt})
        if (part->Visible())
            shown.push_back(part);
    return shown;
}

ui::TEdit* TFormPar::FocusedPart() {
    for (ui::TEdit* part : ShownParts())
        if (part->Focused())
            return part;
    return nullptr;
}

void TFormPar::PartExit(ui::TEdit& part) {
    // The focus has gone on already: to another part of the value, or out of it.
    for (const ui::TEdit* shown : ShownParts())
        if (shown == ActiveControl())
            return;
    leftPart_ = &part;
    CommitParts();
    leftPart_ = nullptr;
}

void TFormPar::PartKeyDown(int key) {
    if (key == ui::keys::Escape)
        return CloseEditorsUnchanged();
    if (key != ui::keys::Return)
        return;
    // A refused part keeps the fields open for a correction.
    if (CommitParts() && PAR_EDTh.Visible())
        return;
    CloseEditorsUnchanged();
}

}  // namespace pultrix
