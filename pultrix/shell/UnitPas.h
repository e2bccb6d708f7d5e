#pragma once
// The user-level dialog "Set User Level": the level group, the password label and field, "OK"
// (Enter) and "Cancel" (Escape). What a level switch shows and hides is the user-level code's;
// the dialog holds its controls and captions and closes with either button.

#include <cstdint>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

class TFormPas : public ui::TForm {
  public:
    TFormPas();

    // The level chosen when the dialog was last opened.
    std::int16_t ShownLevel = 0;

    // The dialog becomes visible: the level is taken, the password label and field disabled.
    void FormShow();
    // "OK": empties the password field and hides the dialog.
    void PAS_BT_OKClick();
    // "Cancel" (and Escape): back to the level shown at opening, field emptied, dialog hidden.
    void PAS_BT_CLClick();

    ui::TRadioGroup PAS_RG1{this, "PAS_RG1", "User Level"};
    ui::TLabel Label1{this, "Label1", "Enter password:"};
    ui::TEdit PAS_ED1{this, "PAS_ED1"};
    ui::TButton OKButton{this, "OKButton", "OK"};
    ui::TButton CancelButton{this, "CancelButton", "Cancel"};
};

}  // namespace pultrix
