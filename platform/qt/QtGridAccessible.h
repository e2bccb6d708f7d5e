#pragma once
// A string grid, painted from its model, seen through the accessibility bus as a table: its rows,
// columns and the text of every cell, as the item views of the toolkit show theirs. While the
// grid has the focus, its selected cell is the focused one.
#include <QAccessibleInterface>

#include "platform/ui/StringGrid.h"

class QWidget;

namespace qtp {

// The index of the cell at `row`, `col` among the table's children (row by row).
int CellIndex(const ui::TStringGrid& grid, int row, int col);

// The table interface of `widget`, which paints `grid`. The interface lives as long as the
// widget; it owns the cell interfaces it hands out.
QAccessibleInterface* MakeGridAccessible(QWidget* widget, ui::TStringGrid& grid);

}  // namespace qtp
