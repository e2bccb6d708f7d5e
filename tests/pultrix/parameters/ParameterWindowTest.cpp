// The parameter window's editors played as the user plays them, on the control models: a press
// opens the editor the parameter needs over its cell; Enter commits once although the focus
// loss that follows runs the exit handler; a new selection or a wheel step closes the editors;
// the on-line write goes out only with "On Line Editing" ticked on the connected unit's table.

#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/parameters/UnitPar.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/FakeEditorHost.h"

namespace pultrix {
namespace {

const auto Line = testing::DescriptionLine;

using testing::FakeEditorHost;

class ParameterWindowTest : public ::testing::Test {
  protected:
    // Rows: 1 number, 2 list, 3 time, 4 four-part value, 5 read-only (a test may add more).
    ParameterWindowTest() {
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        AddRow({{1, "40101"}, {3, "0"}, {6, "0"}, {7, "500"}, {12, "10"}, {21, "1"}}, "1,0",
               "*English;Current");
        AddRow({{1, "40102"}, {3, "3"}, {6, "0"}}, "Keyboard",
               "*English;Source;Remote;Keyboard;Com");
        AddRow({{1, "40103"}, {3, "0"}, {8, "0:00:00"}, {20, "T"}, {25, "3"}}, "1:02:03",
               "*English;Time");
        AddRow({{1, "40104"}, {3, "0"}, {8, "0.0.0.0"}, {24, "."}, {25, "4"}}, "192.168.0.1",
               "*English;Address");
        AddRow({{1, "40105"}, {3, "0"}, {4, "0"}}, "7", "*English;Counter");
        window.ShowTable(ParameterSource::Connected, Table());
        window.PAR_RB_Conn.SetEnabled(true);
        window.PAR_RB_Conn.SetChecked(true);
        ShowSourceGrid(window);
        window.CBOLE.SetChecked(true);
    }
    ~ParameterWindowTest() override {
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
    }
    void AddRow(std::map<int, std::string> fields, const std::string& value,
                const std::string& texts) {
        auto& lines = host.data.connected.descriptions.lines;
        if (lines.empty())
            lines.push_back("[PARAMETER SETS]");
        const int row = host.data.connected.descriptions.ParameterCount() + 1;
        fields[2] = "1.0" + std::to_string(row);
        if (!fields.count(4))
            fields[4] = "1";
        lines.push_back(Line(fields));
        lines.push_back(texts);
        ParameterTable& table = host.data.connected.table;
        table.SetRowCount(row + 1);
        table.SetCell(0, row, ParameterTable::MenuCellText(fields[2]));
        for (int set = 4; set < 8; ++set)
            table.SetCell(set, row, value);
    }
    ParameterTable& Table() { return host.data.connected.table; }
    // A press on cell (column, row) of the connected unit's table.
    void Press(int column, int row) {
        ui::TStringGrid& grid = window.PAR_SG2;
        const ui::TRect cell = grid.CellRect(column, row);
        grid.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    ui::TForm main{"FormMain", ui::TFormStyle::MdiForm};
    FakeEditorHost host;
    TFormPar window{main, host};
};

TEST_F(ParameterWindowTest, NumberEditorCommitsOnceOnEnterAndWritesOnLine) {
    Press(5, 1);
    ASSERT_TRUE(window.PAR_ED1.Visible());
    EXPECT_TRUE(window.PAR_ED1.Focused());
    EXPECT_EQ(window.PAR_ED1.Text(), "1,0");
    EXPECT_EQ(window.PAR_STMAX.Caption(), "500,0");
    EXPECT_EQ(window.PAR_ED1.Top(), CellEditorTop(window.PAR_SG2.CellRect(5, 1).Top + 1, 21));
    window.PAR_ED1.UserSetText("12.345x");
    EXPECT_EQ(window.PAR_ED1.Text(), "12,345");
    window.PAR_ED1.UserKeyDown(ui::keys::Return);
    EXPECT_FALSE(window.PAR_ED1.Visible());
    EXPECT_EQ(Table().Cell(5, 1), "12,3");
    EXPECT_EQ(Table().Cell(9, 1), "123");
    EXPECT_EQ(window.PAR_SG2.Cell(5, 1), "12,3");  // the grid shows the table
    ASSERT_EQ(host.writes.size(), 1u);             // the focus loss committed nothing
    EXPECT_EQ(host.writes[0].reference, 40351);
    EXPECT_EQ(host.writes[0].value, "123");
    EXPECT_EQ(host.writes[0].oldText, "1,0");
}

TEST_F(ParameterWindowTest, NewSelectionAndWheelCloseTheEditorsWithoutWriting) {
    window.CBOLE.SetChecked(false);
    Press(4, 1);
    ASSERT_TRUE(window.PAR_ED1.Visible());
    window.PAR_ED1.UserSetText("7");
    // Moving the selection by keyboard closes the field; its exit commits the typed value.
    window.PAR_SG2.UserKeyDown(ui::keys::Down);
    EXPECT_FALSE(window.PAR_ED1.Visible());
    EXPECT_EQ(Table().Cell(4, 1), "7,0");
    EXPECT_TRUE(host.writes.empty());  // "On Line Editing" is off

    Press(4, 3);
    ASSERT_TRUE(window.PAR_EDTh.Visible());
    window.PAR_SG2.UserMouseWheel(true);
    EXPECT_FALSE(window.PAR_EDTh.Visible());
    EXPECT_EQ(window.PAR_SG2.Row(), 4);
}

TEST_F(ParameterWindowTest, ListChoiceCommitsOnlyAListedEntry) {
    Press(6, 2);
    ASSERT_TRUE(window.PAR_CB1.Visible());
    EXPECT_EQ(window.PAR_CB1.Items(), (ui::TStrings{"Remote", "Keyboard", "Com"}));
    window.PAR_CB1.UserSetText("Nonsense");
    EXPECT_TRUE(window.PAR_CB1.Visible());
    EXPECT_EQ(Table().Cell(6, 2), "Keyboard");
    window.PAR_CB1.UserSelect(2);
    EXPECT_FALSE(window.PAR_CB1.Visible());
    EXPECT_EQ(Table().Cell(6, 2), "Com");
    EXPECT_EQ(Table().Cell(10, 2), "2");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].reference, 40102 + 500);
}

// A list whose count runs beyond its texts offers only the entries with a text a register reads
// as: no blank entry, none to be refused when chosen; each item writes the register of the entry
// it shows.
TEST_F(ParameterWindowTest, AListOffersOnlyEntriesThatCanBeChosen) {
    AddRow({{1, "40106"}, {3, "7"}, {6, "0"}}, "Remote", "*English;Source;Remote;;Com;Bus");
    window.ShowTable(ParameterSource::Connected, Table());
    Press(4, 6);
    ASSERT_TRUE(window.PAR_CB1.Visible());
    EXPECT_EQ(window.PAR_CB1.Items(), (ui::TStrings{"Remote", "Com", "Bus"}));
    window.PAR_CB1.UserSelect(2);
    EXPECT_FALSE(window.PAR_CB1.Visible());
    EXPECT_EQ(Table().Cell(4, 6), "Bus");
    EXPECT_EQ(Table().Cell(8, 6), "3");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].value, "3");
    EXPECT_TRUE(dialogs.Shown().empty());
}

// A refused value of parts is said once: leaving its fields unchanged after the refusal, by Enter
// again or a press on another cell, commits nothing again and says nothing more.
TEST_F(ParameterWindowTest, ARefusedValueOfPartsIsSaidOnce) {
    Press(4, 4);
    ASSERT_TRUE(window.PAR_EDTs.Visible());
    window.PAR_EDTs.UserFocus();
    window.PAR_EDTs.UserSetText("300000");
    window.PAR_EDTs.UserKeyDown(ui::keys::Return);
    EXPECT_TRUE(window.PAR_EDTs.Visible());
    window.PAR_EDTs.UserKeyDown(ui::keys::Return);
    EXPECT_TRUE(window.PAR_EDTs.Visible());
    Press(5, 1);
    EXPECT_FALSE(window.PAR_EDTs.Visible());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(Table().Cell(4, 4), "192.168.0.1");
    EXPECT_TRUE(host.writes.empty());
    // Opened again, the same texts are committed and refused again.
    Press(4, 4);
    window.PAR_EDTs.UserFocus();
    window.PAR_EDTs.UserSetText("300000");
    window.PAR_EDTs.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

TEST_F(ParameterWindowTest, PartFieldsCommitOnceAndRefuseNonNumbers) {
    Press(4, 3);
    ASSERT_TRUE(window.PAR_EDTh.Visible());
    EXPECT_EQ(window.PAR_EDTm.Text(), "02");
    window.PAR_EDTh.UserFocus();
    window.PAR_EDTh.UserSetText("4");
    window.PAR_EDTh.UserKeyDown(ui::keys::Return);
    EXPECT_FALSE(window.PAR_EDTh.Visible());
    EXPECT_EQ(Table().Cell(4, 3), "4:02:03");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].registers, 3);
    EXPECT_TRUE(window.TimeCommitPending);  // until the read-back starts

    window.TimeCommitPending = false;
    Press(4, 4);
    ASSERT_TRUE(window.PAR_EDTt.Visible());
    EXPECT_EQ(window.PAR_EDTt.Text(), "1");
    window.PAR_EDTs.UserSetText("300000");
    window.PAR_EDTs.UserKeyDown(ui::keys::Return);
    EXPECT_TRUE(window.PAR_EDTs.Visible());  // kept open with a message
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(Table().Cell(4, 4), "192.168.0.1");
    window.PAR_EDTs.UserSetText("5");
    window.PAR_EDTs.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Table().Cell(4, 4), "192.168.5.1");
    ASSERT_EQ(host.writes.size(), 2u);
    EXPECT_EQ(host.writes[1].registers, 4);
}

// A value of three registers that shows a build text holds no parts to edit: its format value
// is that text, which stands for no registers. Neither a press nor Enter opens part fields on it
// (they opened on pieces of the text, which the commit then refused).
TEST_F(ParameterWindowTest, ABuildTextOpensNoPartFields) {
    AddRow({{1, "30802"}, {3, "0"}, {19, "Build_Info"}, {25, "3"}}, "V1.07",
           "*English;Module 1 build");
    for (int set = 8; set < 12; ++set)
        Table().SetCell(set, 6, "V1.07");
    window.ShowTable(ParameterSource::Connected, Table());
    Press(4, 6);
    window.PAR_SG2.UserKeyDown(ui::keys::Return);
    window.PAR_SG2.UserKeyDown(ui::keys::F2);
    for (const ui::TEdit* part :
         {&window.PAR_EDTh, &window.PAR_EDTm, &window.PAR_EDTs, &window.PAR_EDTt})
        EXPECT_FALSE(part->Visible());
    EXPECT_TRUE(window.PAR_SG2.Focused());
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(Table().Cell(4, 6), "V1.07");
    EXPECT_TRUE(host.writes.empty());
}

// A group's heading row is read with the state its rows show, after its cells; Enter on it
// toggles the group, and the state it is read with is the new one.
TEST_F(ParameterWindowTest, EnterOnAGroupHeadingTogglesTheStateItIsReadWith) {
    AddRow({{3, "M"}, {18, "1"}}, "", "*English;Motor data");
    AddRow({{3, "0"}, {18, "2"}}, "1", "*English;Member");
    auto& lines = host.data.connected.descriptions.lines;
    lines[lines.size() - 4] = Line({{1, "40100"}, {2, "+6"}, {3, "M"}, {4, "1"}, {18, "1"}});
    Table().SetCell(0, 6, "+6");
    Table().SetRowShown(7, false);
    window.ShowTable(ParameterSource::Connected, Table());
    ui::TStringGrid& grid = window.PAR_SG2;
    EXPECT_EQ(grid.SpokenDescription(4, 1), "");  // a parameter's row has no state
    Press(1, 6);                                  // a press on the name toggles the group
    EXPECT_EQ(Table().Cell(0, 6), "-6");
    for (const char* state : {"collapsed", "expanded", "collapsed"}) {
        SCOPED_TRACE(state);
        grid.UserKeyDown(ui::keys::Return);
        for (int col : {0, 1, 4})
            EXPECT_EQ(grid.SpokenDescription(col, 6), state);
        EXPECT_EQ(Table().RowShown(7), std::string(state) == "expanded");
    }
    // A heading whose rows the table shows from the start, at its own level, is read as shown
    // whatever its mark says; a toggle that shows or hides none of them changes nothing read.
    Table().SetRowShown(7, true);
    lines[lines.size() - 2] = Line({{2, "1.07"}, {3, "0"}, {4, "1"}, {18, "1"}});
    window.ShowTable(ParameterSource::Connected, Table());
    for (const char* mark : {"+6", "-6", "+6"}) {
        SCOPED_TRACE(mark);
        EXPECT_EQ(Table().Cell(0, 6), mark);
        EXPECT_EQ(grid.SpokenDescription(4, 6), "expanded");
        grid.UserKeyDown(ui::keys::Return);
        EXPECT_TRUE(Table().RowShown(7));
    }
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(ParameterWindowTest, ReadOnlyValueAndRunningTransferChangeNothing) {
    Press(4, 5);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, "Readonly value");
    EXPECT_EQ(dialogs.Shown()[0].caption, "Information");
    EXPECT_FALSE(window.PAR_ED1.Visible());

    host.transferRunning = true;
    Press(4, 1);
    window.PAR_ED1.UserSetText("9");
    window.PAR_ED1.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Table().Cell(4, 1), "1,0");
    EXPECT_TRUE(host.writes.empty());
}

}  // namespace
}  // namespace pultrix
