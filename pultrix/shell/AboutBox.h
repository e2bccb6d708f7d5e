#pragma once
// The about box: program icon, application name, version text, company name and the required
// general file version. It also serves as the splash while the program starts.

#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

class TAboutBox : public ui::TForm {
  public:
    TAboutBox();

    // "OK": hides the box.
    void OKButtonClick();

    ui::TPanel Panel1{this, "Panel1"};
    ui::TImage ProgramIcon{&Panel1, "ProgramIcon"};
    ui::TLabel ProductName{&Panel1, "ProductName", "Initializing..."};
    ui::TLabel Version{&Panel1, "Version"};
    ui::TLabel Copyright{&Panel1, "Copyright"};
    ui::TLabel Comments{&Panel1, "Comments", "Required general file version (minimum):"};
    ui::TStaticText RequiredVersion{&Panel1, "RequiredVersion"};
    ui::TButton OKButton{this, "OKButton", "OK"};

    // The brand key of the company data; kept here, never shown.
    std::string BrandKey = "Logo";
};

}  // namespace pultrix
