#pragma once
// The PEBB viewer: fifteen power-module groups " PEBB 1 " to " PEBB 15 ", each with its type and
// build texts, its register grid and the strip of markers beside the drawn rows, and two caption
// columns. Eight groups stand side by side in the top row and seven in the bottom row; all are
// hidden until their module is present.
//
// The grids show the register rows of the program's `PebbTable`; a selection in the "value"
// column toggles a row's curve, one in "min" or "max" opens the cell editor. While no module is
// present a line in the window says why it is empty.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/PowerModuleSource.h"

namespace pultrix {

// The register cell the cell editor edits: module 1 to 15, row, and column (min or max).
struct PebbEditTarget {
    int module = 0;
    int row = -1;
    int column = -1;
};

class TFormPEB : public ui::TForm {
  public:
    static constexpr int kModules = 15;
    // Grid columns whose headings follow the language.
    static constexpr int kValueColumn = 2;
    static constexpr int kUnitColumn = 4;
    static constexpr int kMinColumn = 11;
    static constexpr int kMaxColumn = 12;
    // The window's height: the top row of groups only, or both rows.
    static constexpr int kHeightOneRow = 470;
    static constexpr int kHeightTwoRows = 902;
    // The height that shows the groups of `modules` modules: both rows from 9 modules on.
    static constexpr int HeightForModules(int modules) {
        return modules >= 9 ? kHeightTwoRows : kHeightOneRow;
    }

    TFormPEB(ui::TForm& mdiParent, PebbTable& pebb);

    struct ModuleGroup {
        ModuleGroup(ui::TControl* parent, int number);
        ui::TGroupBox group;
        ui::TStaticText type;   // PEBB_Type1 ...
        ui::TStaticText build;  // PBuC_Build1 ...
        ui::TImage strip;       // Image1 ...
        ui::TStringGrid grid;
    };
    // Module 1 to 15.
    ModuleGroup& Module(int number) { return *modules_.at(static_cast<std::size_t>(number - 1)); }

    ui::TStringGrid StringGrid1{this, "StringGrid1"};  // first caption column
    ui::TStringGrid StringGrid2{this, "StringGrid2"};  // second caption column
    ui::TEdit Edit1{this, "Edit1"};
    // Shown while no module is present.
    ui::TLabel LabelNoModules{this, "LabelNoModules"};

    // Selection of (col, row) in the grid of module 1 to 15.
    void SGPEBBSelectCell(int module, int col, int row);
    void Edit1Change();
    void Edit1KeyDown(int& key);
    void Edit1Exit();
    void RepaintPebbStrips();
    const PebbEditTarget& EditTarget() const { return editTarget_; }

    // Shows the present modules of the table (their groups, type and build texts and register
    // rows), the caption columns beside the rows of groups that hold one, and the height that
    // shows the bottom row of groups only when module 9 is present; with no module present, the
    // line that says why the window is empty, after what filled the table (`source`).
    void ShowModuleGroups(PowerModuleSource source = PowerModuleSource::Drive);
    // Shows the register rows of the table in the grids, below their headings.
    void ShowModuleRows();

  private:
    PebbTable& pebb_;
    PebbEditTarget editTarget_;
    std::uint32_t lastColour_ = 0;
    std::array<std::unique_ptr<ModuleGroup>, kModules> modules_;
};

}  // namespace pultrix
