// The PEBB viewer shown through the Qt binding (offscreen) in an active window, as a window
// manager makes it: a click on a module's "min" cell opens the cell editor over the cell, on top
// of the module groups, and keeps it open for typing; each module grid shows its columns whole,
// one at a time, as its scroll bar moves through them.

#include <QTest>

#include "../shell/ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/description/PowerModuleCount.h"
#include "pultrix/shell/UserLevels.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

class PebbViewerQtTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }

    // Starts the program with ten modules whose register rows 1 and 2 have the limits 0 and 100,
    // and shows the viewer through `binding` as "View" / "PEBB viewer" does.
    pultrix::TFormPEB& ShowTenModules(qtp::QtBinding& binding) {
        auto& p = Start();
        for (pultrix::PebbModule& module : p.Records.pebb.modules) {
            module.rows.SetRowCount(3);
            for (int row = 1; row <= 2; ++row) {
                module.rows.SetCell(pultrix::kRecMin, row, "0");
                module.rows.SetCell(pultrix::kRecMax, row, "100");
            }
        }
        pultrix::SetPowerModuleCount(p.Records, 10);
        p.FormPEB.ShowModuleGroups();
        binding.Attach(p.FormMain);
        p.FormMain.Show();
        Main().PEBBanalyzer1.Click();
        qtp::ProcessPendingEvents();
        return p.FormPEB;
    }
};

TEST_F(PebbViewerQtTest, ClickOnAMinCellOpensTheEditorOverIt) {
    {
        qtp::QtBinding binding;
        pultrix::TFormPEB& viewer = ShowTenModules(binding);
        pultrix::PultrixProgram& p = *program;
        QWidget* window = binding.WidgetOf(p.FormMain);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // Module 9's grid scrolled sideways to "min", as the user does with its scroll bar.
        ui::TStringGrid& grid = viewer.Module(9).grid;
        grid.SetLeftCol(pultrix::TFormPEB::kMinColumn);
        qtp::ProcessPendingEvents();
        const gfx::TRect cell = grid.CellRect(pultrix::TFormPEB::kMinColumn, 2);
        QWidget* gridWidget = binding.WidgetOf(grid);
        ASSERT_NE(gridWidget, nullptr);
        QTest::mouseClick(gridWidget, Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.Left + 5, cell.Top + 5));
        qtp::ProcessPendingEvents();

        ASSERT_TRUE(viewer.Edit1.Visible());
        QWidget* edit = binding.WidgetOf(viewer.Edit1);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->geometry().topLeft(), QPoint(121, 499 + 21 * 2));
        // Nothing of the groups lies over it.
        QWidget* form = edit->parentWidget();
        EXPECT_EQ(form->childAt(edit->geometry().center()), edit);

        EXPECT_EQ(viewer.Edit1.Text(), "0");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "55");
        QTest::keyClick(edit, Qt::Key_Return);
        qtp::ProcessPendingEvents();
        EXPECT_EQ(p.Records.pebb.modules[8].rows.Cell(pultrix::kRecMin, 2), "55");
        EXPECT_FALSE(viewer.Edit1.Visible());
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PebbViewerQtTest, EachGridShowsWholeColumnsOneAtATime) {
    qtp::QtBinding binding;
    pultrix::TFormPEB& viewer = ShowTenModules(binding);
    pultrix::PultrixProgram& p = *program;

    // Below the Expert level the grids show "value", "unit", "min" and "max"; at the Expert
    // level all sixteen columns.
    for (const int level : {0, 2}) {
        SCOPED_TRACE(level);
        pultrix::ApplyUserLevel(p, level);
        qtp::ProcessPendingEvents();
        for (const int number : {1, 9}) {
            SCOPED_TRACE(number);
            ui::TStringGrid& grid = viewer.Module(number).grid;
            const int width = qttest::WindowDriver(binding).Geometry(grid).Width();
            grid.UserScroll(ui::TGridAxis::Cols, 0);
            qtp::ProcessPendingEvents();
            std::vector<int> shownColumns;
            for (int position = 0;; ++position) {
                // The columns drawn at this position: exactly one, whole within the grid.
                std::vector<int> drawn;
                for (int col = 0; col < grid.ColCount(); ++col) {
                    const gfx::TRect cell = grid.CellRect(col, 1);
                    if (cell.Width() <= 0)
                        continue;
                    drawn.push_back(col);
                    EXPECT_GE(cell.Left, 0) << col;
                    EXPECT_LE(cell.Right, width) << col;
                }
                ASSERT_EQ(drawn.size(), 1u) << "position " << position;
                shownColumns.push_back(drawn[0]);
                const ui::TGridScrollBar bar = grid.ScrollBar(ui::TGridAxis::Cols);
                if (bar.position == bar.max)
                    break;
                // The bar's right arrow, as the user clicks it.
                ASSERT_TRUE(qttest::WindowDriver(binding).ClickScrollRight(grid));
                ASSERT_EQ(grid.ScrollBar(ui::TGridAxis::Cols).position, position + 1);
            }
            const std::vector<int> expected =
                level == 0 ? std::vector<int>{2, 4, 11, 12}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
            EXPECT_EQ(shownColumns, expected);
        }
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
