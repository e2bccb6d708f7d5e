#include "pultrix/shell/Setup.h"

#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

struct RowNames {
    const char* serial;
    const char* tcp;
    const char* selection;
};

// The radio buttons and radio groups of the four channels are numbered irregularly.
constexpr RowNames kRowNames[TFormSet::kChannels] = {
    {"RadioButton1", "RadioButton2", "RadioGroup2"},
    {"RadioButton3", "RadioButton6", "RadioGroup1"},
    {"RadioButton4", "RadioButton7", "RadioGroup3"},
    {"RadioButton5", "RadioButton8", "RadioGroup4"},
};

std::string N(const char* stem, int channel) {
    return stem + std::to_string(channel);
}

}  // namespace

TFormSet::ChannelRow::ChannelRow(ui::TControl* parent, int channel)
    : GroupBox(parent, N("GroupBox", channel)),
      Activate(&GroupBox, N("CheckBox", channel), std::to_string(channel)),
      Serial(&GroupBox, kRowNames[channel - 1].serial, "RS232/RS485"),
      TcpIp(&GroupBox, kRowNames[channel - 1].tcp, "TCP/IP"),
      UnitAddress(&GroupBox, N("SET_SE", channel)),
      Port(&GroupBox, N("SET_CB_PO", channel)),
      BaudRate(&GroupBox, N("SET_CB_B", channel)),
      LineFormat(&GroupBox, N("SET_CB_PA", channel), ui::TComboStyle::DropDownList),
      IpCaption(&GroupBox, N("LabelIp", channel), "IP address"),
      IpAddress(&GroupBox, N("IPaddress", channel)),
      TypeText(parent, N("SET_ST_Type", channel)),
      VersionText(parent, N("SET_ST_Version", channel)),
      DeviceName(parent, N("SET_ST_Name", channel)),
      DataFileButton(parent, N("Button", channel), "Data File Selection"),
      Selection(parent, kRowNames[channel - 1].selection, "Data File Selection"),
      FileNameAuto(parent, N("FileNameCh", channel) + "Auto"),
      FileNameMan(parent, N("FileNameCh", channel) + "Man"),
      BTAdd(parent, N("BTAdd", channel), "Add"),
      BTClear(parent, N("BTClear", channel), "Clear") {
    const int top = 24 + (channel - 1) * 88;
    GroupBox.SetBounds(8, top, 577, 81);
    Activate.SetBounds(8, 16, 33, 17);
    Serial.SetBounds(48, 8, 97, 17);
    Serial.SetChecked(true);
    TcpIp.SetBounds(48, 28, 97, 17);
    UnitAddress.SetBounds(152, 12, 57, 22);
    UnitAddress.SetMinValue(1);
    UnitAddress.SetMaxValue(255);
    UnitAddress.SetValue(channel);
    Port.SetBounds(216, 12, 105, 21);
    for (int k = 1; k <= 8; ++k)
        Port.AddItem("COM " + std::to_string(k));
    Port.SetItemIndex(0);
    BaudRate.SetBounds(328, 12, 105, 21);
    BaudRate.SetItems({"2400", "4800", "9600", "19200", "38400"});
    if (channel == 1)
        BaudRate.AddItem("57600");
    BaudRate.SetItemIndex(2);
    LineFormat.SetBounds(440, 12, 105, 21);
    LineFormat.SetItems({"N,8,1", "N,8,2", "E,8,1", "O,8,1"});
    IpCaption.SetBounds(152, 44, 57, 13);
    IpAddress.SetBounds(216, 40, 217, 21);
    IpAddress.SetEnabled(false);

    TypeText.SetBounds(592, top + 8, 137, 17);
    TypeText.SetBorderKind(ui::TBorderKind::Sunken);
    VersionText.SetBounds(736, top + 8, 81, 17);
    VersionText.SetBorderKind(ui::TBorderKind::Sunken);
    DeviceName.SetVisible(false);
    DataFileButton.SetBounds(592, top + 40, 137, 25);

    Selection.SetBounds(8, top, 137, 81);
    Selection.SetItems({"Automatic", "Manual"});
    Selection.SetItemIndex(0);
    FileNameAuto.SetBounds(152, top + 8, 289, 17);
    FileNameMan.SetBounds(152, top + 32, 289, 45);
    BTAdd.SetBounds(448, top + 8, 65, 25);
    BTClear.SetBounds(448, top + 44, 65, 25);
    BTAdd.SetEnabled(false);
    BTClear.SetEnabled(false);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &Selection, &FileNameAuto, &FileNameMan, &BTAdd, &BTClear})
        control->SetVisible(false);
}

// The program's host carries the channel reset and the recorder's part of an activation.
TFormSet::TFormSet(TFormMain& main, PultrixHost& host)
    : ui::TForm("FormSet", ui::TFormStyle::MdiChild, &main), main_(main), host_(host) {
    SetCaption("Setup");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetClientWidth(831);
    SetClientHeight(602);

    // Below the channel rows, all inside the standard height's client area.
    SET_L3.SetBounds(600, 374, 100, 13);
    SET_L4.SetBounds(16, 374, 200, 13);
    SET_L5.SetBounds(16, 390, 100, 13);
    SET_L6.SetBounds(120, 390, 100, 13);
    SET_L7.SetBounds(224, 390, 100, 13);
    AdCBReadDefault.SetBounds(16, 408, 801, 17);
    AdCBReadDefault.SetChecked(true);

    GroupBoxAdvanced.SetBounds(8, 456, 817, 137);
    GroupBoxFault.SetBounds(8, 16, 305, 113);
    AdCBIgnoreFault.SetBounds(8, 16, 289, 17);
    AdCBIgnoreFault.SetChecked(true);
    LabelTimer.SetBounds(8, 40, 180, 13);
    EditTimer.SetBounds(200, 36, 57, 21);
    LabelAttempts.SetBounds(8, 64, 180, 13);
    AdNumberAttempts.SetBounds(200, 60, 57, 22);
    AdNumberAttempts.SetMinValue(0);
    AdNumberAttempts.SetMaxValue(25);
    AdNumberAttempts.SetValue(15);
    LabelRetry.SetBounds(8, 88, 180, 13);
    AdLabelAttempt.SetBounds(200, 86, 57, 17);
    AdLabelAttempt.SetBorderKind(ui::TBorderKind::Sunken);
    GroupBoxComm.SetBounds(320, 16, 257, 113);
    ExportGuru.SetBounds(8, 16, 241, 17);
    GuruNote1.SetBounds(8, 40, 241, 13);
    GuruNote2.SetBounds(8, 56, 241, 13);
    GuruNote3.SetBounds(8, 72, 241, 13);
    AdCBSaveSettings.SetBounds(584, 24, 225, 17);
    AdCBSaveSettings.SetChecked(true);
    AdCBPortScan.SetBounds(584, 48, 225, 17);
    AdCBPortScan.SetChecked(true);
    CBOpenPort.SetBounds(584, 72, 225, 17);
    CBOpenPort.SetChecked(true);

    for (int channel = 1; channel <= kChannels; ++channel) {
        auto row = std::make_unique<ChannelRow>(this, channel);
        row->Activate.OnClick = [this, channel] { ActivateClick(channel); };
        row->Port.OnChange = [this, channel] { PortChange(channel); };
        row->Port.OnDropDown = [this, channel] { PortDropDown(channel); };
        row->BTAdd.OnClick = [this, channel] { AddClick(channel); };
        row->BTClear.OnClick = [this, channel] { ClearClick(channel); };
        row->Selection.OnClick = [this, channel] { SelectionClick(channel); };
        row->Serial.OnClick = [this, channel] { SerialClick(channel); };
        row->TcpIp.OnClick = [this, channel] { TcpIpClick(channel); };
        row->DataFileButton.OnClick = [this, channel] { DataFileSelectionClick(channel); };
        rows_[static_cast<std::size_t>(channel - 1)] = std::move(row);
    }
    EditTimer.OnChange = [this] { EditTimerChange(); };
    EditTimer.OnKeyDown = [this](int& key) { EditTimerKeyDown(key); };

    // Right after creation the window hides its advanced settings.
    SetHeight(kStandardHeight);
}

}  // namespace pultrix
