// The oscilloscope window in the program: its placement on resize, the unit tabs and the narrow
// and wide view, and what a selection in a channel table does.

#include <algorithm>

#include "../shell/ChannelSetupFixture.h"

namespace {

using pultrix::kRecDigital;
using pultrix::kRecDouble;
using pultrix::kRecMax;
using pultrix::kRecMin;
using pultrix::kRecUnit;

class OscWindowTest : public shelltest::ChannelSetupFixture {
  protected:
    pultrix::TFormOsc& Osc() { return program->FormOsc; }
    pultrix::RecordValueTable& Table(int unit) { return program->Records.Values(unit); }

    // Channel rows 1 to 3 of `unit`: analog rows with Min 0 and Max 100; row 2 the hidden high
    // word of row 1; row 3 a time row without limits.
    void FillTable(int unit) {
        auto& table = Table(unit);
        table.SetRowCount(4);
        for (int row = 1; row <= 3; ++row) {
            table.SetCell(pultrix::kRecDescription, row, "Channel " + std::to_string(row));
            table.SetCell(kRecDigital, row, "N");
            table.SetCell(kRecUnit, row, "A");
            table.SetCell(kRecMin, row, row == 3 ? "" : "0");
            table.SetCell(kRecMax, row, row == 3 ? "" : "100");
        }
        table.SetCell(kRecDouble, 2, "H");
        table.SetRowShown(2, false);
        Osc().ShowChannelTables();
    }
    // A click on cell (col, row) of the channel grid of `unit`.
    void Click(int unit, int col, int row) {
        ui::TStringGrid& grid = Osc().ChannelGrid(unit);
        const ui::TRect cell = grid.CellRect(col, row);
        ASSERT_GT(cell.Width(), 0) << "cell " << col << "," << row << " is not shown";
        grid.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
    }
    gfx::TColor MarkerPixel(int y) { return Osc().MarkerBand.Picture().Pixel(14, y); }
    std::vector<int> Widths(int unit, std::initializer_list<int> columns) {
        std::vector<int> widths;
        for (int c : columns)
            widths.push_back(Osc().ChannelGrid(unit).ColWidth(c));
        return widths;
    }
};

TEST_F(OscWindowTest, ConstructionLeavesTheNarrowViewOnTabOne) {
    Start();
    EXPECT_EQ(Osc().TabControl1.Width(), 350);
    EXPECT_EQ(Osc().BT_Tab1.Left(), 327);
    EXPECT_EQ(Osc().BT_Tab1.Width(), 24);
    EXPECT_EQ(Osc().BT_Tab2.Width(), 20);
    EXPECT_FALSE(Osc().BT_Extend.Visible());
    EXPECT_TRUE(Osc().StringGrid1.Visible());
    EXPECT_FALSE(Osc().StringGrid2.Visible());
    EXPECT_EQ(Widths(1, {0, 1, 2, 3, 4, 5, 11, 12, 15}),
              (std::vector<int>{0, 100, 70, 10, 30, 0, 30, 45, 0}));
    EXPECT_EQ(Osc().StringGrid1.Cells[pultrix::kRecColor][0], "Color");
    EXPECT_EQ(Osc().StringGrid1.RowHeight(0), 0);
    EXPECT_EQ(Osc().StringGrid11.Cells[10][0], "Length");
    // Every address column holds its heading and a five-digit address, every length column its
    // heading.
    for (int c : {1, 3, 9})
        EXPECT_EQ(Osc().StringGrid11.ColWidth(c), 44);
    for (int c : {2, 4, 10})
        EXPECT_EQ(Osc().StringGrid11.ColWidth(c), 38);
}

TEST_F(OscWindowTest, ScrollButtonsStandApartBesideTheUntitledZoomGroup) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    for (int width : {osc.Width(), 1292}) {
        osc.SetBounds(osc.Left(), osc.Top(), width, osc.Height());
        const ui::TButton* buttons[] = {&osc.BTMoveLeft3,  &osc.BTMoveLeft2,  &osc.BTMoveLeft1,
                                        &osc.BTMoveRight1, &osc.BTMoveRight2, &osc.BTMoveRight3};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(buttons[i]->Width(), 25);
            EXPECT_EQ(buttons[i]->Height(), 17);
            EXPECT_EQ(buttons[i]->Left(), buttons[0]->Left() + 32 * i) << width;
        }
    }
    EXPECT_EQ(osc.GroupBox4.Caption(), "");
    EXPECT_EQ(osc.STZoom.Caption(), "1");
    EXPECT_EQ(osc.STZoom.Alignment(), ui::TAlignment::Center);
    EXPECT_EQ(osc.STZoom.BorderKind(), ui::TBorderKind::Sunken);
    EXPECT_GT(osc.STZoom.Left(), osc.BTZoomOut.Left() + osc.BTZoomOut.Width());
}

TEST_F(OscWindowTest, ResizePlacesByTheTableAndKeepsTheMinimumSize) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    osc.SetBounds(osc.Left(), osc.Top(), 1292, 900);
    EXPECT_EQ(osc.StringGrid3.Width(), 590);
    EXPECT_EQ(Widths(3, {1, 2, 3, 4, 11, 12}), (std::vector<int>{200, 140, 20, 60, 60, 90}));
    EXPECT_EQ(osc.TabControl1.Width(), 645);
    EXPECT_EQ(osc.BT_Tab4.Left(), 622);
    EXPECT_EQ(osc.Image13.Left(), 647);
    EXPECT_EQ(osc.BitBtn1.Left(), 1263);
    EXPECT_EQ(osc.GroupBoxFile.Top(), 674);
    EXPECT_EQ(osc.ImageLegend.Top(), 746);
    EXPECT_EQ(osc.TabControl1.Height(), 659);
    EXPECT_EQ(osc.OscSTType2.Top(), 633);
    EXPECT_EQ(osc.StringGrid1.Height(), 618);

    osc.SetBounds(osc.Left(), osc.Top(), 800, 500);
    EXPECT_EQ(osc.Width(), 997);
    EXPECT_EQ(osc.Height(), 802);
    EXPECT_EQ(osc.BT_Tab1.Left(), 327);
    EXPECT_EQ(Widths(1, {1, 2, 3, 4, 11, 12}), (std::vector<int>{100, 70, 10, 30, 30, 45}));

    // Collapsing cuts the overview strip off below the window's edge.
    osc.BitBtn1.UserClick();
    EXPECT_TRUE(osc.OverviewCollapsed());
    EXPECT_EQ(osc.Height(), 672);
    EXPECT_EQ(osc.GroupBoxRec.Top(), 576);
    EXPECT_EQ(osc.BTUpdate.Top(), 675);
    EXPECT_EQ(osc.ImageLegend.Top(), 675);
    EXPECT_EQ(osc.Bevel1.Top(), 675);
    osc.SetBounds(osc.Left(), osc.Top(), 997, 600);
    EXPECT_EQ(osc.Height(), 672);
    osc.BitBtn1.UserClick();
    EXPECT_EQ(osc.Height(), 802);
    EXPECT_EQ(osc.ImageLegend.Top(), 648);
}

TEST_F(OscWindowTest, WideViewShowsEveryRowAndNarrowHidesHeadingAndHighWords) {
    Start();
    FillTable(1);
    pultrix::TFormOsc& osc = Osc();
    osc.BT_Extend.Show();
    osc.BT_Extend.UserClick();
    EXPECT_EQ(osc.BT_Extend.Caption(), "<-");
    EXPECT_EQ(osc.TabControl1.Width(), 985);
    // It covers the plots: it lies above them among the window's controls.
    const std::vector<ui::TControl*>& order = osc.Controls();
    const auto place = [&order](const ui::TControl& c) {
        return std::find(order.begin(), order.end(), &c) - order.begin();
    };
    EXPECT_GT(place(osc.TabControl1), place(osc.Image11));
    EXPECT_GT(place(osc.TabControl1), place(osc.Image13));
    EXPECT_EQ(osc.BT_Tab2.Left(), 961);
    EXPECT_EQ(osc.BT_Extend.Left(), 965);
    EXPECT_EQ(osc.StringGrid1.Width(), 570);
    EXPECT_EQ(Widths(1, {0, 4, 5, 6, 7, 10, 13, 14, 15}),
              (std::vector<int>{50, 20, 40, 30, 20, 20, 30, 30, 0}));
    for (int row = 0; row <= 3; ++row)
        EXPECT_EQ(osc.StringGrid1.RowHeight(row), 20) << row;

    // A resize in the wide view takes the narrow geometry but keeps the wide columns.
    osc.SetBounds(osc.Left(), osc.Top(), 998, 802);
    EXPECT_EQ(osc.TabControl1.Width(), 351);
    EXPECT_EQ(Widths(1, {0, 4, 5}), (std::vector<int>{50, 30, 40}));
    EXPECT_EQ(osc.BT_Extend.Caption(), "<-");

    osc.BT_Extend.UserClick();
    EXPECT_EQ(osc.BT_Extend.Caption(), "->");
    EXPECT_EQ(Widths(1, {0, 4, 5}), (std::vector<int>{0, 30, 0}));
    EXPECT_EQ(osc.BT_Tab1.Left(), 326);
    EXPECT_EQ(osc.StringGrid1.RowHeight(0), 0);
    EXPECT_EQ(osc.StringGrid1.RowHeight(1), 20);
    EXPECT_EQ(osc.StringGrid1.RowHeight(2), 0);
}

TEST_F(OscWindowTest, DrawToggleMarksTheRowAndPaintsItsCircle) {
    Start();
    FillTable(1);
    pultrix::TFormOsc& osc = Osc();
    const gfx::TColor background = gfx::RgbOf(osc.Color());
    // Row 1 is the first shown row: its circle spans y 13 to 27 of the band.
    dialogs.AnswerColorDialog(gfx::clRed);
    Click(1, 1, 1);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecColor, 1), "255");
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDraw, 1), "ON");
    EXPECT_EQ(MarkerPixel(20), gfx::clRed);

    // Black marks the row without a circle; the hidden high word draws beside the row above.
    Table(1).SetCell(pultrix::kRecDraw, 2, "ON");
    Table(1).SetCell(pultrix::kRecColor, 2, "65280");
    osc.PaintChannelMarkers();
    EXPECT_EQ(MarkerPixel(20), gfx::clLime);
    Click(1, 1, 1);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDraw, 1), "");
    EXPECT_EQ(Table(1).Cell(pultrix::kRecColor, 1), "");
    Table(1).SetCell(pultrix::kRecColor, 2, "0");
    osc.PaintChannelMarkers();
    EXPECT_EQ(MarkerPixel(20), background);

    // A time row cannot be drawn, and a colour the settings file garbled draws nothing.
    Click(1, 1, 3);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDraw, 3), "");
    Table(1).SetCell(pultrix::kRecColor, 2, "green");
    osc.PaintChannelMarkers();
    EXPECT_EQ(MarkerPixel(20), background);
    EXPECT_EQ(dialogs.Unanswered(), 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(OscWindowTest, MinMaxEditorCommitsOnEnterAndATabChangeDropsIt) {
    Start();
    FillTable(1);
    FillTable(2);
    pultrix::TFormOsc& osc = Osc();
    Click(1, kRecMin, 1);
    ASSERT_TRUE(osc.Edit1.Visible());
    EXPECT_EQ(osc.Edit1.Text(), "0");
    EXPECT_EQ(osc.Edit1.Width(), 30);
    EXPECT_EQ(osc.Edit1.Left(), 24 + 100 + 70 + 10 + 30);
    osc.Edit1.UserSetText("12.0");
    EXPECT_EQ(osc.Edit1.Text(), "120");
    osc.Edit1.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Table(1).Cell(kRecMin, 1), "99");
    EXPECT_FALSE(osc.Edit1.Visible());

    // An edit still open when the unit tab changes is written into neither table.
    Click(1, kRecMax, 1);
    osc.Edit1.UserSetText("55");
    osc.BT_TabClick(2);
    EXPECT_FALSE(osc.Edit1.Visible());
    EXPECT_EQ(Table(1).Cell(kRecMax, 1), "100");
    EXPECT_EQ(Table(2).Cell(kRecMax, 1), "100");
    EXPECT_TRUE(osc.StringGrid2.Visible());
    EXPECT_FALSE(osc.StringGrid1.Visible());
    EXPECT_EQ(osc.BT_Tab2.Width(), 24);
    EXPECT_EQ(osc.BT_Tab1.Width(), 20);

    // Leaving the editor commits into the table it was opened on, correcting a low Max.
    Table(2).SetCell(kRecMin, 1, "80");
    Click(2, kRecMax, 1);
    osc.Edit1.UserSetText("50");
    osc.ComboBox1.SetFocus();
    EXPECT_EQ(Table(2).Cell(kRecMax, 1), "180");
    EXPECT_FALSE(osc.Edit1.Visible());
}

TEST_F(OscWindowTest, PrefixEditorOpensOnUnitsOfTableOneOnlyWhenThereIsAUnit) {
    Start();
    FillTable(1);
    FillTable(2);
    pultrix::TFormOsc& osc = Osc();
    Table(1).SetCell(kRecUnit, 1, "%");
    osc.ShowChannelTables();
    Click(1, kRecUnit, 1);
    EXPECT_FALSE(osc.ComboBox1.Visible());
    Table(1).SetCell(kRecUnit, 1, "A");
    osc.ShowChannelTables();
    Click(1, kRecUnit, 1);
    ASSERT_TRUE(osc.ComboBox1.Visible());
    EXPECT_EQ(osc.ComboBox1.Width(), 61);
    osc.ComboBox1.UserSelect(3);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecUnitPrefix, 1), "k");
    EXPECT_FALSE(osc.ComboBox1.Visible());

    // Tables 2 to 4 open it on any unit, on the prefix the row holds (the no-prefix item while
    // it holds none); the no-prefix item writes a blank.
    osc.BT_TabClick(2);
    Table(2).SetCell(kRecUnit, 1, "%");
    osc.ShowChannelTables();
    Click(2, kRecUnit, 1);
    ASSERT_TRUE(osc.ComboBox1.Visible());
    EXPECT_EQ(osc.ComboBox1.ItemIndex(), 2);
    osc.ComboBox1.UserSelect(4);
    EXPECT_EQ(Table(2).Cell(pultrix::kRecUnitPrefix, 1), "M");
    Click(2, kRecUnit, 1);
    ASSERT_TRUE(osc.ComboBox1.Visible());
    EXPECT_EQ(osc.ComboBox1.ItemIndex(), 4);
    osc.ComboBox1.UserSelect(2);
    EXPECT_EQ(Table(2).Cell(pultrix::kRecUnitPrefix, 1), " ");
}

}  // namespace
