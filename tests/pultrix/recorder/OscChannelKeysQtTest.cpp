// The oscilloscope's channel table by keyboard through the Qt binding offscreen, as a screen
// reader's user meets it: the table takes the focus on a shown cell, a move passes over the
// hidden high-word row, and every move onto a channel's name switches its curve by the same rule
// (a drawn one off, an undrawn one through the colour dialog), which the reader hears with the
// name.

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

}  // namespace
