// The PEBB viewer: the draw toggle and the strips beside the module grids, and the cell editor
// of the register limits.

#include "../shell/ChannelSetupFixture.h"
#include "pultrix/recorder/RangeEdit.h"

namespace {

using pultrix::kRecMax;
using pultrix::kRecMin;

class PebbViewerTest : public shelltest::ChannelSetupFixture {
  protected:
    pultrix::TFormPEB& Viewer() { return program->FormPEB; }
    pultrix::ChannelRows& Rows(int module) {
        return program->Records.pebb.modules[static_cast<std::size_t>(module - 1)].rows;
    }
    // Register rows 1 and 2 of every module: limits 0 to 100; row 2 has no max.
    void FillModules() {
        for (int module = 1; module <= 15; ++module) {
            auto& rows = Rows(module);
            rows.SetRowCount(3);
            rows.SetCell(kRecMin, 1, "0");
            rows.SetCell(kRecMax, 1, "100");
            rows.SetCell(kRecMin, 2, "0");
        }
        Viewer().ShowModuleRows();
    }
    gfx::TColor StripPixel(int module, int row) {
        // The circle beside row r spans y 21r - 18 to 21r - 4; its centre is at x 7.
        return Viewer().Module(module).strip.Picture().Pixel(7, 21 * row - 11);
    }
};

TEST_F(PebbViewerTest, HeadingsAndColumnsAtConstruction) {
    Start();
    ui::TStringGrid& grid = Viewer().Module(9).grid;
    EXPECT_EQ(grid.Cells[15][0], "VdxInt");
    EXPECT_EQ(grid.Cells[9][0], "high word");
    for (int c : {2, 4, 11, 12})
        EXPECT_EQ(grid.ColWidth(c), 64) << c;
    for (int c : {0, 1, 3, 5, 13, 15, 16})
        EXPECT_EQ(grid.ColWidth(c), 0) << c;
    EXPECT_FALSE(Viewer().Module(1).group.Visible());
}

TEST_F(PebbViewerTest, ValueClickTogglesTheRowAndRepaintsEveryStrip) {
    Start();
    FillModules();
    pultrix::TFormPEB& viewer = Viewer();
    const gfx::TColor background = gfx::RgbOf(viewer.Color());
    dialogs.AnswerColorDialog(gfx::clBlue);
    viewer.SGPEBBSelectCell(4, 2, 1);
    EXPECT_EQ(Rows(4).Cell(pultrix::kRecColor, 1), "16711680");
    EXPECT_EQ(Rows(4).Cell(pultrix::kRecDraw, 1), "ON");
    EXPECT_EQ(StripPixel(4, 1), gfx::clBlue);
    EXPECT_EQ(StripPixel(3, 1), background);

    // Black marks the row but draws no circle; a row without max cannot be marked.
    dialogs.AnswerColorDialog(gfx::clBlack);
    viewer.SGPEBBSelectCell(5, 2, 1);
    EXPECT_EQ(Rows(5).Cell(pultrix::kRecDraw, 1), "ON");
    EXPECT_EQ(StripPixel(5, 1), background);
    viewer.SGPEBBSelectCell(5, 2, 2);
    EXPECT_EQ(Rows(5).Cell(pultrix::kRecDraw, 2), "");

    viewer.SGPEBBSelectCell(4, 2, 1);
    EXPECT_EQ(Rows(4).Cell(pultrix::kRecDraw, 1), "");
    EXPECT_EQ(StripPixel(4, 1), background);
    EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(PebbViewerTest, CellEditorLiesOverTheRowAndCorrectsLimits) {
    Start();
    FillModules();
    pultrix::TFormPEB& viewer = Viewer();
    struct Case {
        int module;
        int row;
        int left;
        int top;
    };
    for (const Case& c : {Case{9, 3, 121, 562}, Case{4, 3, 433, 129}}) {
        Rows(c.module).SetRowCount(4);
        Rows(c.module).SetCell(kRecMax, 3, "100");
        viewer.SGPEBBSelectCell(c.module, kRecMax, c.row);
        EXPECT_EQ(viewer.Edit1.Left(), c.left);
        EXPECT_EQ(viewer.Edit1.Top(), c.top);
        viewer.Edit1Exit();
    }

    viewer.SGPEBBSelectCell(2, kRecMax, 1);
    ASSERT_TRUE(viewer.Edit1.Visible());
    viewer.Edit1.UserSetText("-");
    viewer.Edit1.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Rows(2).Cell(kRecMax, 1), "100");
    EXPECT_FALSE(viewer.Edit1.Visible());

    viewer.SGPEBBSelectCell(2, kRecMin, 1);
    viewer.Edit1.UserSetText("P");
    viewer.Edit1.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Rows(2).Cell(kRecMin, 1), "P");

    // Leaving the editor discards what was typed.
    viewer.SGPEBBSelectCell(2, kRecMax, 1);
    viewer.Edit1.UserSetText("7");
    viewer.Edit1Exit();
    EXPECT_EQ(Rows(2).Cell(kRecMax, 1), "100");
}

}  // namespace
