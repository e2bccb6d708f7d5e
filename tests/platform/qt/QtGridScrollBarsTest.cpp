// The scroll bars of a real grid: the user's drag, click and wheel scroll the model's rows, and
// every change of the model's first shown row moves the bar.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/StringGrid.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

using qttest::PartOf;
using qttest::Pump;
using qttest::ScrollBarOf;
using qttest::Wheel;

// A heading row and 29 rows of 20 pixels, of which eight fit below the heading.
struct GridForm : ui::TForm {
    GridForm() : ui::TForm("FormGrid") {
        SetBounds(10, 10, 340, 260);
        grid.SetBounds(8, 8, 300, 200);
        grid.SetColCount(4);
        grid.SetRowCount(30);
        grid.SetDefaultRowHeight(20);
        for (int row = 1; row < 30; ++row)
            grid.Cells[1][row] = "P" + std::to_string(row);
    }
    ui::TStringGrid grid{this, "PAR_SG2"};
};

class QtGridScrollBarsTest : public qttest::QtWindowTest {
  protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        binding.Attach(form);
        form.Show();
        Pump();
        widget = binding.WidgetOf(form.grid);
        ASSERT_NE(widget, nullptr);
        bar = ScrollBarOf(*widget, Qt::Vertical);
        ASSERT_NE(bar, nullptr);
        form.grid.OnSelectCell = [this](int c, int r, bool&) {
            selected.push_back(std::to_string(c) + "," + std::to_string(r));
        };
    }
    // Drags the handle of the bar by `dy` pixels.
    void DragHandle(int dy) {
        const QPoint from = PartOf(*bar, QStyle::SC_ScrollBarSlider).center();
        const QPoint to = from + QPoint(0, dy);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, from + QPoint(0, dy / 2));
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
        Pump();
    }
    int Position() const { return form.grid.ScrollBar(ui::TGridAxis::Rows).position; }

    GridForm form;
    QWidget* widget = nullptr;
    QScrollBar* bar = nullptr;
    std::vector<std::string> selected;
};

TEST_F(QtGridScrollBarsTest, DraggingAndClickingTheBarScrollTheModelsRows) {
    ui::TStringGrid& grid = form.grid;
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(ScrollBarOf(*widget, Qt::Horizontal)->isVisible());
    EXPECT_EQ(bar->maximum(), 21);  // rows 22 to 29 are the last eight
    EXPECT_EQ(bar->pageStep(), 8);

    DragHandle(40);
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_EQ(grid.TopRow(), 1 + bar->value());

    DragHandle(bar->height());  // past the end
    EXPECT_EQ(grid.TopRow(), 22);
    EXPECT_EQ(bar->value(), bar->maximum());
    const gfx::TRect last = grid.CellRect(1, 29);
    EXPECT_GT(last.Height(), 0);
    EXPECT_LE(last.Bottom, grid.ClientHeight());

    QTest::mouseClick(bar, Qt::LeftButton, {}, PartOf(*bar, QStyle::SC_ScrollBarSubPage).center());
    Pump();
    EXPECT_EQ(grid.TopRow(), 14);
    QTest::mouseClick(bar, Qt::LeftButton, {}, PartOf(*bar, QStyle::SC_ScrollBarAddLine).center());
    Pump();
    EXPECT_EQ(grid.TopRow(), 15);
    EXPECT_EQ(bar->value(), Position());

    // The selection stays where it was, and nobody was asked to move it.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(selected, std::vector<std::string>{});
    EXPECT_EQ(reported, std::vector<std::string>{});
}

TEST_F(QtGridScrollBarsTest, TheBarFollowsTheModelsFirstRow) {
    ui::TStringGrid& grid = form.grid;
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_PageDown);
    Pump();
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_EQ(bar->value(), 1);

    grid.SetRow(29);  // by code
    EXPECT_EQ(bar->value(), bar->maximum());
    grid.SetTopRow(5);
    EXPECT_EQ(bar->value(), 4);

    // Rows that all fit need no bar; more rows bring it back.
    grid.SetRowCount(5);
    Pump();
    EXPECT_FALSE(bar->isVisible());
    grid.SetRowCount(30);
    Pump();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 21);
    grid.SetScrollBars(ui::TScrollStyle::None);
    Pump();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(reported, std::vector<std::string>{});
}

TEST_F(QtGridScrollBarsTest, TheWheelOverABarScrollsAndLeavesTheSelection) {
    ui::TStringGrid& grid = form.grid;
    grid.SetRow(5);
    selected.clear();
    Wheel(*bar, QPoint(0, -120));  // down
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_EQ(bar->value(), Position());
    // At the top the bar cannot follow the wheel; it keeps the turn all the same, which passed
    // on to the grid would move the selection.
    grid.SetTopRow(1);
    EXPECT_TRUE(Wheel(*bar, QPoint(0, 120)));
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 5);

    // Tilted sideways over the cells, the wheel scrolls the columns.
    grid.SetColCount(8);
    Pump();
    QScrollBar* horz = ScrollBarOf(*widget, Qt::Horizontal);
    ASSERT_TRUE(horz->isVisible());
    Wheel(*widget, QPoint(-120, 0));
    EXPECT_GT(grid.LeftCol(), 1);
    EXPECT_EQ(horz->value(), grid.ScrollBar(ui::TGridAxis::Cols).position);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(selected, std::vector<std::string>{});
}

}  // namespace
