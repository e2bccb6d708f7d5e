#include "flash/Unit2.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/MessageBoxStyle.h"

namespace flash {

bool BaudItemEquals(std::int32_t value, const std::string& item) {
    return std::atoi(item.c_str()) == value;
}

TForm2::TForm2(FlashSettings& settings, rt::UserInteraction& dialogs)
    : ui::TForm("Form2"), settings_(settings), dialogs_(dialogs) {
    SetCaption("Setup");
    SetBorderStyle(ui::TFormBorderStyle::Dialog);
    SetBorderIcons(0);
    SetPosition(ui::TPosition::ScreenCenter);
    SetClientWidth(246);
    SetClientHeight(160);
    UnitLbl.SetBounds(24, 4, 40, 13);
    UnitId.SetBounds(16, 24, 57, 21);
    OK.SetBounds(16, 56, 57, 25);
    Cancel.SetBounds(16, 88, 57, 25);
    // Each group is wide enough for its items' marks and texts in the window font.
    ComPort.SetBounds(86, 8, 72, 105);
    BaudRate.SetBounds(164, 8, 72, 105);
    SetTabOrder({&ComPort, &BaudRate, &UnitId, &OK, &Cancel});
    ComPort.SetItems({"Com1", "Com2", "Com3", "Com4"});
    BaudRate.SetItems({"2400", "4800", "9600", "19200", "38400"});
    // Enter is OK and Escape Cancel, as in every dialog of the suite.
    OK.SetDefault(true);
    Cancel.SetCancel(true);
    OK.OnClick = [this] { OKClick(); };
    Cancel.OnClick = [this] { CancelClick(); };
    OnShow = [this] { FormShow(); };
    FormCreate();
}

void TForm2::FormCreate() {
    ShowSettings();
}

// Each opening shows the settings in force: what a Cancel left in the controls is gone.
void TForm2::FormShow() {
    ShowSettings();
}

void TForm2::ShowSettings() {
    UnitId.SetText(std::to_string(settings_.UnitId));
    const int port = settings_.ComPort - 1;
    ComPort.SetItemIndex(port < 0 ? -1 : std::min(port, ComPort.Count() - 1));
    BaudRate.SetItemIndex(2);
    for (int n = 0; n < BaudRate.Count(); ++n)
        if (BaudItemEquals(settings_.BaudRate, BaudRate.Item(n)))
            BaudRate.SetItemIndex(n);
}

void TForm2::OKClick() {
    int unit = 0;
    if (std::sscanf(UnitId.Text().c_str(), "%d", &unit) == 1) {
        const txt::Refusable<std::int32_t> checked = CheckedUnitId(unit);
        if (!checked) {
            dialogs_.MessageBox(checked.Why().reason, "Setup", rt::MB_OK);
            return;
        }
        settings_.UnitId = *checked;
    }
    settings_.ComPort = ComPort.ItemIndex() + 1;
    if (BaudRate.ItemIndex() >= 0)
        settings_.BaudRate = std::atoi(BaudRate.Item(BaudRate.ItemIndex()).c_str());
    SetModalResult(ui::mrOk);
    SetVisible(false);
}

void TForm2::CancelClick() {
    SetModalResult(ui::mrCancel);
    SetVisible(false);
}

}  // namespace flash
