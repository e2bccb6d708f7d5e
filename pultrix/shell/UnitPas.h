#pragma once
// The user-level dialog "Set User Level": the level group, the password label and field, "OK"
// (Enter) and "Cancel" (Escape). It is shown without being modal. A click on a level only makes
// it the dialog's pending choice; the level in force changes when "OK" accepts the choice
// (Standard needs no password, Advanced and Expert their own), and the program then applies
// that level's column of the level table (OnApplyLevel).

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace pultrix {

class TFormPas : public ui::TForm {
  public:
    TFormPas();

    // The level in force: 0 Standard (every start), 1 Advanced, 2 Expert.
    int UserLevel = 0;
    // The level in force when the dialog was last opened, or the level last switched to.
    std::int16_t ShownLevel = 0;
    // Applies a level's column of the level table; the program connects it.
    std::function<void(int level)> OnApplyLevel;
    // Tells whether the typed text is the password of a level (1 or 2); the stored settings
    // unless a test replaces it.
    std::function<bool(int level, std::string_view typed)> PasswordMatches;

    // The dialog becomes visible: the level is taken, the password label and field disabled.
    void FormShow();
    // A level clicked: Standard or the level of the opening keeps the field disabled, another
    // level enables it and puts the focus there.
    void PAS_RG1Click();
    // "OK": the three checks (Standard, Advanced, Expert) on the choice of the moment, then the
    // field is emptied. A wrong password puts the choice back and keeps the dialog open.
    void PAS_BT_OKClick();
    // "Cancel" (and Escape): back to the level shown at opening, field emptied, dialog hidden.
    void PAS_BT_CLClick();

    ui::TRadioGroup PAS_RG1{this, "PAS_RG1", "User Level"};
    ui::TLabel Label1{this, "Label1", "Enter password:"};
    ui::TEdit PAS_ED1{this, "PAS_ED1"};
    ui::TButton OKButton{this, "OKButton", "OK"};
    ui::TButton CancelButton{this, "CancelButton", "Cancel"};

  private:
    void SetPasswordEnabled(bool enabled);
    // Makes `level` the level in force and applies its column, which hides the dialog.
    void Switch(int level);
};

}  // namespace pultrix
