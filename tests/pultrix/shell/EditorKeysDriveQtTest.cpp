// The cell editors of the parameter and oscilloscope windows played by keyboard alone through
// their real widgets (Qt binding, offscreen), with "On Line Editing" ticked, against the demo's
// simulated drive on a pseudo-terminal: after each key sequence, what the drive's write log holds
// (nothing before a confirmation, one write after it) and where the focus is. Typing in a list
// only moves its choice, the list opens on the value shown, moving between the parts of a time
// writes nothing, Tab leaves an editor for the next cell, Escape after a value was typed writes
// nothing, every field opens with its text selected, a value never written opens no editor, and the
// oscilloscope's limit editor is named by its cell and gives the focus back.

#include <string>
#include <vector>

#include "DemoRunFixture.h"
#include "ParameterEditorsQt.h"
#include "tests/platform/qt/ScreenReader.h"

namespace {

class EditorKeysDriveQt : public shelltest::ParameterEditorsQt<shelltest::DemoRunFixture> {
  protected:
    void SetUp() override {
        DemoRunFixture::SetUp();
        LogWrites();
        ASSERT_TRUE(StartAndActivate());
        ShowParameterWindow();
    }
};

// A typed letter, in either case and typed through the window as the window system delivers it,
// moves the list's choice to the first entry it begins, as the arrows do; only Enter writes it.
// A letter typed after the whole entry shown starts a new search. Escape after a letter was typed
// writes nothing.
TEST_F(EditorKeysDriveQt, ALetterTypedInTheListMovesTheChoiceAndEnterWritesIt) {
    struct Case {
        int column;
        bool selectAll;
        std::string typed, chosen;
    };
    for (const Case& c : {Case{4, true, "k", "Keyboard"}, Case{5, false, "K", "Keyboard"},
                          Case{6, true, "co", "Com"}, Case{4, true, "R", "Remote"}}) {
        SCOPED_TRACE(c.typed + " in set " + std::to_string(c.column - 3));
        FocusCell("1.02", c.column);
        const std::string before = Shown("1.02", c.column);
        ASSERT_NE(before, c.chosen);
        Press(Qt::Key_F2);
        ASSERT_TRUE(user->HasFocus(Par().PAR_CB1));
        if (c.selectAll)
            Press(Qt::Key_A, true);
        Type(c.typed);
        EXPECT_EQ(user->FieldText(Par().PAR_CB1), c.chosen);
        EXPECT_EQ(Par().PAR_CB1.Text(), c.chosen);
        EXPECT_EQ(Par().PAR_CB1.ItemIndex(), Par().PAR_CB1.IndexOf(c.chosen));
        EXPECT_NE(qttest::SpokenWithTheFocus().find(c.chosen), std::string::npos)
            << qttest::SpokenWithTheFocus();
        EXPECT_TRUE(Writes().empty()) << "a typed letter wrote";
        EXPECT_TRUE(user->HasFocus(Par().PAR_CB1));
        Press(Qt::Key_Return);
        EXPECT_EQ(Writes(), std::vector<std::string>{
                                "unit 1 holding " + std::to_string(101 + 250 * (c.column - 4)) +
                                " " + std::to_string(Par().PAR_CB1.IndexOf(c.chosen))});
        ExpectFocusOnCell("1.02", c.column);
        EXPECT_EQ(Shown("1.02", c.column), c.chosen);
        EXPECT_NE(qttest::SpokenWithTheFocus().find(c.chosen), std::string::npos)
            << qttest::SpokenWithTheFocus();
    }

    FocusCell("1.02", 7);
    const std::string setD = Shown("1.02", 7);
    Press(Qt::Key_F2);
    Press(Qt::Key_A, true);
    Type("r");
    EXPECT_EQ(Par().PAR_CB1.Text(), "Remote");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Writes().empty()) << "Escape after a typed letter wrote";
    ExpectFocusOnCell("1.02", 7);
    EXPECT_EQ(Shown("1.02", 7), setD);
    EXPECT_TRUE(reported.empty());
}

// Alt+Down opens the list on the value the cell shows; Enter on it changes nothing.
TEST_F(EditorKeysDriveQt, TheListOpensOnTheValueShownAndEnterThereWritesNothing) {
    FocusCell("1.02", 5);
    const std::string setB = Shown("1.02", 5);
    ASSERT_NE(setB, "Remote") << "the first entry would not tell where the list opens";
    Press(Qt::Key_F2);
    user->AltKeyToFocus(Qt::Key_Down);
    Settle();
    EXPECT_EQ(user->OpenListEntry(Par().PAR_CB1), setB);
    Press(Qt::Key_Return);
    EXPECT_EQ(user->OpenListEntry(Par().PAR_CB1), "");
    EXPECT_TRUE(Writes().empty()) << "Enter on the value shown wrote";
    EXPECT_TRUE(user->HasFocus(Par().PAR_CB1));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Writes().empty());
    ExpectFocusOnCell("1.02", 5);
    EXPECT_EQ(Shown("1.02", 5), setB);
}

// Tab between the parts of a time writes nothing; Tab out of the last part writes the value
// once and goes on to the next cell. Escape in a part after parts were typed writes nothing.
TEST_F(EditorKeysDriveQt, TabBetweenThePartsOfATimeWritesOnlyWhenItLeavesTheValue) {
    FocusCell("1.04", 4);
    Press(Qt::Key_F2);
    ASSERT_TRUE(user->HasFocus(Par().PAR_EDTh));
    const std::string seconds = Par().PAR_EDTs.Text();
    Press(Qt::Key_A, true);
    Type("1300");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(user->HasFocus(Par().PAR_EDTm));
    Type("10");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(user->HasFocus(Par().PAR_EDTs));
    EXPECT_TRUE(Writes().empty()) << "a move between the parts wrote";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Writes(), (std::vector<std::string>{
                            "unit 1 holding 109 1300", "unit 1 holding 110 10",
                            "unit 1 holding 111 " + std::to_string(std::stoi(seconds))}));
    ExpectFocusOnCell("1.04", 5);
    EXPECT_EQ(Shown("1.04", 4), "1300:10:" + seconds);
    EXPECT_FALSE(Par().PAR_EDTh.Visible());

    // Shift+Tab moves back between the parts; Escape leaves every typed part unwritten.
    FocusCell("1.04", 6);
    const std::string setC = Shown("1.04", 6);
    Press(Qt::Key_F2);
    Press(Qt::Key_A, true);
    Type("2");
    Press(Qt::Key_Tab);
    Type("5");
    user->KeyToFocus(Qt::Key_Backtab);
    Settle();
    EXPECT_TRUE(user->HasFocus(Par().PAR_EDTh));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Writes().empty()) << "Escape after typed parts wrote";
    ExpectFocusOnCell("1.04", 6);
    EXPECT_EQ(Shown("1.04", 6), setC);
    EXPECT_TRUE(reported.empty());
}

// Tab out of the number field writes the value once; the focus goes on to the next cell, not out
// of the table. Escape after a number was typed writes nothing; a number out of range is refused
// and said.
TEST_F(EditorKeysDriveQt, TabOutOfTheNumberWritesItOnceAndGoesToTheNextCell) {
    FocusCell("1.01", 4);
    Press(Qt::Key_F2);
    ASSERT_TRUE(user->HasFocus(Par().PAR_ED1));
    // Heard with its name and its range.
    EXPECT_EQ(qttest::SpokenWithTheFocus().rfind("1.01 Motor rated current, set A text", 0), 0u)
        << qttest::SpokenWithTheFocus();
    EXPECT_EQ(qttest::DescribedWithTheFocus(), "0,0 to 500,0");
    Press(Qt::Key_A, true);
    Type("12,5");
    EXPECT_TRUE(Writes().empty());
    Press(Qt::Key_Tab);
    EXPECT_EQ(Writes(), std::vector<std::string>{"unit 1 holding 100 125"});
    ExpectFocusOnCell("1.01", 5);
    EXPECT_EQ(Shown("1.01", 4), "12,5");
    EXPECT_FALSE(Par().PAR_ED1.Visible());

    Press(Qt::Key_F2);
    Press(Qt::Key_A, true);
    Type("7");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Writes().empty()) << "Escape after a typed number wrote";
    ExpectFocusOnCell("1.01", 5);

    const std::string setB = Shown("1.01", 5);
    Press(Qt::Key_F2);
    Press(Qt::Key_A, true);
    Type("600");
    Press(Qt::Key_Return);
    EXPECT_TRUE(Writes().empty()) << "a number out of range wrote";
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"\"600\" is no number from 0,0 to 500,0"});
    ExpectFocusOnCell("1.01", 5);
    EXPECT_EQ(Shown("1.01", 5), setB);
    EXPECT_TRUE(reported.empty());
}

// Every field of an editor opens with its text selected, by F2 or a click on the cell, and so does
// each part of a time that Tab comes to: what is typed replaces the value, not appended to it.
TEST_F(EditorKeysDriveQt, EveryFieldOpensWithItsTextSelected) {
    FocusCell("1.01", 4);
    Press(Qt::Key_F2);
    Type("7");
    EXPECT_EQ(user->FieldText(Par().PAR_ED1), "7");
    Press(Qt::Key_Escape);
    ClickCell("1.01", 5);
    ASSERT_TRUE(user->HasFocus(Par().PAR_ED1));
    Type("8");
    EXPECT_EQ(user->FieldText(Par().PAR_ED1), "8");
    Press(Qt::Key_Escape);

    FocusCell("1.04", 4);
    Press(Qt::Key_F2);
    for (ui::TEdit* part : {&Par().PAR_EDTh, &Par().PAR_EDTm, &Par().PAR_EDTs}) {
        ASSERT_TRUE(user->HasFocus(*part));
        ASSERT_FALSE(user->FieldText(*part).empty());
        Type("13");
        EXPECT_EQ(user->FieldText(*part), "13");
        if (part != &Par().PAR_EDTs)
            Press(Qt::Key_Tab);
    }
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(reported.empty());
}

// A value the drive is never written to, read-only ("1.05", write order 0) or without a write
// order ("2.01"), opens no editor by Enter, F2 or a click: "Readonly value" is said, the keyboard
// stays on the cell and nothing is written.
TEST_F(EditorKeysDriveQt, AValueNeverWrittenOpensNoEditor) {
    for (const std::string menu : {"1.05", "2.01"}) {
        for (const int key : {int{Qt::Key_Return}, int{Qt::Key_F2}, 0}) {
            SCOPED_TRACE(menu + (key == 0 ? " by a click" : " by a key"));
            dialogs.Clear();
            FocusCell(menu, 5);
            if (key == 0) {
                ClickCell(menu, 5);
            } else {
                Press(key);
            }
            EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"Readonly value"});
            for (const ui::TControl* editor : std::initializer_list<const ui::TControl*>{
                     &Par().PAR_ED1, &Par().PAR_CB1, &Par().PAR_EDTh})
                EXPECT_FALSE(editor->Visible());
            ExpectFocusOnCell(menu, 5);
        }
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(reported.empty());
}

// A Right move onto a channel's Min opens its editor, named by the cell; Escape closes it with
// the cell unchanged and Enter writes the typed limit, the focus back on the cell either way.
// Nothing reaches the drive.
TEST_F(EditorKeysDriveQt, TheLimitEditorIsNamedByItsCellAndGivesTheFocusBack) {
    pultrix::TFormOsc& osc = program->FormOsc;
    osc.SetWindowState(ui::TWindowState::Normal);
    osc.Show();
    user->Activate(osc);
    pultrix::RecordValueTable& table = osc.ChannelTable(1);
    int row = 1;
    while (row < table.RowCount() &&
           (table.RowHeight(row) == 0 || table.Cell(pultrix::kRecMin, row).empty()))
        ++row;
    ASSERT_LT(row, table.RowCount()) << "no channel with limits";
    const std::string channel = table.Cell(pultrix::kRecDescription, row);
    const std::string min = table.Cell(pultrix::kRecMin, row);
    // Into the table on the channel's unit, without the editor a selection there opens.
    ui::TStringGrid& grid = osc.StringGrid1;
    const auto toTheUnit = [&] {
        auto handler = std::exchange(grid.OnSelectCell, nullptr);
        grid.SetRow(row);
        grid.SetCol(pultrix::kRecUnit);
        grid.OnSelectCell = std::move(handler);
        user->Focus(grid);
        Settle();
    };

    for (const int close : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(close == Qt::Key_Escape ? "Escape" : "Enter");
        toTheUnit();
        ASSERT_TRUE(user->HasFocus(grid));
        Press(Qt::Key_Right);
        ASSERT_TRUE(user->HasFocus(osc.Edit1));
        EXPECT_EQ(qttest::Spoken(*binding, osc.Edit1).rfind(channel + ", Min text", 0), 0u)
            << qttest::Spoken(*binding, osc.Edit1);
        Press(Qt::Key_A, true);
        Type("7");
        Press(close);
        EXPECT_FALSE(osc.Edit1.Visible());
        EXPECT_TRUE(user->HasFocus(grid)) << "the focus left the table";
        EXPECT_EQ(grid.Row(), row);
        EXPECT_EQ(grid.Col(), pultrix::kRecMin);
        EXPECT_EQ(table.Cell(pultrix::kRecMin, row), close == Qt::Key_Escape ? min : "7");
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(reported.empty());
}

}  // namespace
