/*
 * Tests StoreGridValue on a table addressed as (column, row). It writes to the first row whose
 * column-0 menu text equals the given text exactly. The value goes, with a decimal comma, into the
 * given column, and the second number goes into the column four further on. With the lower-only
 * flag it writes only when the value is below the number already in the cell.
 */
#include <gtest/gtest.h>

#include "pultrix/parameters/StoreGridValue.h"

namespace pultrix {
namespace {

class StoreGridValueTest : public ::testing::Test {
  protected:
    // Rows 2 and 3 both hold " 102", so only the first match may change; row 2's 50 in column 5
    // and 500 in column 9 are what the lower-only cases compare against.
    StoreGridValueTest() {
        table.SetRowCount(4);
        table.SetCell(0, 1, " 101");
        table.SetCell(0, 2, " 102");
        table.SetCell(0, 3, " 102");
        table.SetCell(5, 2, "50");
        table.SetCell(9, 2, "500");
    }
    ParameterTable table;
};

TEST_F(StoreGridValueTest, WritesValueAndFormatIntoTheFirstMatchingRow) {
    StoreGridValue(table, " 102", 5, 12.5, 125, false);
    EXPECT_EQ(table.Cell(5, 2), "12,5");
    EXPECT_EQ(table.Cell(9, 2), "125");
    EXPECT_EQ(table.Cell(5, 3), "");
}

TEST_F(StoreGridValueTest, LowerOnlyWritesOnlySmallerValues) {
    StoreGridValue(table, " 102", 5, 50, 1, true);  // equal: nothing
    EXPECT_EQ(table.Cell(9, 2), "500");
    StoreGridValue(table, " 102", 5, 60, 1, true);
    EXPECT_EQ(table.Cell(5, 2), "50");
    StoreGridValue(table, " 102", 5, 49.5, 495, true);
    EXPECT_EQ(table.Cell(5, 2), "49,5");
    EXPECT_EQ(table.Cell(9, 2), "495");
}

TEST_F(StoreGridValueTest, LowerOnlyLeavesCellsWithoutANumber) {
    table.SetCell(6, 2, "abc");
    StoreGridValue(table, " 102", 6, 1, 1, true);
    StoreGridValue(table, " 102", 7, 1, 1, true);  // empty cell
    EXPECT_EQ(table.Cell(6, 2), "abc");
    EXPECT_EQ(table.Cell(7, 2), "");
}

// Column 0 stands for every set: the value lands in columns 4 to 7 and the second number in
// columns 8 to 11.
TEST_F(StoreGridValueTest, ColumnZeroWritesEverySet) {
    StoreGridValue(table, " 101", 0, 4, 8, false);
    for (int set = 4; set <= 7; ++set) {
        EXPECT_EQ(table.Cell(set, 1), "4");
        EXPECT_EQ(table.Cell(set + 4, 1), "8");
    }
}

TEST_F(StoreGridValueTest, NoMatchingRowOrOtherColumnWritesNothing) {
    // Each call misses in its own way: no exact menu match, a column that is no target, or a row
    // past the row count of 4.
    StoreGridValue(table, "101", 4, 1, 1, false);   // the menu text must match exactly
    StoreGridValue(table, " 101", 8, 1, 1, false);  // a format column is no target
    table.SetCell(0, 5, " 105");                    // beyond the row count
    StoreGridValue(table, " 105", 4, 1, 1, false);
    EXPECT_EQ(table.Cell(4, 1), "");
    EXPECT_EQ(table.Cell(8, 1), "");
    EXPECT_EQ(table.Cell(4, 5), "");
}

}  // namespace
}  // namespace pultrix
