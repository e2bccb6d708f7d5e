/*
 * Builds the user-level dialog and runs its handlers. Opening copies UserLevel into ShownLevel and
 * the group, a click only enables or disables the password field, and OK checks the choice through
 * PasswordMatches. On a match Switch stores the level and calls OnApplyLevel, then hides the
 * dialog.
 */
#include "pultrix/shell/UnitPas.h"

#include "pultrix/shell/LevelPasswords.h"

namespace pultrix {

namespace {
constexpr int kStandard = 0;
constexpr int kAdvanced = 1;
constexpr int kExpert = 2;
}  // namespace

// The password check starts as LevelPasswordMatches and can be replaced through the public field.
TFormPas::TFormPas() : ui::TForm("FormPas"), PasswordMatches(LevelPasswordMatches) {
    SetCaption("Set User Level");
    SetBorderStyle(ui::TFormBorderStyle::Dialog);
    SetBorderIcons(0);
    SetClientWidth(233);
    SetClientHeight(243);
    SetVisible(false);

    PAS_RG1.SetBounds(16, 8, 201, 97);
    PAS_RG1.SetItems({"Standard", "Advanced", "Expert"});
    PAS_RG1.SetItemIndex(kStandard);
    Label1.SetBounds(16, 120, 120, 13);
    // Label and field stay disabled until a level other than Standard, and other than the one
    // shown at opening, is clicked.
    Label1.SetEnabled(false);
    PAS_ED1.SetBounds(16, 140, 201, 21);
    PAS_ED1.SetPasswordChar('*');
    PAS_ED1.SetEnabled(false);
    OKButton.SetBounds(24, 200, 75, 25);
    OKButton.SetDefault(true);
    CancelButton.SetBounds(128, 200, 75, 25);
    CancelButton.SetCancel(true);

    OnShow = [this] { FormShow(); };
    PAS_RG1.OnClick = [this] { PAS_RG1Click(); };
    OKButton.OnClick = [this] { PAS_BT_OKClick(); };
    CancelButton.OnClick = [this] { PAS_BT_CLClick(); };
}

void TFormPas::SetPasswordEnabled(bool enabled) {
    Label1.SetEnabled(enabled);
    PAS_ED1.SetEnabled(enabled);
}

void TFormPas::FormShow() {
    // ShownLevel is what Cancel and a wrong password put the group back to.
    ShownLevel = static_cast<std::int16_t>(UserLevel);
    PAS_RG1.SetItemIndex(UserLevel);
    SetPasswordEnabled(false);
}

void TFormPas::PAS_RG1Click() {
    const int choice = PAS_RG1.ItemIndex();
    if (choice == kStandard) {
        SetPasswordEnabled(false);
    } else if (choice != ShownLevel) {
        SetPasswordEnabled(true);
        PAS_ED1.SetFocus();
    }
}

void TFormPas::Switch(int level) {
    UserLevel = level;
    if (OnApplyLevel)
        OnApplyLevel(level);
    Hide();
}

void TFormPas::PAS_BT_OKClick() {
    // The loop below then finds no match, because the index is still Standard.
    if (PAS_RG1.ItemIndex() == kStandard)
        Switch(kStandard);
    for (int level : {kAdvanced, kExpert}) {
        if (PAS_RG1.ItemIndex() != level)
            continue;
        // An unset check counts as a mismatch. The dialog then stays open with the earlier choice
        // back in the group.
        if (!PasswordMatches || !PasswordMatches(level, PAS_ED1.Text())) {
            PAS_RG1.SetItemIndex(ShownLevel);
        } else {
            ShownLevel = static_cast<std::int16_t>(level);
            Switch(level);
        }
    }
    // Emptied on every outcome, so a typed password never survives into the next attempt.
    PAS_ED1.SetText("");
}

void TFormPas::PAS_BT_CLClick() {
    PAS_RG1.SetItemIndex(ShownLevel);
    PAS_ED1.SetText("");
    Hide();
}

}  // namespace pultrix
