#include "pultrix/shell/UnitPanel.h"

#include <algorithm>

#include "platform/runtime/EventLoop.h"
#include "platform/text/NumberText.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mnemonic.h"
#include "pultrix/shell/InputFilters.h"
#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

std::string Suffix(int unit) {
    return unit == 1 ? std::string() : std::to_string(unit);
}

// The panel commands of unit 1, by the step they stand for; units 2 to 4 add 100 times the unit.
enum PanelStep : int {
    kForward = 7,
    kReverse = 8,
    kStop = 9,
    kRunSource = 11,
    kSendReference = 12
};

int PanelCommand(int unit, int step) {
    return unit == 1 ? step : 100 * unit + step;
}

// The reference source command: 10 for unit 1, 200, 300, 400 for units 2 to 4.
int ReferenceSourceCommand(int unit) {
    return unit == 1 ? 10 : 100 * unit;
}

// Index of "Com" in the source choices.
constexpr int kSourceCom = 2;

}  // namespace

TFormPanel::UnitRow::UnitRow(ui::TControl* parent, int unit)
    : unit(unit),
      Panel(parent, "Panel" + std::to_string(unit), std::to_string(unit) + ":-"),
      GBRef(parent, "GBRef" + std::to_string(unit), " Reference value "),
      EditRef(&GBRef, "EditRef" + Suffix(unit), "0"),
      LabelPercent(&GBRef, "LabelPercent" + Suffix(unit), "%"),
      BT_Send(&GBRef, "BT_Send" + Suffix(unit), "-->"),
      GBRun(parent, "GBRun" + std::to_string(unit), " Start / Stop control "),
      BT_Rev(&GBRun, "BT_Rev" + Suffix(unit), "REVERSE"),
      BT_Stp(&GBRun, "BT_Stp" + Suffix(unit), "RESET"),
      BT_Fwd(&GBRun, "BT_Fwd" + Suffix(unit), "FORWARD"),
      BTStart(parent, "BTStart" + Suffix(unit), "START"),
      BTStop(parent, "BTStop" + Suffix(unit), "STOP"),
      RGRefsource(parent, "RGRefsource" + Suffix(unit),
                  unit == 1 ? " Reference source " : " Reference source"),
      RGStStpsource(parent, "RGStStpsource" + Suffix(unit), " Start / Stop source ") {
    const int top = 8 + (unit - 1) * 192;
    // The row's panel, groups and controls beside them, measured from the row's top.
    ui::Place(
        {
            {Panel, 8, 0, 249, 25},
            {GBRef, 8, 32, 249, 57},
            {GBRun, 8, 96, 249, 57},
            {BTStart, 264, 40, 89, 41},
            {BTStop, 264, 104, 89, 41},
            {RGRefsource, 400, 32, 129, 89},
            {RGStStpsource, 536, 32, 129, 89},
        },
        top);
    // Inside the reference and run groups.
    ui::Place({
        {EditRef, 8, 20, 81, 21},
        {LabelPercent, 94, 24, 12, 13},
        {BT_Send, 112, 18, 49, 25},
        {BT_Rev, 8, 20, 73, 25},
        {BT_Stp, 88, 20, 73, 25},
        {BT_Fwd, 168, 20, 73, 25},
    });
    for (ui::TRadioGroup* group : {&RGRefsource, &RGStStpsource})
        group->SetItems({"Remote", "Keyboard", "Com"});
    SetReferenceCaption(GBRef.Caption());
    // The groups would follow the window's navy, where their black captions, texts and choice
    // marks could not be read: they stand on the button face colour instead.
    for (ui::TControl* group :
         std::initializer_list<ui::TControl*>{&GBRef, &GBRun, &RGRefsource, &RGStStpsource})
        group->SetColor(gfx::clBtnFace);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &Panel, &GBRef, &GBRun, &BTStart, &BTStop, &RGRefsource, &RGStStpsource})
        control->SetVisible(false);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &EditRef, &BT_Send, &BT_Rev, &BT_Stp, &BT_Fwd, &BTStart, &BTStop})
        control->SetEnabled(false);
}

// The reference field has no label of its own: it is read by its group's caption and its unit
// ("Reference value 2"), so that the four rows read apart.
void TFormPanel::UnitRow::SetReferenceCaption(const std::string& caption) {
    GBRef.SetCaption(caption);
    std::string name = ui::WithoutMnemonic(caption);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    EditRef.SetAccessibleName((name.empty() ? name : name + " ") + std::to_string(unit));
}

// The program's host tells whether the sequencer may start a job.
TFormPanel::TFormPanel(TFormMain& main, PultrixHost& host)
    : ui::TForm("FormPanel", ui::TFormStyle::MdiChild, &main), main_(main), host_(host) {
    SetCaption("Inverter Control");
    SetBorderStyle(ui::TFormBorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    SetColor(gfx::clNavy);
    SetClientWidth(1073);
    SetClientHeight(197);
    BTExtra.SetBounds(264, 8, 25, 25);
    BTExtra.SetVisible(false);
    for (int unit = 1; unit <= 4; ++unit) {
        auto row = std::make_unique<UnitRow>(this, unit);
        ui::Wire(*this,
                 {
                     {row->BT_Send.OnClick, &TFormPanel::SendReferenceClick},
                     {row->BT_Rev.OnClick, &TFormPanel::ReverseClick},
                     {row->BT_Stp.OnClick, &TFormPanel::ResetClick},
                     {row->BT_Fwd.OnClick, &TFormPanel::ForwardClick},
                     {row->BTStart.OnClick, &TFormPanel::StartClick},
                     {row->BTStop.OnClick, &TFormPanel::StopClick},
                     {row->RGRefsource.OnClick, &TFormPanel::ReferenceSourceClick},
                     {row->RGStStpsource.OnClick, &TFormPanel::RunSourceClick},
                     {row->EditRef.OnChange, &TFormPanel::EditRefChange},
                     {row->EditRef.OnExit, &TFormPanel::EditRefExit},
                 },
                 unit);
        row->EditRef.OnKeyDown = [this, unit](int& key) { EditRefKeyDown(unit, key); };
        rows_[static_cast<std::size_t>(unit - 1)] = std::move(row);
    }
    seenWidth_ = Width();
    seenHeight_ = Height();
    OnResize = [this] { FormResize(); };
}

void TFormPanel::SetCommand(int code) {
    // While a recording runs its next tick carries the command out; with no channel active
    // nothing is sent until a channel is activated.
    main_.Sequencer.StartJob(
        {.command = static_cast<comm::CommandCode>(code), .armTimer = host_.StartAvailable()});
}

void TFormPanel::ForwardClick(int unit) {
    SetCommand(PanelCommand(unit, kForward));
}

void TFormPanel::StartClick(int unit) {
    SetCommand(PanelCommand(unit, kForward));
}

void TFormPanel::ReverseClick(int unit) {
    SetCommand(PanelCommand(unit, kReverse));
}

void TFormPanel::ResetClick(int unit) {
    SetCommand(PanelCommand(unit, kStop));
}

void TFormPanel::StopClick(int unit) {
    SetCommand(PanelCommand(unit, kStop));
}

void TFormPanel::SendReferenceClick(int unit) {
    SetCommand(PanelCommand(unit, kSendReference));
}

void TFormPanel::ReferenceSourceClick(int unit) {
    SetCommand(ReferenceSourceCommand(unit));
    UnitRow& row = Unit(unit);
    const bool com = row.RGRefsource.ItemIndex() == kSourceCom;
    row.EditRef.SetEnabled(com);
    row.BT_Send.SetEnabled(com);
}

void TFormPanel::RunSourceClick(int unit) {
    SetCommand(PanelCommand(unit, kRunSource));
    UnitRow& row = Unit(unit);
    const bool com = row.RGStStpsource.ItemIndex() == kSourceCom;
    for (ui::TButton* button : {&row.BT_Fwd, &row.BT_Stp, &row.BT_Rev, &row.BTStart, &row.BTStop})
        button->SetEnabled(com);
}

void TFormPanel::EditRefChange(int unit) {
    ui::TEdit& field = Unit(unit).EditRef;
    const std::string digits = DigitsOnly(field.Text());
    if (digits != field.Text())
        field.SetText(digits);
}

// Enter: the field cut to 100 (an empty field raises the conversion error and sets no command),
// the send command set, and the field held disabled while pending messages run once.
void TFormPanel::EditRefKeyDown(int unit, int& key) {
    if (key != ui::keys::Return)
        return;
    ui::TEdit& field = Unit(unit).EditRef;
    field.SetText(CapReferencePercent(field.Text()));
    SetCommand(PanelCommand(unit, kSendReference));
    field.SetEnabled(false);
    rt::ProcessMessages();
    field.SetEnabled(true);
}

void TFormPanel::EditRefExit(int unit) {
    ui::TEdit& field = Unit(unit).EditRef;
    field.SetText(CapReferencePercent(field.Text()));
}

// Only a change of size counts: the window's bounds also change when it is merely moved.
void TFormPanel::FormResize() {
    const bool resized = Width() != seenWidth_ || Height() != seenHeight_;
    seenWidth_ = Width();
    seenHeight_ = Height();
    if (!resized || WindowState() != ui::TWindowState::Normal)
        return;
    if (Width() > kMaxWidth || Height() > kMaxHeight)
        SetBounds(Left(), Top(), std::min(Width(), kMaxWidth), std::min(Height(), kMaxHeight));
}

void TFormPanel::ShowGroups(int unit, const comm::PanelMap& map) {
    UnitRow& row = Unit(unit);
    if (map.ShowsReferenceSource())
        row.RGRefsource.SetVisible(true);
    if (map.ShowsRunSource())
        row.RGStStpsource.SetVisible(true);
    if (map.ShowsInverterGroup()) {
        row.GBRef.SetVisible(true);
        row.GBRun.SetVisible(true);
    }
    if (map.ShowsStartStopGroup()) {
        row.BTStart.SetVisible(true);
        row.BTStop.SetVisible(true);
    }
}

void TFormPanel::ResetUnit(int unit) {
    UnitRow& row = Unit(unit);
    for (ui::TControl* group :
         std::initializer_list<ui::TControl*>{&row.GBRef, &row.GBRun, &row.BTStart, &row.BTStop,
                                              &row.RGRefsource, &row.RGStStpsource})
        group->SetVisible(false);
    row.Panel.SetCaption(std::to_string(unit) + ":");
    row.Panel.SetVisible(false);
    row.RGRefsource.SetItemIndex(-1);
    row.RGStStpsource.SetItemIndex(-1);
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{&row.BT_Rev, &row.BT_Stp, &row.BT_Fwd, &row.BT_Send,
                                              &row.BTStart, &row.BTStop, &row.EditRef})
        control->SetEnabled(false);
}

}  // namespace pultrix
