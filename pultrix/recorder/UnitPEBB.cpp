#include "pultrix/recorder/UnitPEBB.h"

#include <string>

namespace pultrix {

TFormPEB::ModuleGroup::ModuleGroup(ui::TControl* parent, int number)
    : group(parent, "GBPEBB" + std::to_string(number), " PEBB " + std::to_string(number) + " "),
      grid(&group, "SGPEBB" + std::to_string(number)) {
    const int column = (number - 1) % 8;
    const int row = (number - 1) / 8;
    group.SetBounds(160 + column * 120, 8 + row * 440, 113, 425);
    group.SetVisible(number == 1);
    grid.SetBounds(4, 16, 105, 400);
    grid.SetColCount(17);
    grid.SetRowCount(2);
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
    SetBounds(1, 100, 1140, 470);
    StringGrid1.SetBounds(8, 24, 145, 400);
    StringGrid1.SetColCount(1);
    StringGrid2.SetBounds(8, 464, 145, 400);
    StringGrid2.SetColCount(1);
    StringGrid2.SetVisible(false);
    for (int number = 1; number <= kModules; ++number)
        modules_[static_cast<std::size_t>(number - 1)] =
            std::make_unique<ModuleGroup>(this, number);
}

}  // namespace pultrix
