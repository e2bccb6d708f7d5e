#include <stdexcept>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

namespace {

class GridTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        grid.SetBounds(0, 0, 400, 200);
        grid.SetColCount(4);
        grid.SetRowCount(10);
        grid.SetDefaultColWidth(50);
        grid.SetDefaultRowHeight(20);
        grid.OnSelectCell = [this](int col, int row, bool& can) {
            // The selection has not moved yet when the handler runs.
            asked.push_back({col, row, grid.Col(), grid.Row()});
            can = allow;
        };
    }
    struct Ask {
        int col, row, fromCol, fromRow;
        bool operator==(const Ask&) const = default;
    };
    ui::TStringGrid grid{&form, "PAR_SG2"};
    std::vector<Ask> asked;
    bool allow = true;
};

TEST_F(GridTest, CellsAreAddressedColumnFirstAndSurviveShrinking) {
    grid.Cells[4 - 1][9] = "last";
    grid.Cells[0][0] = "Nr";
    EXPECT_EQ(grid.Cells[3][9], "last");
    EXPECT_EQ(grid.Cell(0, 0), "Nr");
    EXPECT_EQ(grid.Cell(9, 3), "");
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cells[3][9], "last");
    grid.SetRowCount(10);
    EXPECT_EQ(grid.Cells[3][9], "last");
    EXPECT_EQ(grid.Cell(-1, 0), "");
    EXPECT_THROW(grid.Cells[-1][0] = "x", std::out_of_range);
}

TEST_F(GridTest, ZeroWidthOrHeightHidesAColumnOrRow) {
    grid.SetColWidth(1, 0);
    grid.SetRowHeight(2, 0);
    EXPECT_EQ(grid.CellRect(1, 1), gfx::TRect{});
    EXPECT_EQ(grid.CellRect(2, 2), gfx::TRect{});
    // Column 2 moves left into the place of the hidden column 1, row 3 up into row 2's.
    EXPECT_EQ(grid.CellRect(2, 3), (gfx::TRect{51, 42, 101, 62}));
    int col = 0;
    int row = 0;
    ASSERT_TRUE(grid.MouseToCell(60, 45, col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
}

TEST_F(GridTest, SelectCellRunsBeforeTheMoveForClicksKeysAndCode) {
    // Click on cell (2, 3), then on the current cell again, then a key down, then code.
    const gfx::TRect r = grid.CellRect(2, 3);
    grid.UserMouseDown(ui::TMouseButton::Left, r.Left + 1, r.Top + 1);
    grid.UserMouseDown(ui::TMouseButton::Left, r.Left + 1, r.Top + 1);
    grid.UserKeyDown(ui::keys::Down);
    grid.SetRow(7);
    EXPECT_EQ(asked, (std::vector<Ask>{{2, 3, 1, 1}, {2, 3, 2, 3}, {2, 4, 2, 3}, {2, 7, 2, 4}}));
    EXPECT_EQ(grid.Row(), 7);
}

TEST_F(GridTest, SelectCellMayRefuseTheMove) {
    allow = false;
    grid.UserKeyDown(ui::keys::Right);
    EXPECT_FALSE(grid.SetRow(5));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    // A click on a fixed cell or an edge key asks nothing.
    grid.UserMouseDown(ui::TMouseButton::Left, 5, 5);
    grid.UserKeyDown(ui::keys::Up);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GridTest, MouseDownHandlerSeesTheMovedSelection) {
    int rowAtMouseDown = -1;
    grid.OnMouseDown = [&](ui::TMouseButton, int, int) { rowAtMouseDown = grid.Row(); };
    const gfx::TRect r = grid.CellRect(1, 5);
    grid.UserMouseDown(ui::TMouseButton::Left, r.Left, r.Top);
    EXPECT_EQ(rowAtMouseDown, 5);
}

TEST_F(GridTest, PressTakesTheFocusBeforeTheMoveAndLeavesItToTheMouseDownHandler) {
    ui::TEdit field{&form, "field"};
    ui::TEdit editor{&form, "editor"};
    std::vector<std::string> events;
    field.OnExit = [&] { events.push_back("field exit at row " + std::to_string(grid.Row())); };
    grid.OnMouseDown = [&](ui::TMouseButton, int, int) { editor.SetFocus(); };
    field.SetFocus();
    const gfx::TRect r = grid.CellRect(1, 5);
    grid.UserMouseDown(ui::TMouseButton::Left, r.Left, r.Top);
    EXPECT_EQ(events, std::vector<std::string>{"field exit at row 1"});
    EXPECT_TRUE(editor.Focused());
    EXPECT_EQ(grid.Row(), 5);
}

TEST_F(GridTest, WheelMovesOneRowWithinTheScrollableRows) {
    int wheelDowns = 0;
    grid.OnMouseWheelDown = [&](bool&) { ++wheelDowns; };
    grid.UserMouseWheel(false);  // on the first scrollable row: nothing moves
    EXPECT_EQ(grid.Row(), 1);
    grid.SetRow(9);
    grid.UserMouseWheel(true);  // last row: the handler runs, nothing moves
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(wheelDowns, 1);
    grid.UserMouseWheel(false);
    EXPECT_EQ(grid.Row(), 8);
}

TEST_F(GridTest, KeyboardMovesScrollTheSelectionIntoView) {
    grid.SetRowCount(100);
    grid.SetRow(99);
    EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 99);
    grid.UserKeyDown(ui::keys::Prior);
    EXPECT_EQ(grid.Row(), 99 - grid.VisibleRowCount());
}

// A key moves over the rows and columns that are not shown, and one with nothing shown its way
// moves nothing and asks nothing: a screen reader hears every cell the selection lands on.
TEST_F(GridTest, KeysPassOverHiddenRowsAndColumns) {
    grid.SetColCount(6);
    for (int col : {2, 5})
        grid.SetColWidth(col, 0);
    for (int row : {2, 3, 9})
        grid.SetRowHeight(row, 0);
    const struct {
        int key, fromCol, fromRow, col, row;
    } cases[] = {
        {ui::keys::Down, 1, 1, 1, 4},  {ui::keys::Up, 1, 4, 1, 1},   {ui::keys::Down, 1, 8, 1, 8},
        {ui::keys::Right, 1, 1, 3, 1}, {ui::keys::Left, 3, 1, 1, 1}, {ui::keys::Right, 4, 1, 4, 1},
        {ui::keys::End, 1, 1, 4, 1},   {ui::keys::Home, 4, 1, 1, 1}, {ui::keys::Next, 1, 1, 1, 8},
        {ui::keys::Prior, 1, 8, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " from " + std::to_string(c.fromCol) + "," +
                     std::to_string(c.fromRow));
        grid.OnSelectCell = nullptr;
        grid.SetCol(c.fromCol);
        grid.SetRow(c.fromRow);
        asked.clear();
        grid.OnSelectCell = [this](int col, int row, bool&) { asked.push_back({col, row, 0, 0}); };
        grid.UserKeyDown(c.key);
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.Row(), c.row);
        const bool moved = c.col != c.fromCol || c.row != c.fromRow;
        const std::vector<Ask> expected =
            moved ? std::vector<Ask>{{c.col, c.row, 0, 0}} : std::vector<Ask>{};
        EXPECT_EQ(asked, expected);
    }
}

TEST_F(GridTest, MovingRightScrollsOnlyAsFarAsTheColumnNeeds) {
    // No fixed cells and a hidden heading row (height 0), as the recorder's channel tables have:
    // moving right among columns that all fit scrolls nothing, and a column beyond the edge
    // scrolls just far enough to show it whole.
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(12);
    grid.SetColWidth(0, 0);
    grid.SetRowHeight(0, 0);
    grid.SetRow(1);
    grid.SetCol(1);
    for (int col = 2; col <= 7; ++col) {
        grid.UserKeyDown(ui::keys::Right);
        ASSERT_EQ(grid.Col(), col);
        EXPECT_EQ(grid.LeftCol(), 0) << "at column " << col;
        EXPECT_GT(grid.CellRect(1, 1).Width(), 0) << "at column " << col;
    }
    grid.UserKeyDown(ui::keys::Right);
    grid.UserKeyDown(ui::keys::Right);
    ASSERT_EQ(grid.Col(), 9);
    const ui::TRect shown = grid.CellRect(9, 1);
    EXPECT_GT(shown.Width(), 0);
    EXPECT_LE(shown.Right, grid.ClientWidth());
    EXPECT_GT(grid.CellRect(9 - grid.ClientWidth() / 51 + 1, 1).Width(), 0);
}

TEST_F(GridTest, ShrinkingBelowTheSelectionMovesItToTheLastRow) {
    grid.SetRow(9);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Row(), 3);
    grid.SetRowCount(1);
    EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(GridTest, FewerFixedColumnsShowTheColumnsThatWereFixed) {
    // A grid starts with one fixed column; without it, column 0 is the first one shown.
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.CellRect(0, 1).Left, 0);
    EXPECT_GT(grid.CellRect(0, 1).Width(), 0);
    int col = -1;
    int row = -1;
    ASSERT_TRUE(grid.MouseToCell(2, grid.CellRect(0, 1).Top + 2, col, row));
    EXPECT_EQ(col, 0);
}

// The fixture's rows take 10 x 21 = 210 pixels, its columns 4 x 51 = 204.
TEST_F(GridTest, ScrollBarsShowOnlyWhereRowsOrColumnsLieOutOfSight) {
    using ui::TScrollStyle;
    constexpr int bar = ui::TStringGrid::kScrollBarSize;
    struct Case {
        const char* what;
        TScrollStyle style;
        int width, height;
        bool vert, horz;
    };
    const Case cases[] = {
        {"rows overflow", TScrollStyle::Both, 400, 200, true, false},
        {"everything fits exactly", TScrollStyle::Both, 204, 210, false, false},
        {"the vertical bar narrows the columns", TScrollStyle::Both, 210, 200, true, true},
        {"the horizontal bar shortens the rows", TScrollStyle::Both, 200, 220, true, true},
        {"vertical only", TScrollStyle::Vertical, 150, 200, true, false},
        {"horizontal only", TScrollStyle::Horizontal, 150, 200, false, true},
        {"no bars", TScrollStyle::None, 100, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetScrollBars(c.style);
        grid.SetBounds(0, 0, c.width, c.height);
        EXPECT_EQ(grid.ScrollBar(ui::TGridAxis::Rows).shown, c.vert);
        EXPECT_EQ(grid.ScrollBar(ui::TGridAxis::Cols).shown, c.horz);
        EXPECT_EQ(grid.ClientWidth(), c.width - (c.vert ? bar : 0));
        EXPECT_EQ(grid.ClientHeight(), c.height - (c.horz ? bar : 0));
    }
}

TEST_F(GridTest, NoRowThatCountsAsVisibleLiesBehindTheHorizontalBar) {
    // 215 pixels would hold all ten rows; the bar leaves 198, the heading and eight rows.
    grid.SetScrollBars(ui::TScrollStyle::Horizontal);
    grid.SetBounds(0, 0, 100, 215);
    EXPECT_EQ(grid.VisibleRowCount(), 8);
    grid.UserKeyDown(ui::keys::Next);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_LE(grid.CellRect(1, 9).Bottom, grid.ClientHeight());
    // A point on the bar is no cell.
    int col = -1;
    int row = -1;
    EXPECT_FALSE(grid.MouseToCell(10, grid.ClientHeight() + 2, col, row));
}

TEST_F(GridTest, TheUserScrollsByShownRowsAndTheSelectionStays) {
    struct Recorder : ui::ControlObserver {
        std::vector<ui::Change> changes;
        void ControlChanged(ui::TControl&, ui::Change c) override { changes.push_back(c); }
        void ControlDestroyed(ui::TControl&) override {}
    } observer;
    grid.SetRowCount(20);
    grid.SetRowHeight(3, 0);
    grid.SetObserver(&observer);
    // 18 shown rows below the heading, 8 of them whole in the 179 pixels beside it; the last
    // eight (12 to 19) show from the eleventh shown row on.
    EXPECT_EQ(grid.ScrollBar(ui::TGridAxis::Rows), (ui::TGridScrollBar{true, 0, 10, 8}));
    grid.UserScroll(ui::TGridAxis::Rows, 2);
    EXPECT_EQ(grid.TopRow(), 4);  // rows 1, 2 and the hidden row 3 lie above
    EXPECT_EQ(grid.ScrollBar(ui::TGridAxis::Rows).position, 2);
    EXPECT_EQ(observer.changes, std::vector<ui::Change>{ui::Change::State});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(grid.Row(), 1);
    grid.UserScroll(ui::TGridAxis::Rows, 99);
    EXPECT_EQ(grid.TopRow(), 12);
    grid.UserScroll(ui::TGridAxis::Rows, -5);
    EXPECT_EQ(grid.TopRow(), 1);
    // A selection by code scrolls it into view whole, and the bar with it.
    grid.SetRow(19);
    EXPECT_EQ(grid.TopRow(), 12);
    EXPECT_LE(grid.CellRect(1, 19).Bottom, grid.ClientHeight());
    EXPECT_EQ(grid.ScrollBar(ui::TGridAxis::Rows).position, 10);
    grid.SetObserver(nullptr);
}

TEST_F(GridTest, ANarrowGridScrollsSidewaysToItsLastShownColumn) {
    // One 64-pixel column at a time, two of them hidden; the rows fit above the bar.
    grid.SetBounds(0, 0, 73, 361);
    grid.SetScrollBars(ui::TScrollStyle::Horizontal);
    grid.SetColCount(16);
    grid.SetRowCount(16);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultColWidth(64);
    grid.SetColWidth(1, 0);
    grid.SetColWidth(14, 0);
    const ui::TGridScrollBar bar = grid.ScrollBar(ui::TGridAxis::Cols);
    EXPECT_EQ(bar, (ui::TGridScrollBar{true, 0, 13, 1}));
    EXPECT_FALSE(grid.ScrollBar(ui::TGridAxis::Rows).shown);
    EXPECT_EQ(grid.VisibleRowCount(), 16);
    grid.UserScroll(ui::TGridAxis::Cols, 1);
    EXPECT_EQ(grid.LeftCol(), 2);
    grid.UserScroll(ui::TGridAxis::Cols, bar.max);
    EXPECT_EQ(grid.LeftCol(), 15);
    EXPECT_EQ(grid.CellRect(15, 0).Left, 0);
}

}  // namespace
