// The parameter window's number editor played through the real Qt widgets (offscreen), as the
// user plays it: a click on a value opens an editor that stays open through the repaint the
// click causes; leaving it unchanged writes nothing; typing a value and Enter writes it once.

#include <gtest/gtest.h>

#include <map>

#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/parameters/UnitPar.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/FakeEditorHost.h"

namespace pultrix {
namespace {

using testing::DescriptionLine;

class ParameterWindowQtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }

    ParameterWindowQtTest() {
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
        // 1.01: gain 10, one decimal, as the imported table shows it ("2,6" for the raw 26);
        // 1.02: gain 100, two decimals, signed.
        auto& lines = host.data.connected.descriptions.lines;
        lines = {
            "[PARAMETER SETS]",
            DescriptionLine({{1, "40101"},
                             {2, "1.01"},
                             {3, "0"},
                             {4, "1"},
                             {6, "0"},
                             {7, "500"},
                             {12, "10"},
                             {20, "N"},
                             {21, "1"}}),
            "*English;Motor rated current;A",
            DescriptionLine({{1, "40102"},
                             {2, "1.02"},
                             {3, "0"},
                             {4, "1"},
                             {6, "-327,68"},
                             {7, "327,67"},
                             {12, "100"},
                             {20, "N"},
                             {21, "2"}}),
            "*English;Speed correction;%",
            // 1.03: hidden (a deeper level); 1.04: a list of three entries.
            DescriptionLine({{1, "40103"},
                             {2, "1.03"},
                             {3, "0"},
                             {4, "1"},
                             {6, "0"},
                             {7, "9"},
                             {12, "1"},
                             {20, "N"},
                             {21, "0"}}),
            "*English;Hidden value;",
            DescriptionLine({{1, "40104"},
                             {2, "1.04"},
                             {3, "3"},
                             {4, "1"},
                             {6, "0"},
                             {7, "2"},
                             {12, "1"},
                             {21, "0"}}),
            "*English;Control source;Remote;Keyboard;Com",
            // 1.05: a time in three part fields.
            DescriptionLine(
                {{1, "40105"}, {2, "1.05"}, {3, "0"}, {4, "1"}, {12, "1"}, {20, "T"}, {25, "3"}}),
            "*English;Ramp time;h"};
        ParameterTable& table = host.data.connected.table;
        table.SetRowCount(6);
        table.SetCell(0, 5, " 1.05");
        table.SetCell(1, 5, "Ramp time");
        for (int set = 0; set < 4; ++set) {
            table.SetCell(4 + set, 5, "1:23:45");
            table.SetCell(8 + set, 5, "1:23:45");
        }
        table.SetCell(0, 3, " 1.03");
        table.SetCell(1, 3, "Hidden value");
        table.SetRowShown(3, false);
        table.SetCell(0, 4, " 1.04");
        table.SetCell(1, 4, "Control source");
        for (int set = 0; set < 4; ++set) {
            table.SetCell(4 + set, 3, "0");
            table.SetCell(8 + set, 3, "0");
            table.SetCell(4 + set, 4, "Remote");
            table.SetCell(8 + set, 4, "0");
        }
        table.SetCell(0, 1, " 1.01");
        table.SetCell(1, 1, "Motor rated current");
        table.SetCell(0, 2, " 1.02");
        table.SetCell(1, 2, "Speed correction");
        for (int set = 0; set < 4; ++set) {
            table.SetCell(4 + set, 1, "2,6");
            table.SetCell(8 + set, 1, "26");
            table.SetCell(4 + set, 2, "0,00");
            table.SetCell(8 + set, 2, "0");
        }
        window.ShowTable(ParameterSource::Connected, table);
        window.PAR_RB_Conn.SetEnabled(true);
        window.PAR_RB_Conn.SetChecked(true);
        ShowSourceGrid(window);
        window.SetWindowState(ui::TWindowState::Normal);
        // The window's own layout, as the program runs it whenever the user level is applied:
        // the buttons stand inside the window's right edge.
        window.FormResize();
        // Counts the table's cell paints that reach the window's handler.
        window.PAR_SG2.OnDrawCell = [this, draw = window.PAR_SG2.OnDrawCell](
                                        int col, int row, ui::TRect rect, bool selected) {
            ++cellPaints;
            draw(col, row, rect, selected);
        };
        // The program's main window size: a window of no size is never exposed on the screen,
        // and nothing in it would be painted.
        main.SetBounds(0, 0, 1004, 728);
        binding.Attach(main);
        main.Show();
        window.Show();
        window.CBOLE.SetChecked(true);
        driver.TakeKeyboard(main);
        Settle();
    }
    ~ParameterWindowQtTest() override {
        rt::SetErrorReporter(nullptr);
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
    }

    // Lets Qt paint and deliver what is pending, and runs what the models posted.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            qtp::ProcessPendingEvents();
            loop.ProcessMessages();
        }
    }
    // A left click on cell (column, row) of the connected unit's table, and the repaint of the
    // table that follows it on the screen.
    void ClickCell(int column, int row) {
        const ui::TRect cell = window.PAR_SG2.CellRect(column, row);
        const int paintsBefore = cellPaints;
        driver.Click(window.PAR_SG2, cell.Left + 5, cell.Top + 5);
        Settle();
        EXPECT_GT(cellPaints, paintsBefore) << "the table was not repainted after the click";
    }
    // The focus goes elsewhere: a click on the "Communication" button, which does nothing here.
    void ClickElsewhere() {
        driver.ClickMiddle(window.PAR_BT_Com);
        Settle();
    }
    bool EditorShown() { return window.PAR_ED1.Visible() && driver.Shown(window.PAR_ED1); }
    // A key pressed on the control that has the keyboard focus, as the user presses it.
    void Press(int qtKey) {
        driver.KeyToFocus(qtKey);
        Settle();
    }
    // The keyboard's way to set A of row 1.04: into the table, down past the hidden row,
    // right to the first set.
    void KeysToTheListRow() {
        driver.Focus(window.PAR_SG2);
        Settle();
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Home, Qt::Key_Right, Qt::Key_Right,
                        Qt::Key_Right, Qt::Key_Right})
            Press(key);
        ASSERT_EQ(window.PAR_SG2.Row(), 4) << "a move stopped on the hidden row";
        ASSERT_EQ(window.PAR_SG2.Col(), 4);
        ASSERT_TRUE(driver.HasFocus(window.PAR_SG2));
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    std::vector<std::string> reported;
    int cellPaints = 0;
    ui::TForm main{"FormMain", ui::TFormStyle::MdiForm};
    testing::FakeEditorHost host;
    TFormPar window{main, host};
    qtp::QtBinding binding;
    qttest::WindowDriver driver{binding};
};

TEST_F(ParameterWindowQtTest, AClickWritesNothingAndEnterWritesTheTypedValueOnce) {
    for (int column : {4, 5, 6, 7}) {
        SCOPED_TRACE("set column " + std::to_string(column));
        ClickCell(column, 1);
        EXPECT_TRUE(host.writes.empty()) << "the click alone wrote " << host.writes[0].value;
        EXPECT_TRUE(EditorShown());
        EXPECT_TRUE(driver.HasFocus(window.PAR_ED1));
        EXPECT_EQ(window.PAR_ED1.Text(), "2,6");
        ClickElsewhere();
        EXPECT_FALSE(EditorShown());
        ASSERT_TRUE(host.writes.empty()) << "leaving it unchanged wrote " << host.writes[0].value;
        EXPECT_EQ(host.data.connected.table.Cell(column + 4, 1), "26");
        EXPECT_EQ(host.data.connected.table.Cell(column, 1), "2,6");
    }

    ClickCell(5, 1);
    ASSERT_TRUE(EditorShown());
    driver.Retype(window.PAR_ED1, "12,3");
    driver.Key(window.PAR_ED1, Qt::Key_Return);
    Settle();
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].reference, 40101 + 250);
    EXPECT_EQ(host.writes[0].value, "123");
    EXPECT_EQ(host.data.connected.table.Cell(5, 1), "12,3");
    EXPECT_FALSE(EditorShown());
    ClickElsewhere();
    EXPECT_EQ(host.writes.size(), 1u);
    EXPECT_TRUE(reported.empty());
}

// Typed values of a gain-100 parameter reach the drive as exactly their step; a digit beyond
// the two decimals is cut, and a negative register is sent in two's complement.
TEST_F(ParameterWindowQtTest, TypedStepsOfAGainOf100ReachTheDriveExactly) {
    const struct {
        const char* typed;
        const char* shown;
        const char* value;
    } cases[] = {{"0,53", "0,53", "53"},        {"1,05", "1,05", "105"},
                 {"-80,02", "-80,02", "57534"}, {"0,537", "0,53", "53"},
                 {"-0,537", "-0,53", "65483"},  {"327,67", "327,67", "32767"}};
    std::size_t writes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClickCell(4, 2);
        ASSERT_TRUE(EditorShown());
        driver.Retype(window.PAR_ED1, c.typed);
        driver.Key(window.PAR_ED1, Qt::Key_Return);
        Settle();
        ASSERT_EQ(host.writes.size(), ++writes);
        EXPECT_EQ(host.writes.back().reference, 40102);
        EXPECT_EQ(host.writes.back().value, c.value);
        EXPECT_EQ(host.data.connected.table.Cell(8, 2), c.value);
        EXPECT_EQ(window.PAR_SG2.Cell(4, 2), c.shown);
    }
    EXPECT_TRUE(reported.empty());
}

// The list editor by keyboard alone: Enter opens it named by its parameter and set, with the
// focus in it; the arrows move the choice and write nothing; Enter writes it once and gives the
// focus back to the cell, which a screen reader then reads with its new text; F2 opens it
// again, and Escape closes it having written nothing. No move of the table writes.
TEST_F(ParameterWindowQtTest, TheListOpensByKeyAndOnlyEnterWrites) {
    KeysToTheListRow();
    EXPECT_TRUE(host.writes.empty()) << "a move wrote " << host.writes[0].value;
    EXPECT_FALSE(window.PAR_CB1.Visible());

    Press(Qt::Key_Return);
    ASSERT_TRUE(window.PAR_CB1.Visible() && driver.Shown(window.PAR_CB1));
    EXPECT_TRUE(driver.HasFocus(window.PAR_CB1));
    EXPECT_EQ(qttest::Spoken(binding, window.PAR_CB1),
              "1.04 Control source, set A combo box Remote");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(window.PAR_CB1.Text(), "Com");
    EXPECT_TRUE(host.writes.empty()) << "an arrow in the list wrote " << host.writes[0].value;
    ASSERT_TRUE(window.PAR_CB1.Visible());

    Press(Qt::Key_Return);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].reference, 40104);
    EXPECT_EQ(host.writes[0].value, "2");
    EXPECT_FALSE(window.PAR_CB1.Visible());
    EXPECT_TRUE(driver.HasFocus(window.PAR_SG2)) << "the focus left the table";
    EXPECT_EQ(window.PAR_SG2.Cell(4, 4), "Com");
    EXPECT_NE(qttest::SpokenWithTheFocus().find("Com"), std::string::npos)
        << qttest::SpokenWithTheFocus();

    Press(Qt::Key_F2);
    ASSERT_TRUE(window.PAR_CB1.Visible());
    EXPECT_TRUE(driver.HasFocus(window.PAR_CB1));
    Press(Qt::Key_Up);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(window.PAR_CB1.Visible());
    EXPECT_TRUE(driver.HasFocus(window.PAR_SG2));
    EXPECT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(window.PAR_SG2.Cell(4, 4), "Com");
    EXPECT_TRUE(reported.empty());
}

// The number field and the part fields by keyboard: F2 or Enter opens them with the focus, each
// described by its range; Escape closes them unchanged and Enter commits, the focus back on the
// cell either way.
TEST_F(ParameterWindowQtTest, TheNumberFieldOpensByKeyAndEscapeWritesNothing) {
    driver.Focus(window.PAR_SG2);
    Settle();
    for (int key :
         {Qt::Key_Down, Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        Press(key);
    ASSERT_EQ(window.PAR_SG2.Row(), 2);
    ASSERT_EQ(window.PAR_SG2.Col(), 4);
    for (int open : {Qt::Key_F2, Qt::Key_Return}) {
        SCOPED_TRACE(open == Qt::Key_F2 ? "F2" : "Enter");
        Press(open);
        ASSERT_TRUE(EditorShown());
        EXPECT_TRUE(driver.HasFocus(window.PAR_ED1));
        EXPECT_EQ(qttest::DescribedWithTheFocus(), "-327,68 to 327,67");
        driver.Retype(window.PAR_ED1, "5");
        Press(Qt::Key_Escape);
        EXPECT_FALSE(EditorShown());
        EXPECT_TRUE(driver.HasFocus(window.PAR_SG2));
        EXPECT_TRUE(host.writes.empty()) << "Escape wrote " << host.writes[0].value;
        EXPECT_EQ(window.PAR_SG2.Cell(4, 2), "0,00");
    }
    Press(Qt::Key_Return);
    driver.Retype(window.PAR_ED1, "5");
    Press(Qt::Key_Return);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].value, "500");
    EXPECT_TRUE(driver.HasFocus(window.PAR_SG2));
    EXPECT_EQ(window.PAR_SG2.Cell(4, 2), "5,00");

    // The part fields of a time likewise: F2 opens them with the focus in the first; Escape,
    // and Enter on what they opened with, close them writing nothing.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_EQ(window.PAR_SG2.Row(), 5);
    for (int close : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(close == Qt::Key_Escape ? "Escape" : "Enter");
        Press(Qt::Key_F2);
        ASSERT_TRUE(window.PAR_EDTh.Visible());
        EXPECT_TRUE(driver.HasFocus(window.PAR_EDTh));
        EXPECT_EQ(window.PAR_EDTm.Text(), "23");
        EXPECT_EQ(qttest::DescribedWithTheFocus(), "0 to 65535");
        Press(close);
        EXPECT_FALSE(window.PAR_EDTh.Visible());
        EXPECT_TRUE(driver.HasFocus(window.PAR_SG2));
        EXPECT_EQ(host.writes.size(), 1u);
    }
}

// The wheel moves the selection by one row, onto a row not shown too; that row is not edited: a
// press on the heading row, which opens the editor of the selected row, opens none, as Enter and
// F2 there open none.
TEST_F(ParameterWindowQtTest, ARowNotShownIsNotEditedWhereverTheSelectionCameFrom) {
    ClickCell(4, 2);
    ASSERT_TRUE(EditorShown());
    Press(Qt::Key_Escape);
    driver.Wheel(window.PAR_SG2, 1);
    Settle();
    ASSERT_EQ(window.PAR_SG2.Row(), 3);
    driver.Click(window.PAR_SG2, window.PAR_SG2.CellRect(4, 0).Left + 5, 5);
    Settle();
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(window.PAR_CB1.Visible());
    EXPECT_EQ(window.PAR_SG2.Row(), 3);
    for (int key : {Qt::Key_F2, Qt::Key_Return}) {
        driver.Key(window.PAR_SG2, key);
        Settle();
        EXPECT_FALSE(EditorShown());
    }
    EXPECT_TRUE(host.writes.empty());
}

}  // namespace
}  // namespace pultrix
