#pragma once
// The PEBB viewer: fifteen power-module groups " PEBB 1 " to " PEBB 15 ", each with its type and
// build texts and its register grid, and two caption columns. Eight groups stand side by side in
// the top row and seven in the bottom row; all are hidden until their module is present. The
// module contents are filled in by the recorder's own code.

#include <array>
#include <memory>

#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"

namespace pultrix {

class TFormPEB : public ui::TForm {
  public:
    static constexpr int kModules = 15;
    // Grid columns whose headings follow the language.
    static constexpr int kValueColumn = 2;
    static constexpr int kUnitColumn = 4;
    static constexpr int kMinColumn = 11;
    static constexpr int kMaxColumn = 12;

    explicit TFormPEB(ui::TForm& mdiParent);

    struct ModuleGroup {
        ModuleGroup(ui::TControl* parent, int number);
        ui::TGroupBox group;
        ui::TStaticText type;   // PEBB_Type1 ...
        ui::TStaticText build;  // PBuC_Build1 ...
        ui::TStringGrid grid;
    };
    // Module 1 to 15.
    ModuleGroup& Module(int number) { return *modules_.at(static_cast<std::size_t>(number - 1)); }

    ui::TStringGrid StringGrid1{this, "StringGrid1"};  // first caption column
    ui::TStringGrid StringGrid2{this, "StringGrid2"};  // second caption column

  private:
    std::array<std::unique_ptr<ModuleGroup>, kModules> modules_;
};

}  // namespace pultrix
