// The oscilloscope window's unit tabs, its narrow and wide channel view, the overview strip and
// the placement of its controls when its size changes.

#include "pultrix/recorder/OscLayout.h"

#include <algorithm>

#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

// Multiplies before dividing to keep precision: at width 295 every width stays as it is; at 590
// Description grows from 100 to 200 and Unit Prefix from 10 to 20.
std::array<ColumnWidth, 6> ScaledNarrowColumns(int tableWidth) {
    std::array<ColumnWidth, 6> scaled = kNarrowColumns;
    for (ColumnWidth& c : scaled)
        c.width = tableWidth * c.width / kNarrowTableWidth;
    return scaled;
}

// Example: asked {800, 700} gives {997, 700} when collapsed (the minimum height is 802 - 130 =
// 672) and {997, 802} when not.
OscSize CorrectedOscSize(OscSize asked, bool overviewCollapsed) {
    const int minHeight = overviewCollapsed ? kOscMinHeight - kOverviewHeight : kOscMinHeight;
    return {std::max(asked.width, kOscMinWidth), std::max(asked.height, minHeight)};
}

// Unit is 1-based while the tab index is 0-based; the chosen tab's button is drawn 4 pixels wider
// than the others.
void TFormOsc::BT_TabClick(int unit) {
    for (int k = 1; k <= kUnitCount; ++k)
        TabButton(k).SetWidth(k == unit ? 24 : 20);
    TabControl1.SetTabIndex(unit - 1);
    TabControl1Change();
}

// Only the selected unit's grid and type text stay visible; the open range editor and combo box
// are closed first, so neither stays over a hidden grid.
void TFormOsc::TabControl1Change() {
    editTarget_.tabChanged = true;
    HideRangeEditorQuietly();
    ComboBox1.Hide();
    const int selected = SelectedUnit();
    for (int k = 1; k <= kUnitCount; ++k) {
        ChannelGrid(k).SetVisible(k == selected);
        UnitTypeText(k).SetVisible(k == selected);
    }
    PaintChannelMarkers();
}

// Each call flips between the views for every unit's grid, and the state is stored only after all
// grids are changed.
void TFormOsc::BT_ExtendClick() {
    const bool wide = !wideChannelView_;
    for (int k = 1; k <= kUnitCount; ++k) {
        ui::TStringGrid& grid = ChannelGrid(k);
        RecordValueTable& table = ChannelTable(k);
        if (wide) {
            for (const ColumnWidth& c : kWideColumns)
                grid.SetColWidth(c.column, c.width);
            for (int row = 0; row < table.RowCount(); ++row)
                table.SetRowShown(row, true);
            grid.SetWidth(kWideTableWidth);
        } else {
            // Column 15 is in the hidden list but keeps its width here.
            for (int column : kNarrowHiddenColumns)
                if (column != 15)
                    grid.SetColWidth(column, 0);
            grid.SetColWidth(4, 30);
            table.SetRowShown(0, false);
            // In the narrow view the heading row and each row marked "H" in the kRecDouble column
            // are hidden; the wide view shows every row again.
            for (int row = 1; row < table.RowCount(); ++row)
                if (table.Cell(kRecDouble, row) == "H")
                    table.SetRowShown(row, false);
            grid.SetWidth(kNarrowTableWidth);
        }
    }
    wideChannelView_ = wide;
    BT_Extend.SetCaption(wide ? "<-" : "->");
    NameButtonsByWhatTheyDo();
    TabControl1.SetWidth(wide ? 985 : 350);
    // The widened tab control covers the plots.
    if (wide)
        TabControl1.BringToFront();
    for (int k = 1; k <= kUnitCount; ++k)
        TabButton(k).SetLeft(wide ? 961 : 326);
    ShowChannelTables();
    // These buttons and the narrow/wide button follow the tab control's new right edge rather than
    // the window's width.
    for (ui::TButton* button : {&BitBtn2, &BitBtn3})
        button->SetLeft(TabControl1.Width() - 18);
    BT_Extend.SetLeft(TabControl1.Width() - kExtendButtonInset);
    PaintChannelMarkers();
}

void TFormOsc::BitBtn1Click() {
    overviewCollapsed_ = !overviewCollapsed_;
    NameButtonsByWhatTheyDo();
    // The step is kOverviewHeight in both directions, so two clicks give back the starting height.
    SetHeight(Height() + (overviewCollapsed_ ? -kOverviewHeight : kOverviewHeight));
}

void TFormOsc::FormResize() {
    const OscSize size = CorrectedOscSize({Width(), Height()}, overviewCollapsed_);
    // Returning here avoids laying out controls for a size that is about to be replaced.
    if (size.width != Width() || size.height != Height()) {
        // The corrected size raises this event once more, which places the controls.
        SetBounds(Left(), Top(), size.width, size.height);
        return;
    }
    // Offsets are measured from the right edge: at the minimum width of 997 the tab control is 350
    // wide and the tables are 295, matching the narrow view, so the column scaling changes
    // nothing.
    const int w = size.width;
    const int h = size.height;

    ImageLegend.SetLeft(w - 909);
    for (ui::TImage* image : {&Image11, &Image12, &Image13, &Image14})
        image->SetLeft(w - 645);
    for (int k = 1; k <= kUnitCount; ++k)
        TabButton(k).SetLeft(w - 670);
    TabControl1.SetWidth(w - 647);
    for (ui::TButton* button : {&BitBtn2, &BitBtn3})
        button->SetLeft(w - 665);
    BT_Extend.SetLeft(w - 647 - kExtendButtonInset);
    const int tableWidth = w - 702;
    for (int k = 1; k <= kUnitCount; ++k) {
        ui::TStringGrid& grid = ChannelGrid(k);
        grid.SetWidth(tableWidth);
        for (const ColumnWidth& c : ScaledNarrowColumns(tableWidth))
            grid.SetColWidth(c.column, c.width);
    }
    const std::pair<ui::TControl*, int> fromRight[] = {
        {&BTMoveLeft3, 429},   {&BTMoveLeft2, 397},  {&BTMoveLeft1, 365}, {&BTMoveRight1, 333},
        {&BTMoveRight2, 301},  {&BTMoveRight3, 269}, {&GroupBox4, 421},   {&GBLineWidth, 237},
        {&GBEnvironment, 157}, {&BitBtn1, 29}};
    for (const auto& [control, distance] : fromRight)
        control->SetLeft(w - distance);

    // With the overview collapsed, the legend and Update button are moved to h + 3, below the
    // window's outer height and so out of sight.
    if (!overviewCollapsed_) {
        ImageLegend.SetTop(h - 154);
        GroupBoxRec.SetTop(h - 226);
        GroupBoxFile.SetTop(h - 226);
        TabControl1.SetHeight(h - 241);
        BTUpdate.SetTop(h - 146);
    } else {
        GroupBoxRec.SetTop(h - 96);
        GroupBoxFile.SetTop(h - 96);
        TabControl1.SetHeight(h - 111);
        BTUpdate.SetTop(h + 3);
        ImageLegend.SetTop(h + 3);
    }
    // At h = 802 with the overview shown, the tab control is 561 high, the grids are 520 and the
    // type text's top is 535.
    for (int k = 1; k <= kUnitCount; ++k) {
        UnitTypeText(k).SetTop(TabControl1.Height() - 26);
        ChannelGrid(k).SetHeight(TabControl1.Height() - 41);
    }
    MarkerBand.SetHeight(TabControl1.Height());
    Bevel1.SetTop(ImageLegend.Top());
    PaintChannelMarkers();
}

// Markers are painted outside the grids' own drawing, so every repaint of the window paints them
// again.
void TFormOsc::FormPaint() {
    PaintChannelMarkers();
}

}  // namespace pultrix
