// The channel tables of the oscilloscope window: a selection toggles a row's curve or opens the
// Min/Max editor, a press or Enter or F2 on a unit opens the unit-prefix editor; the markers beside
// the drawn rows of the selected unit.

#include <algorithm>
#include <utility>

#include "pultrix/recorder/RangeEdit.h"
#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

namespace {

// Unit-prefix texts a table-1 click does not open the prefix editor on.
bool HasNoPrefix(const std::string& cell) {
    return cell.empty() || cell == " " || cell == "%";
}

// The entry of the prefix editor for the prefix `prefix` a row holds: the entry it is the first
// character of; the no-prefix entry for a row that holds none (an empty cell).
int PrefixItemOf(const ui::TComboBox& editor, const std::string& prefix) {
    const std::string first = prefix.empty() ? std::string(" ") : prefix.substr(0, 1);
    for (int i = 0; i < editor.Count(); ++i)
        if (editor.Item(i).compare(0, 1, first) == 0)
            return i;
    return -1;
}

constexpr int kMarkerBandWidth = 23;

// An editor over cell (`col`, `row`) is named by the cell: the channel's name and the column's
// heading ("Output current, Min"), the heading alone on the heading row.
std::string EditorName(const RecordValueTable& table, int col, int row) {
    const std::string& channel = row > 0 ? table.Cell(kRecDescription, row) : std::string();
    const std::string heading = table.Cell(col, 0);
    return channel.empty() ? heading : channel + ", " + heading;
}

}  // namespace

void TFormOsc::ShowChannelTable(int unit) {
    ui::TStringGrid& grid = ChannelGrid(unit);
    const RecordValueTable& table = ChannelTable(unit);
    grid.SetRowCount(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetCell(col, row, table.Cell(col, row));
        grid.SetRowHeight(row, table.RowHeight(row));
    }
    KeepSelectionShown(grid);
}

// A table emptied down to its heading row keeps its selection there, on a row that is not shown:
// a screen reader taking the focus in the table would hear no cell. The selection goes to the
// first shown cell instead, without the selection handler: a focus switches no curve.
void TFormOsc::KeepSelectionShown(ui::TStringGrid& grid) {
    if (grid.RowHeight(grid.Row()) > 0 && grid.ColWidth(grid.Col()) > 0)
        return;
    int row = 1;
    while (row < grid.RowCount() && grid.RowHeight(row) == 0)
        ++row;
    int col = 0;
    while (col < grid.ColCount() && grid.ColWidth(col) == 0)
        ++col;
    if (row >= grid.RowCount() || col >= grid.ColCount())
        return;
    auto handler = std::exchange(grid.OnSelectCell, nullptr);
    grid.SetCol(col);
    grid.SetRow(row);
    grid.OnSelectCell = std::move(handler);
}

void TFormOsc::ShowChannelTables() {
    for (int k = 1; k <= kUnitCount; ++k)
        ShowChannelTable(k);
    // The read plan and the block row of the recorder's cursor.
    const auto& plan = tables_.blocks.Grid();
    StringGrid11.SetRowCount(std::max(plan.RowCount(), 16));
    for (int row = 0; row < StringGrid11.RowCount(); ++row)
        for (int col = 0; col < StringGrid11.ColCount(); ++col)
            StringGrid11.SetCell(col, row, plan.Cell(col, row));
    Label2.SetCaption(std::to_string(cycle_.Cursor.row));
}

void TFormOsc::PlaceEditorOver(ui::TControl& editor, int unit, int col, int row, int width) {
    const ui::TStringGrid& grid = ChannelGrid(unit);
    const RecordValueTable& table = ChannelTable(unit);
    int left = grid.Left();
    for (int c = 0; c < col; ++c)
        left += grid.ColWidth(c);
    int top = grid.Top() + 2;
    for (int r = 1; r < row; ++r)
        top += table.RowHeight(r);
    editor.SetBounds(left, top, width, editor.Height());
}

void TFormOsc::StringGridSelectCell(int unit, int col, int row) {
    RecordValueTable& table = ChannelTable(unit);
    editTarget_.tabChanged = false;
    if (unit == 1 && table.RowCount() < 3) {
        HideRangeEditorQuietly();
        return;
    }
    if ((col == kRecAddress || col == kRecDescription) && ToggleDrawMark(table, row, lastColour_)) {
        ShowChannelTable(unit);
        PaintChannelMarkers();
    }
    if ((col == kRecMin || col == kRecMax) && !table.Cell(col, row).empty()) {
        PlaceEditorOver(Edit1, unit, col, row, ChannelGrid(unit).ColWidth(col));
        editTarget_.row = row;
        editTarget_.column = col;
        Edit1.SetAccessibleName(EditorName(table, col, row));
        // The field takes the focus before its text changes: a screen reader hears it open.
        Edit1.Show();
        Edit1.SetFocus();
        Edit1.SetText(table.Cell(col, row));
    }
    if (unit == 1 && !Info.name.empty())
        OscPlotHooks::Run(Plot.DrawCurvesFromLists);
}

// A press on a Unit Prefix or Unit cell opens the prefix editor there, after the selection
// handler has run; a key that only moves the selection onto such a cell opens nothing.
void TFormOsc::ChannelGridMouseDown(int unit, int x, int y) {
    int col = 0;
    int row = 0;
    if (ChannelGrid(unit).MouseToCell(x, y, col, row))
        OpenPrefixEditor(unit, col, row);
}

// Enter or F2 opens the prefix editor on the selected Unit Prefix or Unit cell, as a press does.
void TFormOsc::ChannelGridKeyDown(int unit, int& key) {
    if (key != ui::keys::Return && key != ui::keys::F2)
        return;
    const ui::TStringGrid& grid = ChannelGrid(unit);
    if (OpenPrefixEditor(unit, grid.Col(), grid.Row()))
        key = 0;
}

// The editor opens on the prefix the row holds (the no-prefix item while it holds none), with the
// focus, and writes only the entry the user takes (ComboBox1Change, ComboBox1KeyDown).
bool TFormOsc::OpenPrefixEditor(int unit, int col, int row) {
    RecordValueTable& table = ChannelTable(unit);
    if (col != kRecUnitPrefix && col != kRecUnit)
        return false;
    if (row <= 0 || row >= table.RowCount() || (unit == 1 && table.RowCount() < 3))
        return false;
    if (unit == 1 && HasNoPrefix(table.Cell(col, row)))
        return false;
    PlaceEditorOver(ComboBox1, unit, kRecUnit, row, 61);
    ComboBox1.SetAccessibleName(EditorName(table, kRecUnitPrefix, row));
    editTarget_.row = row;
    ComboBox1.Show();
    ComboBox1.SetFocus();
    ComboBox1.SetItemIndex(PrefixItemOf(ComboBox1, table.Cell(kRecUnitPrefix, row)));
    return true;
}

std::string TFormOsc::SpokenChannelCell(int unit, int col, int row) {
    const RecordValueTable& table = ChannelTable(unit);
    if ((col != kRecAddress && col != kRecDescription) || row <= 0 || row >= table.RowCount())
        return {};
    if (!Drawable(table, row))
        return {};
    const bool drawn = table.Cell(kRecDraw, row) == kDrawMark;
    return table.Cell(col, row) + (drawn ? ", drawn" : ", not drawn");
}

void TFormOsc::Edit1Change() {
    const std::string filtered = FilterRangeText(Edit1.Text(), editTarget_.column);
    if (filtered != Edit1.Text())
        Edit1.SetText(filtered);
}

void TFormOsc::CommitRangeEdit() {
    const int row = editTarget_.row;
    const int col = editTarget_.column;
    if (row < 0 || (col != kRecMin && col != kRecMax))
        return;
    const int unit = SelectedUnit();
    RecordValueTable& table = ChannelTable(unit);
    const bool analog = table.Cell(kRecDigital, row) == "N";
    Edit1.SetText(CommittedRangeText(table, row, col, Edit1.Text(), analog));
    table.SetCell(col, row, Edit1.Text());
    ShowChannelTable(unit);
}

void TFormOsc::HideRangeEditorQuietly() {
    hidingEditorQuietly_ = true;
    Edit1.Hide();
    hidingEditorQuietly_ = false;
}

void TFormOsc::FocusBackOnChannelTable(const ui::TControl& editor) {
    if (editor.Focused())
        ChannelGrid(SelectedUnit()).SetFocus();
}

// Enter commits; Escape closes the editor with the cell unchanged. Either way the focus goes back
// to the cell, where a screen reader reads it.
void TFormOsc::Edit1KeyDown(int& key) {
    const bool headingRow = editTarget_.row == 0;
    if (!headingRow && key != ui::keys::Return && key != ui::keys::Escape)
        return;
    if (!headingRow && key == ui::keys::Return)
        CommitRangeEdit();
    hidingEditorQuietly_ = true;
    FocusBackOnChannelTable(Edit1);
    hidingEditorQuietly_ = false;
    HideRangeEditorQuietly();
}

void TFormOsc::Edit1Exit() {
    if (hidingEditorQuietly_)
        return;
    if (editTarget_.row == 0) {
        HideRangeEditorQuietly();
        return;
    }
    if (!editTarget_.tabChanged)
        CommitRangeEdit();
    HideRangeEditorQuietly();
    if (!RecordingRunning())
        OscPlotHooks::Run(Plot.DrawCurvesFromLists);
}

// A click on an entry takes it: its first character is the prefix written.
void TFormOsc::ComboBox1Change() {
    const std::string text = ComboBox1.ItemIndex() >= 0 ? ComboBox1.Text() : std::string();
    if (!text.empty() && editTarget_.row >= 0) {
        const int unit = SelectedUnit();
        ChannelTable(unit).SetCell(kRecUnitPrefix, editTarget_.row, text.substr(0, 1));
        ShowChannelTable(unit);
    }
    FocusBackOnChannelTable(ComboBox1);
    ComboBox1.Hide();
}

// The arrows and a typed letter only move the choice: Enter takes the entry they moved to, Escape
// closes the editor with the prefix as it was.
void TFormOsc::ComboBox1KeyDown(int& key) {
    if (key == ui::keys::Return) {
        key = 0;
        ComboBox1Change();
    } else if (key == ui::keys::Escape) {
        key = 0;
        FocusBackOnChannelTable(ComboBox1);
        ComboBox1.Hide();
    }
}

void TFormOsc::ComboBox1Exit() {
    ComboBox1.Hide();
}

void TFormOsc::PaintChannelMarkers() {
    if (MarkerBand.Width() <= 0 || MarkerBand.Height() <= 0)
        return;
    gfx::TCanvas& canvas = MarkerBand.Canvas();
    canvas.Pen.Color = Color();
    canvas.Brush.Color = Color();
    canvas.Brush.Style = gfx::BrushStyle::Solid;
    canvas.FillRect({0, 0, kMarkerBandWidth, MarkerBand.Height()});
    const int unit = SelectedUnit();
    const RecordValueTable& table = ChannelTable(unit);
    const int tableTop = ChannelGrid(unit).Top();
    int counter = -1;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (table.RowHeight(row) == kRecordRowHeight)
            ++counter;
        if (const auto colour = MarkerColour(table, row)) {
            canvas.Brush.Color = *colour;
            const int y = counter * kRecordRowHeight + tableTop + 5;
            canvas.Ellipse(7, y, 22, y + 15);
        }
    }
}

}  // namespace pultrix
