#include "pultrix/shell/UnitPas.h"

namespace pultrix {

TFormPas::TFormPas() : ui::TForm("FormPas") {
    SetCaption("Set User Level");
    SetBorderStyle(ui::TFormBorderStyle::Dialog);
    SetBorderIcons(0);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientWidth(233);
    SetClientHeight(243);
    SetVisible(false);

    PAS_RG1.SetBounds(16, 8, 201, 97);
    PAS_RG1.SetItems({"Standard", "Advanced", "Expert"});
    PAS_RG1.SetItemIndex(0);
    Label1.SetBounds(16, 120, 120, 13);
    Label1.SetEnabled(false);
    PAS_ED1.SetBounds(16, 140, 201, 21);
    PAS_ED1.SetPasswordChar('*');
    PAS_ED1.SetEnabled(false);
    OKButton.SetBounds(24, 200, 75, 25);
    OKButton.SetDefault(true);
    CancelButton.SetBounds(128, 200, 75, 25);
    CancelButton.SetCancel(true);

    OnShow = [this] { FormShow(); };
    OKButton.OnClick = [this] { PAS_BT_OKClick(); };
    CancelButton.OnClick = [this] { PAS_BT_CLClick(); };
}

void TFormPas::FormShow() {
    ShownLevel = static_cast<std::int16_t>(PAS_RG1.ItemIndex());
    Label1.SetEnabled(false);
    PAS_ED1.SetEnabled(false);
}

void TFormPas::PAS_BT_OKClick() {
    PAS_ED1.SetText("");
    Hide();
}

void TFormPas::PAS_BT_CLClick() {
    PAS_RG1.SetItemIndex(ShownLevel);
    PAS_ED1.SetText("");
    Hide();
}

}  // namespace pultrix
