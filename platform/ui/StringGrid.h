#pragma once
// The string grid: a table of texts with fixed (heading) rows and columns.
//
// - Cells[col][row] reads and writes a text; texts outside the current counts are kept, so
//   shrinking RowCount and growing it again brings the cut rows' texts back.
// - A column width or row height of 0 hides that column or row.
// - OnSelectCell runs before the selection moves and may refuse the move; it runs for a click
//   on the current cell too, for keyboard moves and for moves by code (unless code-change
//   events are off).
// - A scroll bar that the ScrollBars style allows is shown while rows (or columns) lie out of
//   sight; it takes its strip off the area the cells are shown in.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

enum GridOption : unsigned {
    goFixedVertLine = 1,
    goFixedHorzLine = 2,
    goVertLine = 4,
    goHorzLine = 8,
    goRowSelect = 16,
    goEditing = 32,
    goDrawFocusSelected = 64,
    // Tab and Shift+Tab move the selection from cell to cell instead of the focus to the next
    // control.
    goTabs = 128,
};

enum class TScrollStyle { None, Horizontal, Vertical, Both };

// Rows scroll along the vertical scroll bar, columns along the horizontal one.
enum class TGridAxis { Rows, Cols };

// A scroll bar of the grid. Positions count the shown (not hidden) scrollable rows or columns:
// `position` of them lie before the first one shown, and at `max` the last one is in sight.
struct TGridScrollBar {
    bool shown = false;
    int position = 0;
    int max = 0;
    int page = 1;  // how many are shown whole
    bool operator==(const TGridScrollBar&) const = default;
};

class TStringGrid : public TControl {
  public:
    TStringGrid(TControl* parent, std::string name);

    // Cells[col][row]: `grid.Cells[2][1] = "x"`, `std::string s = grid.Cells[2][1]`.
    class CellRef {
      public:
        operator const std::string&() const { return grid_->Cell(col_, row_); }
        const std::string& Str() const { return grid_->Cell(col_, row_); }
        CellRef& operator=(std::string text) {
            grid_->SetCell(col_, row_, std::move(text));
            return *this;
        }
        CellRef& operator=(const CellRef& other) { return *this = std::string(other.Str()); }
        friend bool operator==(const CellRef& a, std::string_view b) { return a.Str() == b; }

      private:
        friend class TStringGrid;
        CellRef(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}
        TStringGrid* grid_;
        int col_;
        int row_;
    };
    class ColumnRef {
      public:
        CellRef operator[](int row) const { return CellRef(grid_, col_, row); }

      private:
        friend class TStringGrid;
        ColumnRef(TStringGrid* grid, int col) : grid_(grid), col_(col) {}
        TStringGrid* grid_;
        int col_;
    };
    class CellsAccess {
      public:
        ColumnRef operator[](int col) const { return ColumnRef(grid_, col); }

      private:
        friend class TStringGrid;
        explicit CellsAccess(TStringGrid* grid) : grid_(grid) {}
        TStringGrid* grid_;
    };
    const CellsAccess Cells{this};

    // A negative index reads as empty; writing one is refused with an error.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    unsigned Options() const { return options_; }
    void SetOptions(unsigned options);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

    // The selected cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the selection by code; OnSelectCell may refuse. Returns whether it moved.
    bool SetCol(int col) { return MoveTo(col, row_, FiresOnCode()); }
    bool SetRow(int row) { return MoveTo(col_, row, FiresOnCode()); }
    // The first scrollable row and column shown.
    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    // How many scrollable rows fit below the fixed rows (at least 1).
    int VisibleRowCount() const;

    // The thickness of a scroll bar, which the windows' layouts were made for.
    static constexpr int kScrollBarSize = 17;
    // The scroll bar along `axis`: whether it is shown and where it stands.
    TGridScrollBar ScrollBar(TGridAxis axis) const;
    // The area the cells are shown in: the control less the scroll bars it shows.
    int ClientWidth() const;
    int ClientHeight() const;

    // The cell's rectangle in the grid's client area, or an empty one when not shown.
    TRect CellRect(int col, int row) const;
    // The cell under a point of the client area; false when there is none.
    bool MouseToCell(int x, int y, int& col, int& row) const;

    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // What assistive tools read for a cell where it says more than the text (a state the row's
    // other cells hold); without it, or where it gives nothing, the cell's text.
    std::function<std::string(int col, int row)> OnSpokenText;
    std::string SpokenText(int col, int row) const;
    // What assistive tools read after a cell's text, a state of its row ("collapsed" on a group
    // heading); empty for none. A change of the selected cell's is told to them as it happens.
    std::function<std::string(int col, int row)> OnSpokenDescription;
    std::string SpokenDescription(int col, int row) const;
    // Runs for every cell the binding paints, after the grid's own painting.
    std::function<void(int col, int row, TRect rect, bool selected)> OnDrawCell;
    std::function<void(bool& handled)> OnMouseWheelDown;
    std::function<void(bool& handled)> OnMouseWheelUp;
    std::function<void()> OnClick;

    // The user pressed a mouse button: the grid takes the focus, the selection moves to the cell
    // under the mouse (asking OnSelectCell, also for the current cell), then OnMouseDown and
    // OnClick run.
    void UserMouseDown(TMouseButton button, int x, int y) override;
    // Arrow keys, Page Up/Down, Home and End move the selection (asking OnSelectCell), over the
    // rows and columns that are not shown: a key with no shown row or column its way moves
    // nothing.
    void UserKeyDown(int key) override;
    // Tab (Shift+Tab: `backwards`) with goTabs: the selection moves to the next (previous)
    // scrollable cell, on to the next (previous) row at the end of a row, and stays at the last
    // (first) cell. Without goTabs the key is not the grid's and nothing happens.
    void UserTab(bool backwards);
    // One wheel step: the handler first; unless it handled the step, the selection moves by
    // one row, not past the last row nor above the first scrollable row.
    void UserMouseWheel(bool down);
    // The user moved a scroll bar to `position` (as ScrollBar counts it, limited to its range):
    // the rows or columns scroll; the selection stays where it is.
    void UserScroll(TGridAxis axis, int position);
    // The binding repaints a cell.
    void PaintCell(int col, int row, TRect rect);

  private:
    bool MoveTo(int col, int row, bool ask);
    void MoveByUser(int col, int row);
    void ScrollIntoView();
    int ShownFrom(TGridAxis axis, int from, int step) const;
    int ShownStep(TGridAxis axis, int at, int steps) const;
    // Along an axis: the size of item i and the space it takes with its grid line.
    int Size(TGridAxis axis, int i) const;
    int Step(TGridAxis axis, int i) const;
    int Count(TGridAxis axis) const;
    int Fixed(TGridAxis axis) const;
    int First(TGridAxis axis) const;
    // Whether the scroll bars are shown: {vertical, horizontal}.
    std::pair<bool, bool> BarsShown() const;
    // The length left for the scrollable items beside the fixed ones.
    int Room(TGridAxis axis) const;
    // Whether all items of an axis take more than `length`.
    bool Overflows(TGridAxis axis, int length) const;
    // The first item to show so that `last` is shown whole at the end (`last` when it alone
    // does not fit).
    int FirstShowing(TGridAxis axis, int last) const;
    // The left edge of a column as shown from LeftCol on (the columns before LeftCol that scroll
    // take no room).
    int ShownLeft(int col) const;
    // How many of the items from `from` up to `to` (not included) are shown.
    int ShownBetween(TGridAxis axis, int from, int to) const;
    void Changed() { Notify(Change::Cells); }

    std::map<std::pair<int, int>, std::string> cells_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::map<int, int> colWidths_;
    std::map<int, int> rowHeights_;
    int gridLineWidth_ = 1;
    unsigned options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    TScrollStyle scrollBars_ = TScrollStyle::Both;
    int col_ = 1;
    int row_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
};

}  // namespace ui
