/*
 * Keeps a table of texts in a sparse map keyed by (column, row), with column widths and row
 * heights stored only where they differ from a default, plus the selected cell and the first
 * scrollable row and column shown. Setters that change content or layout call Changed, which
 * notifies Cells; scrolling and selection moves notify State instead. Layout answers (scroll bars,
 * client area, cell rectangles, hit tests) are worked out again on every call from the counts and
 * sizes, and the axis helpers let rows and columns share one code path. Mouse, key, tab and wheel
 * input all end in MoveTo, which asks OnSelectCell, moves the selection and scrolls it into view;
 * user callbacks run through RunGuarded.
 */
#include "platform/ui/StringGrid.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace ui {

namespace {
// Cell returns a reference, so a cell with no stored text needs a string that outlives the call;
// this one serves every such read.
const std::string kEmpty;
// Grid texts are kept for indexes below this bound only, so a wild index cannot exhaust memory
// through the extents the binding paints.
constexpr int kMaxIndex = 1 << 20;
}  // namespace

TStringGrid::TStringGrid(TControl* parent, std::string name) : TControl(parent, std::move(name)) {
    SetColor(gfx::clWindow);
}

const std::string& TStringGrid::Cell(int col, int row) const {
    // find does not insert, so reading never grows the map; negative or out-of-count indexes
    // simply miss and read as empty.
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? kEmpty : it->second;
}

void TStringGrid::SetCell(int col, int row, std::string text) {
    // The bound is kMaxIndex, not the current counts, so texts may be written outside ColCount and
    // RowCount and are kept there.
    if (col < 0 || row < 0 || col >= kMaxIndex || row >= kMaxIndex)
        throw std::out_of_range("Grid index out of range");
    auto it = cells_.find({col, row});
    // Writing the same text again changes nothing and sends no notification.
    if (it != cells_.end() && it->second == text)
        return;
    // An empty text for a cell that has none is not stored, so clearing never adds entries;
    // clearing a stored cell keeps its entry with an empty text.
    if (it == cells_.end() && text.empty())
        return;
    cells_[{col, row}] = std::move(text);
    Changed();
}

void TStringGrid::SetColCount(int count) {
    // Example: 0 becomes 1. Texts and stored widths beyond the new count are left in place.
    count = std::clamp(count, 1, kMaxIndex);
    if (count == colCount_)
        return;
    colCount_ = count;
    // Keeps at least one column that is not fixed whenever the count allows; with a count of 1 the
    // fixed count drops to 0.
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    // Example: 5 columns, 1 fixed, selection at 4; SetColCount(3) moves the selection and LeftCol
    // to column 2.
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, colCount_ - 1);
    Changed();
}

void TStringGrid::SetRowCount(int count) {
    count = std::clamp(count, 1, kMaxIndex);
    if (count == rowCount_)
        return;
    rowCount_ = count;
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, rowCount_ - 1);
    Changed();
}

void TStringGrid::SetFixedCols(int count) {
    // The fixed count must leave at least one column beyond it, the same rule SetColCount keeps.
    if (count < 0 || count >= colCount_)
        throw std::invalid_argument("Fixed column count must be less than column count");
    fixedCols_ = count;
    // Only the lower bound needs raising, because the count is already below colCount_.
    col_ = std::max(col_, fixedCols_);
    // The scrollable part starts again at its first column: fewer fixed columns show the
    // columns that were fixed.
    leftCol_ = fixedCols_;
    Changed();
}

void TStringGrid::SetFixedRows(int count) {
    if (count < 0 || count >= rowCount_)
        throw std::invalid_argument("Fixed row count must be less than row count");
    fixedRows_ = count;
    row_ = std::max(row_, fixedRows_);
    topRow_ = fixedRows_;
    Changed();
}

void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = std::max(width, 0);
    // Every column takes the new default, including those given their own width before.
    colWidths_.clear();
    Changed();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(height, 0);
    rowHeights_.clear();
    Changed();
}

int TStringGrid::ColWidth(int col) const {
    const auto it = colWidths_.find(col);
    // Any index, in range or not, answers with the default when it has no width of its own.
    return it == colWidths_.end() ? defaultColWidth_ : it->second;
}

int TStringGrid::RowHeight(int row) const {
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

void TStringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= colCount_)
        throw std::out_of_range("Grid index out of range");
    width = std::max(width, 0);
    // Compares with the width in effect, so setting a column to the default when it has no entry
    // of its own stores nothing. A width of 0 hides the column.
    if (ColWidth(col) == width)
        return;
    colWidths_[col] = width;
    Changed();
}

void TStringGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount_)
        throw std::out_of_range("Grid index out of range");
    height = std::max(height, 0);
    if (RowHeight(row) == height)
        return;
    rowHeights_[row] = height;
    Changed();
}

void TStringGrid::SetGridLineWidth(int width) {
    gridLineWidth_ = std::max(width, 0);
    Changed();
}

void TStringGrid::SetOptions(unsigned options) {
    options_ = options;
    Changed();
}

void TStringGrid::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    Changed();
}

void TStringGrid::SetTopRow(int row) {
    // Example: 5 rows with 1 fixed: SetTopRow(9) gives 4 and SetTopRow(0) gives 1. Only the view
    // moves, so this notifies State rather than Cells.
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    if (row == topRow_)
        return;
    topRow_ = row;
    Notify(Change::State);
}

void TStringGrid::SetLeftCol(int col) {
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    if (col == leftCol_)
        return;
    leftCol_ = col;
    Notify(Change::State);
}

int TStringGrid::VisibleRowCount() const {
    const int height = ClientHeight();
    int y = 0;
    // Starts below the fixed rows; hidden ones take no space.
    for (int r = 0; r < fixedRows_; ++r)
        if (RowHeight(r) > 0)
            y += RowHeight(r) + gridLineWidth_;
    int count = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        // A hidden row after TopRow counts as fitting but takes no space.
        if (RowHeight(r) == 0) {
            ++count;
            continue;
        }
        y += RowHeight(r) + gridLineWidth_;
        // Example: client height 100, one fixed row of 24 and grid lines of 1: y starts at 25,
        // rows of 24 reach 50, 75 and 100 and count, the next reaches 125 and stops, giving 3.
        if (y > height)
            break;
        ++count;
    }
    return std::max(count, 1);
}

int TStringGrid::Size(TGridAxis axis, int i) const {
    return axis == TGridAxis::Rows ? RowHeight(i) : ColWidth(i);
}

int TStringGrid::Step(TGridAxis axis, int i) const {
    const int size = Size(axis, i);
    // A hidden item takes no space at all, its grid line included.
    return size > 0 ? size + gridLineWidth_ : 0;
}

int TStringGrid::Count(TGridAxis axis) const {
    return axis == TGridAxis::Rows ? rowCount_ : colCount_;
}

int TStringGrid::Fixed(TGridAxis axis) const {
    return axis == TGridAxis::Rows ? fixedRows_ : fixedCols_;
}

int TStringGrid::First(TGridAxis axis) const {
    return axis == TGridAxis::Rows ? topRow_ : leftCol_;
}

bool TStringGrid::Overflows(TGridAxis axis, int length) const {
    // Sums fixed and scrollable items alike and stops at the first one that passes `length`.
    int total = 0;
    for (int i = 0; i < Count(axis); ++i) {
        total += Step(axis, i);
        if (total > length)
            return true;
    }
    return false;
}

std::pair<bool, bool> TStringGrid::BarsShown() const {
    const bool vertAllowed =
        scrollBars_ == TScrollStyle::Vertical || scrollBars_ == TScrollStyle::Both;
    const bool horzAllowed =
        scrollBars_ == TScrollStyle::Horizontal || scrollBars_ == TScrollStyle::Both;
    // A bar along one edge narrows the room along the other, which may then need its bar too.
    bool vert = vertAllowed && Overflows(TGridAxis::Rows, Height());
    const bool horz =
        horzAllowed && Overflows(TGridAxis::Cols, Width() - (vert ? kScrollBarSize : 0));
    // Only a horizontal bar that shows can make the vertical one needed, so one recheck with the
    // shorter height settles both.
    if (horz && !vert)
        vert = vertAllowed && Overflows(TGridAxis::Rows, Height() - kScrollBarSize);
    return {vert, horz};
}

int TStringGrid::ClientWidth() const {
    // The vertical bar (first) narrows the width and the horizontal one (second) the height; a
    // control smaller than a bar gives 0.
    return std::max(Width() - (BarsShown().first ? kScrollBarSize : 0), 0);
}

int TStringGrid::ClientHeight() const {
    return std::max(Height() - (BarsShown().second ? kScrollBarSize : 0), 0);
}

int TStringGrid::Room(TGridAxis axis) const {
    int room = axis == TGridAxis::Rows ? ClientHeight() : ClientWidth();
    for (int i = 0; i < Fixed(axis); ++i)
        room -= Step(axis, i);
    return room;
}

int TStringGrid::FirstShowing(TGridAxis axis, int last) const {
    const int room = Room(axis);
    int first = last;
    // `last` is kept even when it alone is longer than the room.
    int used = Step(axis, first);
    // Example: room 75, steps of 25, last 6: items 5 and 4 join (used 50, then 75); item 3 would
    // make 100, so the first is 4.
    while (first > Fixed(axis) && used + Step(axis, first - 1) <= room)
        used += Step(axis, --first);
    // Hidden items at the start would show nothing more.
    while (first < last && Size(axis, first) == 0)
        ++first;
    return first;
}

int TStringGrid::ShownBetween(TGridAxis axis, int from, int to) const {
    int shown = 0;
    for (int i = from; i < to; ++i)
        if (Size(axis, i) > 0)
            ++shown;
    return shown;
}

TGridScrollBar TStringGrid::ScrollBar(TGridAxis axis) const {
    const auto [vert, horz] = BarsShown();
    TGridScrollBar bar;
    bar.shown = axis == TGridAxis::Rows ? vert : horz;
    const int fixed = Fixed(axis);
    // Counts only shown scrollable items before the first one shown, so hidden ones do not move
    // the bar.
    bar.position = ShownBetween(axis, fixed, First(axis));
    // A first row set by code may lie past the one that shows the last row.
    bar.max =
        std::max(ShownBetween(axis, fixed, FirstShowing(axis, Count(axis) - 1)), bar.position);
    const int room = Room(axis);
    int used = 0;
    int whole = 0;
    for (int i = First(axis); i < Count(axis); ++i) {
        used += Step(axis, i);
        // Only items that end within the room count; one cut by the edge does not add to the page.
        if (used > room)
            break;
        if (Size(axis, i) > 0)
            ++whole;
    }
    bar.page = std::max(whole, 1);
    return bar;
}

int TStringGrid::ShownLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c) {
        // Scrollable columns before LeftCol are scrolled out and take no room.
        if (c >= fixedCols_ && c < leftCol_)
            continue;
        if (ColWidth(c) > 0)
            x += ColWidth(c) + gridLineWidth_;
    }
    return x;
}

TRect TStringGrid::CellRect(int col, int row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        return {};
    // Scrolled-out cells have no rectangle, while fixed cells always keep theirs.
    if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_))
        return {};
    if (ColWidth(col) == 0 || RowHeight(row) == 0)
        return {};
    const int x = ShownLeft(col);
    int y = 0;
    for (int r = 0; r < row; ++r) {
        if (r >= fixedRows_ && r < topRow_)
            continue;
        if (RowHeight(r) > 0)
            y += RowHeight(r) + gridLineWidth_;
    }
    // Only the start is tested against the client area, so a cell cut by the edge keeps its full
    // size; the grid line lies outside the rectangle.
    if (x >= ClientWidth() || y >= ClientHeight())
        return {};
    return TRect{x, y, x + ColWidth(col), y + RowHeight(row)};
}

bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    col = row = -1;
    // Walks the shown columns (fixed, then from LeftCol) and rows the same way CellRect does.
    int left = 0;
    for (int c = 0; c < colCount_ && left <= x; ++c) {
        if ((c >= fixedCols_ && c < leftCol_) || ColWidth(c) == 0)
            continue;
        // A column's span includes its grid line, so a point on the line belongs to the cell on
        // its left.
        const int right = left + ColWidth(c) + gridLineWidth_;
        if (x < right) {
            col = c;
            break;
        }
        left = right;
    }
    int top = 0;
    for (int r = 0; r < rowCount_ && top <= y; ++r) {
        if ((r >= fixedRows_ && r < topRow_) || RowHeight(r) == 0)
            continue;
        const int bottom = top + RowHeight(r) + gridLineWidth_;
        if (y < bottom) {
            row = r;
            break;
        }
        top = bottom;
    }
    // The scroll bars cover the rest of the control.
    return x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight() && col >= 0 && row >= 0;
}

bool TStringGrid::MoveTo(int col, int row, bool ask) {
    // Fixed cells can never be selected.
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_)
        return false;
    // OnSelectCell is asked before the same-cell test, so a click on the current cell consults it
    // too; canSelect starts true and only a handler that clears it refuses.
    if (ask && OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(col, row, canSelect);
        if (!canSelect)
            return false;
    }
    // Staying on the current cell counts as a move made, but sends no notification.
    if (col == col_ && row == row_)
        return true;
    col_ = col;
    row_ = row;
    // The view is scrolled before Notify, so the notification sees the selection already in view.
    ScrollIntoView();
    Notify(Change::State);
    return true;
}

void TStringGrid::ScrollIntoView() {
    if (row_ < topRow_)
        topRow_ = row_;
    // Example: 3 rows fit and TopRow is 1, so row 4 or beyond is out of sight; FirstShowing then
    // puts the selected row last in view.
    if (row_ >= topRow_ + VisibleRowCount())
        topRow_ = FirstShowing(TGridAxis::Rows, row_);
    if (col_ < leftCol_)
        leftCol_ = col_;
    // Columns: LeftCol moves right only as far as the selected column's right edge needs, whatever
    // the rows shown (a hidden heading row included).
    if (leftCol_ < col_ && ColWidth(col_) > 0 && ShownLeft(col_) + ColWidth(col_) > ClientWidth())
        leftCol_ = std::max(leftCol_, FirstShowing(TGridAxis::Cols, col_));
}

void TStringGrid::UserMouseDown(TMouseButton button, int x, int y) {
    if (!Enabled())
        return;
    // The grid takes the focus first: the control that had it runs its exit before the
    // selection moves, and a control the mouse-down handler focuses keeps the focus.
    if (!Focused())
        UserFocus();
    int col = 0;
    int row = 0;
    bool moved = false;
    if (MouseToCell(x, y, col, row) && col >= fixedCols_ && row >= fixedRows_) {
        // With goRowSelect only the row changes; the column stays where it was.
        if (options_ & goRowSelect)
            col = col_;
        RunGuarded([&] { moved = MoveTo(col, row, true); });
    }
    // OnMouseDown runs whether or not the selection moved.
    TControl::UserMouseDown(button, x, y);
    // OnClick runs when MoveTo reports a move, a click on the current cell that OnSelectCell
    // allows included.
    if (moved && OnClick)
        RunGuarded(OnClick);
}

std::string TStringGrid::SpokenText(int col, int row) const {
    if (OnSpokenText)
        if (std::string spoken = OnSpokenText(col, row); !spoken.empty())
            return spoken;
    return Cell(col, row);
}

std::string TStringGrid::SpokenDescription(int col, int row) const {
    return OnSpokenDescription ? OnSpokenDescription(col, row) : std::string();
}

// The nearest shown row or column from `from` on, stepping by `step` (-1 or 1) within the
// scrollable ones; `from` itself when none is shown that way.
int TStringGrid::ShownFrom(TGridAxis axis, int from, int step) const {
    // The walk stays between the fixed items and Count, so a fixed row or column is never
    // returned.
    for (int i = from; i >= Fixed(axis) && i < Count(axis); i += step)
        if (Size(axis, i) > 0)
            return i;
    return -1;
}

// A move by `steps` shown rows or columns (negative: up or left) from `at`; where fewer are shown
// that way, the last shown one.
int TStringGrid::ShownStep(TGridAxis axis, int at, int steps) const {
    const int step = steps < 0 ? -1 : 1;
    int reached = at;
    for (int i = at + step, left = std::abs(steps); left > 0; i += step) {
        const int shown = ShownFrom(axis, i, step);
        if (shown < 0)
            break;
        reached = shown;
        // Each step continues from the shown item just reached. Example: at 2, one step forward,
        // row 3 hidden and row 4 shown: the result is 4.
        i = shown;
        --left;
    }
    return reached;
}

void TStringGrid::UserKeyDown(int key) {
    if (!Enabled())
        return;
    // The key acted on is the one RunKeyDown returns.
    key = RunKeyDown(key);
    int col = col_;
    int row = row_;
    const int page = VisibleRowCount();
    // A move passes over the rows and columns that are not shown (height or width 0).
    switch (key) {
        case keys::Up:
            row = ShownStep(TGridAxis::Rows, row_, -1);
            break;
        case keys::Down:
            row = ShownStep(TGridAxis::Rows, row_, 1);
            break;
        case keys::Left:
            col = ShownStep(TGridAxis::Cols, col_, -1);
            break;
        case keys::Right:
            col = ShownStep(TGridAxis::Cols, col_, 1);
            break;
        case keys::Prior:
            row = ShownStep(TGridAxis::Rows, row_, -page);
            break;
        case keys::Next:
            row = ShownStep(TGridAxis::Rows, row_, page);
            break;
        case keys::Home:
            // Starting just before the first scrollable column, one step lands on the first shown
            // one; End starts past the last column and steps back.
            col = ShownStep(TGridAxis::Cols, fixedCols_ - 1, 1);
            break;
        case keys::End:
            col = ShownStep(TGridAxis::Cols, colCount_, -1);
            break;
        // Any other key moves nothing.
        default:
            return;
    }
    if (col < fixedCols_ || col >= colCount_)
        col = col_;  // no shown column that way
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (col == col_ && row == row_)
        return;
    MoveByUser(col, row);
}

// A keyboard move: asks OnSelectCell, and a move made runs OnClick.
void TStringGrid::MoveByUser(int col, int row) {
    bool moved = false;
    RunGuarded([&] { moved = MoveTo(col, row, true); });
    // OnClick follows only a move MoveTo reports as made.
    if (moved && OnClick)
        RunGuarded(OnClick);
}

void TStringGrid::UserTab(bool backwards) {
    if (!Enabled() || !(options_ & goTabs))
        return;
    int col = col_ + (backwards ? -1 : 1);
    int row = row_;
    // Example: 5 columns, 1 fixed, at (4, 2): forward goes to (1, 3); backwards from (1, 3) goes
    // to (4, 2).
    if (col >= colCount_) {
        col = fixedCols_;
        ++row;
    } else if (col < fixedCols_) {
        col = colCount_ - 1;
        --row;
    }
    // Past the first scrollable row or the last row, the selection stays put.
    if (row < fixedRows_ || row >= rowCount_)
        return;
    MoveByUser(col, row);
}

void TStringGrid::UserMouseWheel(bool down) {
    if (!Enabled())
        return;
    bool handled = false;
    const auto& handler = down ? OnMouseWheelDown : OnMouseWheelUp;
    // When RunGuarded reports false for the handler's run, the step does nothing more.
    if (handler && !RunGuarded([&] { handler(handled); }))
        return;
    if (handled)
        return;
    const int row = row_ + (down ? 1 : -1);
    if (row < fixedRows_ || row >= rowCount_)
        return;
    // Wheel moves ask OnSelectCell but do not run OnClick.
    RunGuarded([&] { MoveTo(col_, row, true); });
}

void TStringGrid::UserScroll(TGridAxis axis, int position) {
    if (!Enabled())
        return;
    position = std::clamp(position, 0, ScrollBar(axis).max);
    // The first shown item with `position` shown items after the fixed ones before it.
    int first = Fixed(axis);
    int before = 0;
    // Example: 1 fixed row, row 2 hidden, position 2: row 1 counts (before 1), row 2 is passed
    // over, row 3 counts (before 2), and the walk stops at row 4 with two shown rows before it.
    while (first < Count(axis) - 1 && (Size(axis, first) == 0 || before < position)) {
        if (Size(axis, first) > 0)
            ++before;
        ++first;
    }
    if (axis == TGridAxis::Rows)
        SetTopRow(first);
    else
        SetLeftCol(first);
}

void TStringGrid::PaintCell(int col, int row, TRect rect) {
    if (!OnDrawCell)
        return;
    // With goRowSelect every cell of the selected row paints as selected.
    const bool selected = row == row_ && (col == col_ || (options_ & goRowSelect));
    RunGuarded([&] { OnDrawCell(col, row, rect, selected); });
}

}  // namespace ui
