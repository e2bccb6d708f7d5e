/*
 * Builds the PEBB viewer's fifteen module groups and two caption columns, fills their grids from
 * the shared `PebbTable`, and handles the selections and Min/Max editor that change that table.
 * Each group's place comes from its number on an eight-wide raster, and its grid reports
 * selections to SGPEBBSelectCell with that number. ShowModuleGroups sets what is visible and the
 * window height, then ShowModuleRows copies the table into the grids. A toggle or a committed edit
 * changes the table first and then shows it again.
 */
#include "pultrix/recorder/UnitPEBB.h"

#include <string>

#include "pultrix/description/PowerModuleCount.h"
#include "pultrix/recorder/RangeEdit.h"

namespace pultrix {

namespace {

// Grid columns narrowed to nothing below the Expert level: all but "value", "unit", "min" and
// "max", and the draw mark kept beside the shown columns.
constexpr int kNarrowedColumns[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
// Row-0 headings for columns 0 to 15, so min and max land on 11 and 12, as kMinColumn and
// kMaxColumn expect; the last column, the draw mark, gets no heading.
constexpr const char* kHeadings[kRecColumnCount - 1] = {
    "address", "description", "value", "",    "unit", "",    "gain", "digital",
    "time",    "high word",   "trip",  "min", "max",  "raw", "old",  "VdxInt"};
// With kGridLine this makes the grid 65 wide, one column and its line.
constexpr int kColumnWidth = 64;
constexpr int kGridLine = 1;
// A 20-pixel row plus the 1-pixel line gives the 21-pixel row pitch that SGPEBBSelectCell and
// RepaintPebbStrips compute with.
constexpr int kRowHeight = 20;
constexpr int kStripHeight = 321;
constexpr const char* kNoModulesText =
    "No power modules to show. They appear when the drive on channel 1 reports its power modules "
    "in the parameter import, or when a recording made with \"PEBB view\" is loaded.";
constexpr const char* kNoRecordedModulesText =
    "No power modules to show: the loaded recording holds none. A recording holds them when "
    "\"PEBB view\" was ticked at its start.";

// A caption column is one non-fixed column, 81 wide, with no scroll bars and the module grids' row
// height, so captions stand level with the register rows. It stays hidden until ShowModuleGroups
// finds module 1 (first column) or module 9 (second) present.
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
      strip(&group, "Image" + std::to_string(number)),
      grid(&group, "SGPEBB" + std::to_string(number)) {
    // Numbers 1 to 8 fill the top row and 9 to 15 the bottom. Number 11 gives column 2 and row 1,
    // so its group sits at left 96 + 208 = 304 and top 440. Groups are 105 wide at a pitch of 104,
    // so neighbours overlap by one pixel.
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
    strip.SetBounds(5, 78, 20, kStripHeight);
    // One whole column shows at a time, with no part of the next one beside it: the user scrolls
    // sideways to "unit", "min" and "max".
    grid.SetBounds(24, 56, kColumnWidth + kGridLine, 361);
    grid.SetFont(gfx::TFont{});
    grid.SetColCount(kRecColumnCount);
    grid.SetRowCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultColWidth(kColumnWidth);
    grid.SetDefaultRowHeight(kRowHeight);
    grid.SetGridLineWidth(kGridLine);
    grid.SetScrollBars(ui::TScrollStyle::Horizontal);
    for (int c = 0; c < kRecColumnCount - 1; ++c)
        grid.Cells[c][0] = kHeadings[c];
    for (int narrowed : kNarrowedColumns)
        grid.SetColWidth(narrowed, 0);
}

TFormPEB::TFormPEB(ui::TForm& mdiParent, PebbTable& pebb)
    : ui::TForm("FormPEB", ui::TFormStyle::MdiChild, &mdiParent), pebb_(pebb) {
    SetCaption("PEBB viewer");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetColor(gfx::clBtnFace);
    SetLeft(1);
    SetTop(100);
    SetClientWidth(935);
    SetClientHeight(870);
    LayOutCaptionColumn(StringGrid1, 64, 337);
    LayOutCaptionColumn(StringGrid2, 496, 321);
    for (int number = 1; number <= kModules; ++number) {
        modules_[static_cast<std::size_t>(number - 1)] =
            std::make_unique<ModuleGroup>(this, number);
        // The number is captured by value, so one handler serves all fifteen grids.
        Module(number).grid.OnSelectCell = [this, number](int col, int row, bool&) {
            SGPEBBSelectCell(number, col, row);
        };
    }
    LabelNoModules.SetBounds(16, 16, 900, 17);
    LabelNoModules.SetCaption(kNoModulesText);
    // The editor lies over the groups' grids.
    Edit1.BringToFront();
    Edit1.SetBounds(0, 0, 65, 21);
    gfx::TFont bold = Edit1.Font();
    bold.Style = gfx::fsBold;
    Edit1.SetFont(bold);
    Edit1.Hide();
    Edit1.OnChange = [this] { Edit1Change(); };
    Edit1.OnKeyDown = [this](int& key) { Edit1KeyDown(key); };
    Edit1.OnExit = [this] { Edit1Exit(); };
}

void TFormPEB::ShowModuleRows() {
    for (int number = 1; number <= kModules; ++number) {
        const ChannelRows& rows = pebb_.modules[static_cast<std::size_t>(number - 1)].rows;
        ui::TStringGrid& grid = Module(number).grid;
        grid.SetRowCount(rows.RowCount());
        // Row 0 keeps the grid's own headings, which follow the language.
        for (int row = 1; row < rows.RowCount(); ++row)
            for (int col = 0; col < kRecColumnCount; ++col)
                grid.SetCell(col, row, rows.Cell(col, row));
    }
    // Both caption columns get the same captions, one per row from row 1, with an empty row 0
    // level with the grids' headings.
    for (ui::TStringGrid* captions : {&StringGrid1, &StringGrid2}) {
        captions->SetRowCount(static_cast<int>(pebb_.rowCaptions.size()) + 1);
        for (std::size_t r = 0; r < pebb_.rowCaptions.size(); ++r)
            captions->SetCell(0, static_cast<int>(r) + 1, pebb_.rowCaptions[r]);
    }
}

void TFormPEB::ShowModuleGroups(PowerModuleSource source) {
    for (int number = 1; number <= kModules; ++number) {
        const PebbModule& module = pebb_.modules[static_cast<std::size_t>(number - 1)];
        ModuleGroup& group = Module(number);
        group.group.SetVisible(module.present);
        group.type.SetCaption(module.typeText);
        group.build.SetCaption(module.buildText);
    }
    // Only the first group of each row, module 1 or 9, decides its caption column; module 9 alone
    // also decides the height.
    StringGrid1.SetVisible(pebb_.modules[0].present);
    StringGrid2.SetVisible(pebb_.modules[8].present);
    LabelNoModules.SetCaption(source == PowerModuleSource::Recording ? kNoRecordedModulesText
                                                                     : kNoModulesText);
    LabelNoModules.SetVisible(!AnyPowerModulePresent(pebb_));
    SetHeight(pebb_.modules[8].present ? kHeightTwoRows : kHeightOneRow);
    ShowModuleRows();
}

void TFormPEB::SGPEBBSelectCell(int module, int col, int row) {
    if (module < 1 || module > kModules)
        return;
    ChannelRows& rows = pebb_.modules[static_cast<std::size_t>(module - 1)].rows;
    // Only address, description or value toggle the row's draw mark, with the last colour. Grids
    // and strips are shown again only when the toggle reports a change.
    if (col < 3 && ToggleDrawMark(rows, row, lastColour_)) {
        ShowModuleRows();
        RepaintPebbStrips();
    }
    // Only a filled min or max cell opens the editor, placed from module and row. Module 10, row 3
    // gives left 121 + 104 = 225 and top 499 + 63 = 562.
    if ((col == kMinColumn || col == kMaxColumn) && !rows.Cell(col, row).empty()) {
        const int top = (module <= 8 ? 66 : 499) + 21 * row;
        Edit1.SetBounds(121 + 104 * ((module - 1) % 8), top, Edit1.Width(), Edit1.Height());
        editTarget_ = {module, row, col};
        Edit1.SetText(rows.Cell(col, row));
        Edit1.Show();
        Edit1.SetFocus();
    }
}

// The filtered text is written back only when the filter changed it, so accepted text stays as
// typed.
void TFormPEB::Edit1Change() {
    const std::string filtered = FilterRangeText(Edit1.Text(), editTarget_.column);
    if (filtered != Edit1.Text())
        Edit1.SetText(filtered);
}

void TFormPEB::Edit1KeyDown(int& key) {
    // A target on row 0, the headings, closes the editor on any key.
    if (editTarget_.row == 0) {
        Edit1.Hide();
        return;
    }
    // Only Return commits. CommittedRangeText's result is shown in the editor, stored in the table
    // and shown in the grids before the editor hides.
    if (key != ui::keys::Return || editTarget_.module < 1 || editTarget_.module > kModules)
        return;
    ChannelRows& rows = pebb_.modules[static_cast<std::size_t>(editTarget_.module - 1)].rows;
    Edit1.SetText(
        CommittedRangeText(rows, editTarget_.row, editTarget_.column, Edit1.Text(), true));
    rows.SetCell(editTarget_.column, editTarget_.row, Edit1.Text());
    ShowModuleRows();
    Edit1.Hide();
}

void TFormPEB::Edit1Exit() {
    // Losing the focus discards the text; only Return writes to the table.
    Edit1.Hide();
}

void TFormPEB::RepaintPebbStrips() {
    for (int number = 1; number <= kModules; ++number) {
        gfx::TCanvas& canvas = Module(number).strip.Canvas();
        // Only the first strip's circles lose their outline: the others keep the black pen.
        if (number == 1)
            canvas.Pen.Color = Color();
        canvas.Brush.Color = Color();
        // Each strip is blanked 25 wide, past its 20 pixels, before any marker is drawn.
        canvas.FillRect({0, 0, 25, kStripHeight});
    }
    for (int number = 1; number <= kModules; ++number) {
        const ChannelRows& rows = pebb_.modules[static_cast<std::size_t>(number - 1)].rows;
        gfx::TCanvas& canvas = Module(number).strip.Canvas();
        for (int row = 0; row < rows.RowCount(); ++row) {
            if (const auto colour = MarkerColour(rows, row)) {
                canvas.Brush.Color = *colour;
                // The 15-pixel circle for row r spans y 21r−18 to 21r−3, so row 1 covers 3 to 18.
                // Row 0, the headings, would lie above the strip.
                canvas.Ellipse(0, 21 * row - 18, 15, 21 * row - 3);
            }
        }
    }
}

}  // namespace pultrix
