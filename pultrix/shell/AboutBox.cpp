/*
 * Builds the about box as a fixed-size dialog centred on the screen and hidden at first, with its
 * labels laid out on a lowered panel and an OK button that only hides it.
 */
#include "pultrix/shell/AboutBox.h"

#include "pultrix/shell/Pictures.h"

namespace pultrix {

TAboutBox::TAboutBox() : ui::TForm("AboutBox") {
    SetCaption("About");
    SetBorderStyle(ui::TFormBorderStyle::Dialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientWidth(298);
    SetClientHeight(266);
    SetVisible(false);

    Panel1.SetBounds(8, 8, 281, 209);
    Panel1.SetBevelOuter(ui::TBevelKind::Lowered);
    ProgramIcon.SetBounds(8, 8, kProgramIconSize, kProgramIconSize);
    ProgramIcon.SetPicture(ProgramIconPicture());
    ProgramIcon.SetVisible(false);
    ProductName.SetBounds(88, 16, 185, 13);
    // The label's font is copied, made bold and set back, so only the product name's style
    // changes.
    gfx::TFont bold = ProductName.Font();
    bold.Style = gfx::fsBold;
    ProductName.SetFont(bold);
    Version.SetBounds(88, 40, 185, 13);
    Copyright.SetBounds(8, 80, 265, 13);
    Comments.SetBounds(8, 160, 200, 13);
    RequiredVersion.SetBounds(216, 158, 57, 17);
    RequiredVersion.SetBorderKind(ui::TBorderKind::Sunken);
    OKButton.SetBounds(111, 228, 75, 25);
    OKButton.SetDefault(true);
    OKButton.OnClick = [this] { OKButtonClick(); };
}

void TAboutBox::OKButtonClick() {
    Hide();
}

}  // namespace pultrix
