#include "pultrix/shell/Setup.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "platform/ui/Layout.h"
#include "platform/ui/Mnemonic.h"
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
    PlaceControls(channel);
    SetUpLinkFields(channel);
    SetUpDataFileFields();
}

void TFormSet::ChannelRow::PlaceControls(int channel) {
    const int top = 24 + (channel - 1) * 88;
    // The row's group box and the controls beside it, measured from the row's top.
    ui::Place(
        {
            {GroupBox, 8, 0, 577, 81},
            {TypeText, 592, 8, 137, 17},
            {VersionText, 736, 8, 81, 17},
            {DataFileButton, 592, 40, 137, 25},
            {Selection, 8, 0, 137, 81},
            {FileNameAuto, 152, 8, 289, 17},
            {FileNameMan, 152, 32, 289, 45},
            {BTAdd, 448, 8, 65, 25},
            {BTClear, 448, 44, 65, 25},
        },
        top);
    // Inside the group box: the channel number left of the Activate box, under their headings.
    ui::Place({
        {Activate, 4, 16, 53, 17},
        {Serial, 60, 8, 97, 17},
        {TcpIp, 60, 28, 97, 17},
        {UnitAddress, 160, 12, 57, 22},
        {Port, 224, 12, 105, 21},
        {BaudRate, 336, 12, 105, 21},
        {LineFormat, 448, 12, 105, 21},
        {IpCaption, 160, 44, 57, 13},
        {IpAddress, 224, 40, 217, 21},
    });
}

void TFormSet::ChannelRow::SetUpLinkFields(int channel) {
    Activate.SetAlignment(ui::TAlignment::LeftJustify);
    Serial.SetChecked(true);
    UnitAddress.SetMinValue(1);
    UnitAddress.SetMaxValue(255);
    UnitAddress.SetValue(channel);
    for (int k = 1; k <= 8; ++k)
        Port.AddItem("COM " + std::to_string(k));
    Port.SetItemIndex(0);
    BaudRate.SetItems({"2400", "4800", "9600", "19200", "38400"});
    if (channel == 1)
        BaudRate.AddItem("57600");
    BaudRate.SetItemIndex(2);
    LineFormat.SetItems({"N,8,1", "N,8,2", "E,8,1", "O,8,1"});
    IpAddress.SetEnabled(false);
}

void TFormSet::ChannelRow::SetUpDataFileFields() {
    TypeText.SetBorderKind(ui::TBorderKind::Sunken);
    VersionText.SetBorderKind(ui::TBorderKind::Sunken);
    DeviceName.SetVisible(false);

    Selection.SetItems({"Automatic", "Manual"});
    Selection.SetItemIndex(0);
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

    PlaceControls();
    SetUpAdvancedSettings();
    MakeChannelRows();
    EditTimer.OnChange = [this] { EditTimerChange(); };
    EditTimer.OnKeyDown = [this](int& key) { EditTimerKeyDown(key); };
    SET_L1.OnChange = [this] { NameFieldsByHeadings(); };
    NameFieldsByHeadings();

    // Right after creation the window hides its advanced settings.
    SetHeight(kStandardHeight);
}

void TFormSet::PlaceControls() {
    ui::Place({
        // Below the channel rows, all inside the standard height's client area.
        {SET_L3, 600, 374, 100, 13},
        {SET_L4, 16, 374, 200, 13},
        {SET_L5, 16, 390, 100, 13},
        {SET_L6, 120, 390, 100, 13},
        {SET_L7, 224, 390, 100, 13},
        {AdCBReadDefault, 16, 408, 801, 17},
        {GroupBoxAdvanced, 8, 456, 817, 137},
        // Inside the advanced settings.
        {GroupBoxFault, 8, 16, 305, 113},
        {GroupBoxComm, 320, 16, 257, 113},
        {AdCBSaveSettings, 584, 24, 225, 17},
        {AdCBPortScan, 584, 48, 225, 17},
        {CBOpenPort, 584, 72, 225, 17},
        // Inside the fault handling group.
        {AdCBIgnoreFault, 8, 16, 289, 17},
        {LabelTimer, 8, 40, 180, 13},
        {EditTimer, 200, 36, 57, 21},
        {LabelAttempts, 8, 64, 180, 13},
        {AdNumberAttempts, 200, 60, 57, 22},
        {LabelRetry, 8, 88, 180, 13},
        {AdLabelAttempt, 200, 86, 57, 17},
        // Inside the communication group.
        {ExportGuru, 8, 16, 241, 17},
        {GuruNote1, 8, 40, 241, 13},
        {GuruNote2, 8, 56, 241, 13},
        {GuruNote3, 8, 72, 241, 13},
    });
}

void TFormSet::SetUpAdvancedSettings() {
    for (ui::TCheckBox* box :
         {&AdCBReadDefault, &AdCBIgnoreFault, &AdCBSaveSettings, &AdCBPortScan, &CBOpenPort})
        box->SetChecked(true);
    AdNumberAttempts.SetMinValue(0);
    AdNumberAttempts.SetMaxValue(25);
    AdNumberAttempts.SetValue(15);
    AdLabelAttempt.SetBorderKind(ui::TBorderKind::Sunken);
}

void TFormSet::MakeChannelRows() {
    for (int channel = 1; channel <= kChannels; ++channel) {
        auto row = std::make_unique<ChannelRow>(this, channel);
        ui::Wire(*this,
                 {
                     {row->Activate.OnClick, &TFormSet::ActivateClick},
                     {row->Port.OnChange, &TFormSet::PortChange},
                     {row->Port.OnDropDown, &TFormSet::PortDropDown},
                     {row->BTAdd.OnClick, &TFormSet::AddClick},
                     {row->BTClear.OnClick, &TFormSet::ClearClick},
                     {row->Selection.OnClick, &TFormSet::SelectionClick},
                     {row->Serial.OnClick, &TFormSet::SerialClick},
                     {row->TcpIp.OnClick, &TFormSet::TcpIpClick},
                     {row->DataFileButton.OnClick, &TFormSet::DataFileSelectionClick},
                 },
                 channel);
        rows_[static_cast<std::size_t>(channel - 1)] = std::move(row);
    }
}

void TFormSet::NameFieldsByHeadings() {
    enum Column { kChannel, kActivate, kUnit, kPort, kBaudRate, kParity };
    std::string channel = SET_L1.Heading(kChannel);
    // "Channel" reads as a word inside the name: "Activate channel 1".
    if (!channel.empty())
        channel[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(channel[0])));
    for (const auto& row : rows_) {
        if (!row)
            continue;
        // What names a control and the row's channel: "Unit channel 2", so that the rows read
        // apart.
        const auto inRow = [&](const std::string& what) {
            std::string name;
            for (const std::string& part : {what, channel, row->Activate.Caption()})
                if (!part.empty())
                    name += (name.empty() ? "" : " ") + part;
            return name;
        };
        row->Activate.SetAccessibleName(inRow(SET_L1.Heading(kActivate)));
        // Each field is named by its column's heading and its channel, and by nothing else: a
        // screen reader speaks the label a field is labelled by in place of its name, and the
        // heading (or the row's "IP address" caption) is the same for all four channels.
        const std::pair<ui::TControl*, Column> fields[] = {{&row->UnitAddress, kUnit},
                                                           {&row->Port, kPort},
                                                           {&row->BaudRate, kBaudRate},
                                                           {&row->LineFormat, kParity}};
        for (const auto& [field, column] : fields)
            field->SetAccessibleName(inRow(SET_L1.Heading(column)));
        row->IpAddress.SetAccessibleName(inRow(row->IpCaption.Caption()));
        // The row's choices and buttons read the same in every row but for their channel.
        for (ui::TCaptionControl* choice : std::initializer_list<ui::TCaptionControl*>{
                 &row->Serial, &row->TcpIp, &row->DataFileButton, &row->BTAdd, &row->BTClear})
            choice->SetAccessibleName(inRow(ui::WithoutMnemonic(choice->Caption())));
        row->Selection.SetAccessibleName(inRow(row->Selection.Caption()));
        // The list of the device files chosen by hand stands beside its choice, "Manual".
        row->FileNameMan.SetAccessibleName(
            inRow(row->Selection.Count() > 1 ? row->Selection.Item(1) : std::string()));
    }
}

std::string TFormSet::TypeFieldHeading() const {
    const ui::TStaticText& field = Channel(1).TypeText;
    return SET_L2.HeadingOver(field.Left(), field.Left() + field.Width());
}

}  // namespace pultrix
