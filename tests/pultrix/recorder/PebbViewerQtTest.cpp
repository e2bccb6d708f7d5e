// The PEBB viewer shown through the Qt binding (offscreen) in an active window, as a window
// manager makes it: a click on a module's "min" cell opens the cell editor over the cell, on top
// of the module groups, and keeps it open for typing.

#include <QTest>

#include "../shell/ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "pultrix/description/PowerModuleCount.h"

namespace {

class PebbViewerQtTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

TEST_F(PebbViewerQtTest, ClickOnAMinCellOpensTheEditorOverIt) {
    auto& p = Start();
    for (pultrix::PebbModule& module : p.Records.pebb.modules) {
        module.rows.SetRowCount(3);
        for (int row = 1; row <= 2; ++row) {
            module.rows.SetCell(pultrix::kRecMin, row, "0");
            module.rows.SetCell(pultrix::kRecMax, row, "100");
        }
    }
    pultrix::SetPowerModuleCount(p.Records, 10);
    pultrix::TFormPEB& viewer = p.FormPEB;
    viewer.ShowModuleGroups();
    {
        qtp::QtBinding binding;
        binding.Attach(p.FormMain);
        p.FormMain.Show();
        Main().PEBBanalyzer1.Click();
        qtp::ProcessPendingEvents();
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

}  // namespace
