/*
 * Checks ParameterTable's cell storage, addressed as (column, row), and StatusTexts' defaults. It
 * covers shrinking and regrowing the row count, reads and writes outside the table, menu-number
 * texts and lookup, and row heights.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pultrix/parameters/ParameterTable.h"
#include "pultrix/parameters/StatusTexts.h"

namespace pultrix {
namespace {

TEST(ParameterTable, CutRowsKeepTheirTextsLikeTheGrid) {
    ParameterTable table;
    table.SetRowCount(3);
    table.SetCell(4, 2, "12,5");
    // Cutting to one row and growing back shows that the cut rows' cells were kept.
    table.SetRowCount(1);
    EXPECT_EQ(table.RowCount(), 1);
    table.SetRowCount(3);
    EXPECT_EQ(table.Cell(4, 2), "12,5");
}

TEST(ParameterTable, CellsOutsideReadEmptyAndCannotBeWritten) {
    ParameterTable table;
    // Row 40 lies past the row count and column 12 past the last column, so both read empty.
    EXPECT_EQ(table.Cell(11, 40), "");
    EXPECT_EQ(table.Cell(12, 0), "");
    EXPECT_EQ(table.Cell(-1, 0), "");
    EXPECT_THROW(table.SetCell(12, 1, "x"), std::out_of_range);
    EXPECT_THROW(table.SetCell(0, -1, "x"), std::out_of_range);
    table.SetRowCount(0);
    EXPECT_EQ(table.RowCount(), 1);  // the heading row always stays
}

TEST(ParameterTable, MenuNumbersAndRowHeights) {
    EXPECT_EQ(ParameterTable::MenuCellText("+12"), "+12");  // a group heading as it stands
    EXPECT_EQ(ParameterTable::MenuCellText("12"), " 12");

    ParameterTable table;
    table.SetRowCount(4);
    table.SetCell(0, 1, "+12");
    table.SetCell(0, 2, " 12");
    table.SetCell(0, 3, " 12");
    // FindMenuRow gives the first matching row, here 2 of the two " 12" rows, and 0, the heading
    // row, when nothing matches.
    EXPECT_EQ(table.FindMenuRow("12"), 2);
    EXPECT_EQ(table.FindMenuRow("+12"), 1);
    EXPECT_EQ(table.FindMenuRow("13"), 0);

    // A shown row is 21 high, and hiding it gives 0.
    EXPECT_EQ(table.RowHeight(2), 21);
    table.SetRowShown(2, false);
    EXPECT_EQ(table.RowHeight(2), 0);
    table.SetRowCount(1);
    table.SetRowCount(4);
    EXPECT_FALSE(table.RowShown(2));  // cut rows keep their heights too
}

TEST(StatusTexts, ConnectedUnitStartsWithTheThreeSources) {
    EXPECT_EQ(StatusTexts::ConnectedUnitDefault().entries,
              (std::vector<std::string>{"Rem", "Key", "Com"}));
    EXPECT_TRUE(StatusTexts().entries.empty());
}

}  // namespace
}  // namespace pultrix
