#include "pultrix/recorder/UnitPEBB.h"

#include <string>

namespace pultrix {

namespace {

// Grid columns narrowed to nothing below the Expert level: all but "value", "unit", "min" and
// "max", and the draw mark kept beside the shown columns.
constexpr int kNarrowedColumns[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
constexpr int kColumnWidth = 64;
constexpr int kRowHeight = 20;

void LayOutCaptionColumn(ui::TStringGrid& grid, int top, int height) {
    grid.SetBounds(6, top, 81, height);
    grid.SetColCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultColWidth(81);
    grid.SetDefaultRowHeight(kRowHeight);
    grid.SetScrollBars(ui::TScrollStyle::None);
    grid.SetVisible(false);
}

}  // namespace

TFormPEB::ModuleGroup::ModuleGroup(ui::TControl* parent, int number)
    : group(parent, "GBPEBB" + std::to_string(number), " PEBB " + std::to_string(number) + " "),
      type(&group, "PEBB_Type" + std::to_string(number)),
      build(&group, "PBuC_Build" + std::to_string(number)),
      grid(&group, "SGPEBB" + std::to_string(number)) {
    const int column = (number - 1) % 8;
    const int row = (number - 1) / 8;
    group.SetBounds(96 + column * 104, 8 + row * 432, 105, 425);
    gfx::TFont bold = group.Font();
    bold.Style = gfx::fsBold;
    group.SetFont(bold);
    group.SetVisible(false);
    // Only the group's caption is bold; the texts and the grid inside are regular.
    for (ui::TStaticText* text : {&type, &build}) {
        text->SetFont(gfx::TFont{});
        text->SetAlignment(ui::TAlignment::Center);
        text->SetBorderKind(ui::TBorderKind::Sunken);
    }
    type.SetBounds(8, 16, 89, 17);
    build.SetBounds(8, 32, 89, 17);
    grid.SetBounds(24, 56, 73, 361);
    grid.SetFont(gfx::TFont{});
    grid.SetColCount(17);
    grid.SetRowCount(2);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultColWidth(kColumnWidth);
    grid.SetDefaultRowHeight(kRowHeight);
    grid.SetGridLineWidth(1);
    grid.SetScrollBars(ui::TScrollStyle::Horizontal);
    for (int narrowed : kNarrowedColumns)
        grid.SetColWidth(narrowed, 0);
    grid.Cells[kValueColumn][0] = "value";
    grid.Cells[kUnitColumn][0] = "unit";
    grid.Cells[kMinColumn][0] = "min";
    grid.Cells[kMaxColumn][0] = "max";
}

TFormPEB::TFormPEB(ui::TForm& mdiParent)
    : ui::TForm("FormPEB", ui::TFormStyle::MdiChild, &mdiParent) {
    SetCaption("PEBB viewer");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetLeft(1);
    SetTop(100);
    SetClientWidth(935);
    SetClientHeight(870);
    LayOutCaptionColumn(StringGrid1, 64, 337);
    LayOutCaptionColumn(StringGrid2, 496, 321);
    for (int number = 1; number <= kModules; ++number)
        modules_[static_cast<std::size_t>(number - 1)] =
            std::make_unique<ModuleGroup>(this, number);
}

}  // namespace pultrix
