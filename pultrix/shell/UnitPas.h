#pragma once
// The user-level dialog "Set User Level": the level group, the password label and field, "OK"
// and "Cancel". What a level switch shows and hides is the user-level code's; the dialog holds
// its controls and captions.

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

class TFormPas : public ui::TForm {
  public:
    TFormPas();

    ui::TRadioGroup PAS_RG1{this, "PAS_RG1", "User Level"};
    ui::TLabel Label1{this, "Label1", "Enter password:"};
    ui::TEdit PAS_ED1{this, "PAS_ED1"};
    ui::TButton OKButton{this, "OKButton", "OK"};
    ui::TButton CancelButton{this, "CancelButton", "Cancel"};
};

}  // namespace pultrix
