// The oscilloscope's channel table by keyboard through the Qt binding offscreen, as a screen
// reader's user meets it: the table takes the focus on a shown cell, a move passes over the
// hidden high-word row, and every move onto a channel's name switches its curve by the same rule
// (a drawn one off, an undrawn one through the colour dialog), which the reader hears with the
// name. A move onto a unit opens no editor: Enter or F2 opens the prefix editor on the prefix the
// row holds, whose keys only move its choice until Enter takes it or Escape leaves it.

#include "OscRecordingFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using pultrix::kRecColor;
using pultrix::kRecDescription;
using pultrix::kRecDraw;

class OscChannelKeysQtTest : public osctest::OscRecordingFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        OscRecordingFixture::SetUp();
        Start();
        // Row 1 drawn, row 2 a hidden high word, rows 3 and 4 not drawn.
        auto& table = Table(1);
        table.SetRowCount(5);
        const char* names[] = {"", "Output current", "High word", "Output frequency", "Speed"};
        for (int row = 1; row <= 4; ++row) {
            table.SetCell(kRecDescription, row, names[row]);
            table.SetCell(pultrix::kRecDigital, row, "N");
            table.SetCell(pultrix::kRecMin, row, "0");
            table.SetCell(pultrix::kRecMax, row, "100");
        }
        table.SetCell(kRecDraw, 1, "ON");
        table.SetCell(kRecColor, 1, "255");
        table.SetCell(pultrix::kRecDouble, 2, "H");
        table.SetRowShown(2, false);
        Osc().ShowChannelTables();
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(program->FormMain);
        program->FormMain.Show();
        Osc().SetWindowState(ui::TWindowState::Normal);
        Osc().Show();
        qtp::ProcessPendingEvents();
        driver = std::make_unique<qttest::WindowDriver>(*binding);
        driver->Activate(Osc());
    }
    void TearDown() override {
        driver.reset();
        binding.reset();
        OscRecordingFixture::TearDown();
    }
    void Press(int qtKey) {
        driver->KeyToFocus(qtKey);
        qtp::ProcessPendingEvents();
    }
    ui::TStringGrid& Grid() { return Osc().StringGrid1; }

    std::unique_ptr<qtp::QtBinding> binding;
    std::unique_ptr<qttest::WindowDriver> driver;
};

TEST_F(OscChannelKeysQtTest, EveryMoveOntoANameSwitchesItsCurveAndIsHeard) {
    driver->Focus(Grid());
    qtp::ProcessPendingEvents();
    ASSERT_TRUE(driver->HasFocus(Grid()));
    // The focus lands on a shown cell, heard with its curve's state; focusing switches nothing.
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_NE(qttest::SpokenWithTheFocus().find("Output current, drawn"), std::string::npos)
        << qttest::SpokenWithTheFocus();
    EXPECT_EQ(Table(1).Cell(kRecDraw, 1), "ON");

    const struct {
        int key;
        int row;
        bool drawn;
        const char* heard;
    } moves[] = {{Qt::Key_Down, 3, true, "Output frequency, drawn"},
                 {Qt::Key_Up, 1, false, "Output current, not drawn"},
                 {Qt::Key_Down, 3, false, "Output frequency, not drawn"},
                 {Qt::Key_Down, 4, true, "Speed, drawn"}};
    int dialogsAnswered = 0;
    for (const auto& move : moves) {
        SCOPED_TRACE(move.heard);
        if (move.drawn) {
            dialogs.AnswerColorDialog(gfx::clRed);
            ++dialogsAnswered;
        }
        Press(move.key);
        EXPECT_EQ(Grid().Row(), move.row) << "the move stopped on the hidden row";
        EXPECT_EQ(Table(1).Cell(kRecDraw, move.row), move.drawn ? "ON" : "");
        EXPECT_EQ(dialogs.Unanswered(), 0);
        EXPECT_NE(qttest::SpokenWithTheFocus().find(move.heard), std::string::npos)
            << qttest::SpokenWithTheFocus();
    }
    EXPECT_EQ(Table(1).Cell(kRecDraw, 2), "") << "the hidden row was switched";
    EXPECT_TRUE(reported.empty());
}

TEST_F(OscChannelKeysQtTest, TheUnitPrefixChangesOnlyByAChoiceTheKeysConfirm) {
    auto& table = Table(1);
    for (int row : {1, 3, 4})
        table.SetCell(pultrix::kRecUnit, row, "A");
    table.SetCell(pultrix::kRecUnitPrefix, 3, "k");
    Osc().ShowChannelTables();
    pultrix::TFormOsc& osc = Osc();
    driver->Focus(Grid());
    qtp::ProcessPendingEvents();
    // From the channel's value to its prefix and unit: the moves open nothing.
    Press(Qt::Key_Right);
    for (int column : {pultrix::kRecUnitPrefix, pultrix::kRecUnit}) {
        Press(Qt::Key_Right);
        EXPECT_EQ(Grid().Col(), column);
        EXPECT_FALSE(driver->Shown(osc.ComboBox1));
        EXPECT_TRUE(driver->HasFocus(Grid()));
    }
    const struct {
        int row;
        int opener;
        std::vector<int> keys;
        const char* shown;  // the entry the editor stands on after the keys
        const char* prefix;
    } plays[] = {
        // A row without a prefix opens on the no-prefix entry; a typed digit names no entry.
        {1, Qt::Key_Return, {Qt::Key_5}, "    x1", ""},
        {1, Qt::Key_F2, {Qt::Key_Down, Qt::Key_Escape}, "k    x10+3", ""},
        {1, Qt::Key_Return, {Qt::Key_Down, Qt::Key_Return}, "k    x10+3", "k"},
        // A row's own prefix is where the editor opens; a typed letter moves to its entry.
        {3, Qt::Key_F2, {Qt::Key_M, Qt::Key_Escape}, "m   x10-3", "k"},
        {3,
         Qt::Key_Return,
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
         "\xb5   x10-6",
         "\xb5"},
    };
    for (const auto& play : plays) {
        SCOPED_TRACE(std::to_string(play.row) + " " + play.shown);
        while (Grid().Row() != play.row)
            Press(Grid().Row() < play.row ? Qt::Key_Down : Qt::Key_Up);
        const std::string before = table.Cell(pultrix::kRecUnitPrefix, play.row);
        Press(play.opener);
        ASSERT_TRUE(driver->Shown(osc.ComboBox1));
        EXPECT_TRUE(driver->HasFocus(osc.ComboBox1));
        EXPECT_EQ(osc.ComboBox1.ItemIndex(), before == "k" ? 3 : 2);
        for (int key : play.keys) {
            if (key == Qt::Key_Return || key == Qt::Key_Escape)
                EXPECT_EQ(osc.ComboBox1.Text(), play.shown);
            else
                EXPECT_EQ(table.Cell(pultrix::kRecUnitPrefix, play.row), before);
            Press(key);
        }
        EXPECT_EQ(osc.ComboBox1.Text(), play.shown);
        if (play.keys.back() == Qt::Key_5)
            Press(Qt::Key_Escape);
        EXPECT_EQ(table.Cell(pultrix::kRecUnitPrefix, play.row), play.prefix);
        EXPECT_FALSE(driver->Shown(osc.ComboBox1));
        EXPECT_TRUE(driver->HasFocus(Grid()));
        EXPECT_EQ(Grid().Col(), pultrix::kRecUnit);
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
