/*
 * Exposes a string grid to assistive tools as a table whose children are all its cells, counted
 * row by row. GridAccessible answers each query from the grid's model at the time it is asked.
 * Cell interfaces are made on first request through TableCells and refer back to their table; a
 * cell becomes invalid once the grid no longer holds its position. Fixed rows read as column
 * headers and fixed columns as row headers. The selection is the current cell, or its whole row
 * under goRowSelect, and never includes fixed cells; the interface cannot change it.
 */
#include "platform/qt/QtGridAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtTableCells.h"

namespace qtp {
namespace {

class GridAccessible;

// One cell: read-only text at a row and column of the grid's model.
class CellAccessible : public TableCell {
  public:
    CellAccessible(GridAccessible& table, int row, int col);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;

  private:
    GridAccessible& table_;
    int row_;
    int col_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    GridAccessible(QWidget* widget, ui::TStringGrid& grid)
        : QAccessibleWidget(widget, QAccessible::Table), grid_(grid) {}

    const ui::TStringGrid& Grid() const { return grid_; }
    QWidget* Widget() const { return widget(); }
    // Checks against the model's current size, which may have shrunk since a cell was made: with 3
    // rows, row 3 fails.
    bool Holds(int row, int col) const {
        return row >= 0 && col >= 0 && row < grid_.RowCount() && col < grid_.ColCount();
    }
    // Only the current row can hold selected cells, and fixed cells never do. With FixedCols 1,
    // Row 2, Col 3 and goRowSelect, cells (2,1) to the last column are selected and (2,0) is not;
    // without goRowSelect only (2,3) is.
    bool Selected(int row, int col) const {
        if (!Holds(row, col) || row < grid_.FixedRows() || col < grid_.FixedCols() ||
            row != grid_.Row())
            return false;
        return col == grid_.Col() || (grid_.Options() & ui::goRowSelect);
    }

    // Hands out the table interface so tools can ask for rows, columns and headers; other types go
    // to the widget's base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Fixed cells are children too: a grid of 5 rows and 4 columns has 20.
    int childCount() const override { return grid_.RowCount() * grid_.ColCount(); }
    bool HasFocus() const { return widget()->hasFocus(); }
    // The selected cell, while the grid has the focus.
    QAccessibleInterface* focusChild() const override {
        if (!HasFocus() || !Holds(grid_.Row(), grid_.Col()))
            return nullptr;
        return cellAt(grid_.Row(), grid_.Col());
    }
    QAccessibleInterface* child(int index) const override {
        const int cols = grid_.ColCount();
        // With no columns childCount is 0, so the division is never reached; with 4 columns, index
        // 9 is row 2, column 1.
        return index < 0 || index >= childCount() ? nullptr : cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only cell interfaces made here have an index; any other interface gets -1.
        if (const auto* cell = dynamic_cast<const CellAccessible*>(child))
            return CellIndex(grid_, cell->rowIndex(), cell->columnIndex());
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Every cell is scanned in order, and cells of zero width or height are skipped; the first
        // cell containing the point wins.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int row = 0; row < grid_.RowCount(); ++row)
            for (int col = 0; col < grid_.ColCount(); ++col) {
                const ui::TRect r = grid_.CellRect(col, row);
                if (r.Width() > 0 && r.Height() > 0 && r.Contains(at.x(), at.y()))
                    return cellAt(row, col);
            }
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Cell interfaces are made once per position and kept until the grid goes; a position
    // outside the grid has the table's answer for no cell.
    QAccessibleInterface* cellAt(int row, int col) const override {
        // Cells are made from const queries yet need a non-const table to refer to.
        auto& self = const_cast<GridAccessible&>(*this);
        if (!Holds(row, col))
            return cells_.None(self);
        return cells_.At(row, col, [&] { return new CellAccessible(self, row, col); });
    }
    int rowCount() const override { return grid_.RowCount(); }
    int columnCount() const override { return grid_.ColCount(); }
    // A column is described by its header cell, a row by its first fixed cell.
    QString columnDescription(int col) const override {
        // Cell takes the column first and the row second, the reverse of this interface's order.
        return grid_.FixedRows() > 0 && Holds(0, col) ? gfx::AnsiToQString(grid_.Cell(col, 0))
                                                      : QString();
    }
    QString rowDescription(int row) const override {
        return grid_.FixedCols() > 0 && Holds(row, 0) ? gfx::AnsiToQString(grid_.Cell(0, row))
                                                      : QString();
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // Only the current row is scanned, since Selected rejects every other row.
        for (int col = 0; col < grid_.ColCount(); ++col)
            if (Selected(grid_.Row(), col))
                cells << cellAt(grid_.Row(), col);
        return cells;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<int> selectedRows() const override {
        // A row counts as selected only in row-select mode, and only when the current cell is not
        // fixed.
        if (!(grid_.Options() & ui::goRowSelect) || !Selected(grid_.Row(), grid_.Col()))
            return {};
        return {grid_.Row()};
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    QList<int> selectedColumns() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    bool isColumnSelected(int) const override { return false; }
    // The selection is the user's, made with the mouse and keys.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    ui::TStringGrid& grid_;
    mutable TableCells cells_;
};

CellAccessible::CellAccessible(GridAccessible& table, int row, int col)
    : TableCell(table, row, col), table_(table), row_(row), col_(col) {}

// The cell is invalid once the widget is gone or the grid has shrunk below its position.
bool CellAccessible::isValid() const {
    return table_.Widget() && table_.Holds(row_, col_);
}

QString CellAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
        case QAccessible::Name:
            return gfx::AnsiToQString(table_.Grid().SpokenText(col_, row_));
        case QAccessible::Description:
            return gfx::AnsiToQString(table_.Grid().SpokenDescription(col_, row_));
        default:
            return {};
    }
}

QRect CellAccessible::rect() const {
    if (!isValid())
        return {};
    const ui::TRect r = table_.Grid().CellRect(col_, row_);
    // CellRect is in widget coordinates; the result is mapped to screen coordinates.
    const QPoint origin = table_.Widget()->mapToGlobal(QPoint(r.Left, r.Top));
    return QRect(origin, QSize(r.Width(), r.Height()));
}

QAccessible::Role CellAccessible::role() const {
    const ui::TStringGrid& grid = table_.Grid();
    // Fixed rows are tested first, so the corner cells that are both fixed read as column headers.
    if (row_ < grid.FixedRows())
        return QAccessible::ColumnHeader;
    if (col_ < grid.FixedCols())
        return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    s.readOnly = true;
    // Only non-fixed cells can be selected or focused.
    s.selectable = role() == QAccessible::Cell;
    s.selected = isValid() && table_.Selected(row_, col_);
    // The selected cell has the focus while the grid has it.
    s.focusable = s.selectable;
    s.focused = isValid() && table_.HasFocus() && row_ == table_.Grid().Row() &&
                col_ == table_.Grid().Col();
    const ui::TRect r = isValid() ? table_.Grid().CellRect(col_, row_) : ui::TRect{};
    // A cell with no extent is invisible, and so is one the grid no longer holds, since it gets an
    // empty rect.
    s.invisible = r.Width() <= 0 || r.Height() <= 0;
    return s;
}

bool CellAccessible::isSelected() const {
    return isValid() && table_.Selected(row_, col_);
}

// A cell's headers are the first fixed row's cell of its column and the first fixed column's cell
// of its row; a heading is its own (the desktop's bridge asks the heading row's cell for the
// header of a column). A cell the grid no longer holds has no headers.
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    if (!isValid() || table_.Grid().FixedRows() == 0)
        return {};
    return {table_.cellAt(0, col_)};
}

QList<QAccessibleInterface*> CellAccessible::rowHeaderCells() const {
    if (!isValid() || table_.Grid().FixedCols() == 0)
        return {};
    return {table_.cellAt(row_, 0)};
}

}  // namespace

// Uses the same row-major order as child(): row 2, column 1 of a 4-column grid is 9.
int CellIndex(const ui::TStringGrid& grid, int row, int col) {
    return row * grid.ColCount() + col;
}

// The interface keeps a reference to grid without copying it, so grid must outlive it.
QAccessibleInterface* MakeGridAccessible(QWidget* widget, ui::TStringGrid& grid) {
    return new GridAccessible(widget, grid);
}

}  // namespace qtp
