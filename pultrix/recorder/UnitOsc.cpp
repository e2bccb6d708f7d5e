#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

TFormOsc::TFormOsc(ui::TForm& mdiParent)
    : ui::TForm("FormOsc", ui::TFormStyle::MdiChild, &mdiParent) {
    SetCaption("RunOnLine");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetBounds(0, 0, 990, 640);

    GroupBoxRec.SetBounds(8, 8, 185, 129);
    BTStartRec.SetBounds(8, 16, 81, 25);
    BTStartRec.SetEnabled(false);
    BTPauseRec.SetBounds(96, 16, 81, 25);
    BTStopRec.SetBounds(8, 48, 81, 25);
    BTStopRec.SetEnabled(false);
    LabelSampletime.SetBounds(8, 84, 70, 13);
    EditSampleRate.SetBounds(96, 80, 81, 21);
    CheckBoxPEBB.SetBounds(8, 106, 120, 17);
    CheckBoxPEBB.SetVisible(false);

    GroupBoxFile.SetBounds(200, 8, 420, 129);
    BTLoad.SetBounds(8, 16, 75, 25);
    BTSave.SetBounds(8, 48, 75, 25);
    BTExpand.SetBounds(8, 96, 25, 25);
    LabelDate.SetBounds(96, 16, 80, 13);
    LabelUnit.SetBounds(96, 34, 80, 13);
    LabelVersion.SetBounds(96, 52, 80, 13);
    LabelStartTime.SetBounds(96, 70, 80, 13);
    LabelStopTime.SetBounds(96, 88, 80, 13);
    LabelDataFile.SetBounds(250, 16, 80, 13);
    LabelComplFName.SetBounds(250, 52, 140, 13);

    BTZoomIn.SetBounds(630, 16, 49, 25);
    BTZoomOut.SetBounds(630, 48, 49, 25);
    BTPrint.SetBounds(630, 96, 75, 25);
    BTPrintValue.SetBounds(712, 96, 75, 25);
    BTUpdate.SetBounds(712, 16, 75, 25);

    GBLineWidth.SetBounds(796, 8, 81, 65);
    GBLineWidth.SetItems({"Thin", "Fat"});
    GBLineWidth.SetItemIndex(0);
    GBEnvironment.SetBounds(884, 8, 97, 65);
    LabelBackground.SetBounds(8, 18, 80, 13);
    LabelLines.SetBounds(8, 40, 80, 13);

    Image2.SetBounds(8, 144, 970, 41);

    BTStartRec.OnClick = [this] { BTStartRecClick(); };
    BTStopRec.OnClick = [this] { BTStopRecClick(); };
    BTExpand.OnClick = [this] { BTExpandClick(); };
    BTLoad.OnClick = [this] { BTLoadClick(); };
    BTSave.OnClick = [this] { BTSaveClick(); };
    for (ui::TButton* button :
         {&BTPauseRec, &BTZoomIn, &BTZoomOut, &BTPrint, &BTPrintValue, &BTUpdate})
        button->OnClick = [this, button] { NotAvailable(*button); };
}

void TFormOsc::NotAvailable(const ui::TButton& button) {
    if (OnNotAvailable)
        OnNotAvailable(button.Caption());
}

void TFormOsc::BTStartRecClick() {
    NotAvailable(BTStartRec);
}

void TFormOsc::BTStopRecClick() {
    NotAvailable(BTStopRec);
}

void TFormOsc::BTExpandClick() {
    BTExpand.SetCaption(BTExpand.Caption() == "->" ? "X" : "->");
}

void TFormOsc::BTLoadClick() {
    NotAvailable(BTLoad);
}

void TFormOsc::BTSaveClick() {
    NotAvailable(BTSave);
}

}  // namespace pultrix
