/*
 * Builds a dialog form from a template: sizes in dialog units become pixels through base units
 * derived from the template's point size, each entry becomes a control model owned by the dialog
 * and found by its id, and radio buttons lying inside a group box become that box's children.
 * Buttons send their ids to Command, which offers each id to the registered command handlers first
 * and closes the dialog on OK or Cancel otherwise. Execute, Create and CreateHidden run
 * SetupWindow before the dialog is shown; a set-up that closes the dialog makes Execute return
 * without showing it.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"

#include <algorithm>

namespace ui {

namespace {
// Template ids of the OK and Cancel commands; a button with the Cancel id is also the dialog's
// cancel button.
constexpr int kOk = 1;
constexpr int kCancel = 2;
// Height in dialog units of a closed combo box: one line of the dialog's font.
constexpr int kComboBoxLineHeight = 12;
}  // namespace

DialogBaseUnits BaseUnitsOf(const std::string& /*fontName*/, int pointSize) {
    // Line height at 96 dpi plus the leading, and the average width of a character of the
    // narrow sans fonts the dialogs were laid out for: 8 points give 6 x 13.
    const int height = (pointSize * 96 + 71) / 72 + 2;
    // The width is the height times 6/13 rounded to nearest: at 10 points the height is (960 + 71)
    // / 72 + 2 = 16 and the width (96 + 6) / 13 = 7. The font name is not used.
    return DialogBaseUnits{(height * 6 + 6) / 13, height};
}

gfx::TRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height;
    // with 6 x 13, x 10 and width 40 give left 15 and right 75. The size is scaled on its own, not
    // as the difference of two scaled edges.
    const int left = x * units.x / 4;
    const int top = y * units.y / 8;
    return gfx::TRect{left, top, left + width * units.x / 4, top + height * units.y / 8};
}

TDialog::TDialog(TForm* parent, const DialogTemplate& dialogTemplate)
    : TDialog(parent, dialogTemplate, nullptr) {}

TDialog::TDialog(TForm* parent, const DialogTemplate& dialogTemplate, TForm* mdiParent)
    : TForm("Dialog" + std::to_string(dialogTemplate.id),
            mdiParent ? TFormStyle::MdiChild : TFormStyle::Normal, mdiParent),
      parent_(parent),
      templateId_(dialogTemplate.id) {
    // Set on the form, so every control made below, having no setting of its own, runs no events
    // on programmatic changes.
    SetCodeChangeEvents(false);
    SetCaption(dialogTemplate.caption);
    if (mdiParent) {
        SetBorderStyle(TFormBorderStyle::Sizeable);
        SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    } else {
        SetBorderStyle(TFormBorderStyle::Dialog);
        SetBorderIcons(biSystemMenu);
        SetPosition(TPosition::ScreenCenter);
    }
    // The template font is set before layout; the base units are computed from its point size, not
    // measured from the font.
    TFont font = Font();
    font.Name = dialogTemplate.fontName;
    font.Size = dialogTemplate.fontSize;
    SetFont(font);
    const DialogBaseUnits units = BaseUnitsOf(dialogTemplate.fontName, dialogTemplate.fontSize);
    const gfx::TRect client =
        DialogUnitsToPixels(units, 0, 0, dialogTemplate.width, dialogTemplate.height);
    SetClientWidth(client.Width());
    SetClientHeight(client.Height());
    // A radio button inside a group box belongs to it: the buttons of one box exclude each
    // other, and those of different boxes do not.
    std::vector<std::pair<TControl*, gfx::TRect>> groups;
    for (const TemplateControl& entry : dialogTemplate.controls) {
        // A combo box's template height includes its dropped-down list; the closed box shows
        // one line.
        const int height = entry.kind == TemplateControlKind::ComboBox
                               ? std::min(entry.height, kComboBoxLineHeight)
                               : entry.height;
        // Example: a combo box 60 units tall in the template is laid out 12 units tall.
        const gfx::TRect r = DialogUnitsToPixels(units, entry.x, entry.y, entry.width, height);
        TControl* parent = this;
        gfx::TPoint origin{0, 0};
        // A radio button joins a box whose area holds it completely; with nested boxes the last
        // one made wins. A box is known only once its entry has been made, so it must come before
        // its radio buttons in the template.
        if (entry.kind == TemplateControlKind::RadioButton)
            for (const auto& [box, area] : groups)
                if (r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right &&
                    r.Bottom <= area.Bottom) {
                    parent = box;
                    origin = {area.Left, area.Top};
                }
        TControl* control = MakeControl(entry, parent);
        if (entry.kind == TemplateControlKind::GroupBox)
            groups.emplace_back(control, r);
        // Bounds are relative to the parent, so a radio button inside a box is shifted by the
        // box's top-left corner.
        control->SetBounds(r.Left - origin.X, r.Top - origin.Y, r.Width(), r.Height());
        // emplace keeps the first control when an id occurs twice.
        byId_.emplace(entry.id, control);
    }
}

TDialog::~TDialog() {
    // The controls go before the form, which they are children of; the last made go first, so
    // a radio button goes before its group box.
    while (!controls_.empty())
        controls_.pop_back();
}

// Every control is made on the dialog itself except radio buttons, which go on the parent the
// constructor chose; controls_ owns all of them in the order made.
TControl* TDialog::MakeControl(const TemplateControl& entry, TControl* parent) {
    const std::string name = "Ctl" + std::to_string(entry.id);
    const int id = entry.id;
    std::unique_ptr<TControl> made;
    switch (entry.kind) {
        case TemplateControlKind::PushButton:
        case TemplateControlKind::DefPushButton: {
            auto button = std::make_unique<TButton>(this, name, entry.text);
            button->SetDefault(entry.kind == TemplateControlKind::DefPushButton);
            // Each button sends its own id to Command when clicked.
            button->SetCancel(id == kCancel);
            button->OnClick = [this, id] { Command(id); };
            made = std::move(button);
            break;
        }
        case TemplateControlKind::Edit:
            made = std::make_unique<TEdit>(this, name, entry.text);
            break;
        case TemplateControlKind::Static:
            made = std::make_unique<TLabel>(this, name, entry.text);
            break;
        case TemplateControlKind::GroupBox:
            made = std::make_unique<TGroupBox>(this, name, entry.text);
            break;
        case TemplateControlKind::CheckBox:
            made = std::make_unique<TCheckBox>(this, name, entry.text);
            break;
        case TemplateControlKind::RadioButton:
            made = std::make_unique<TRadioButton>(parent, name, entry.text);
            break;
        case TemplateControlKind::ListBox:
            made = std::make_unique<TListBox>(this, name);
            break;
        case TemplateControlKind::ComboBox:
            made = std::make_unique<TComboBox>(this, name, TComboStyle::DropDownList);
            break;
        case TemplateControlKind::Icon:
            made = std::make_unique<TImage>(this, name);
            break;
        case TemplateControlKind::Gauge:
            made = std::make_unique<TGauge>(this, name);
            break;
        case TemplateControlKind::TrackBar:
            // A track bar taller than it is wide is vertical.
            made = std::make_unique<TTrackBar>(this, name, entry.height > entry.width);
            break;
        case TemplateControlKind::Memo:
            made = std::make_unique<TMemo>(this, name);
            break;
        case TemplateControlKind::TabControl:
            made = std::make_unique<TTabControl>(this, name);
            break;
    }
    controls_.push_back(std::move(made));
    return controls_.back().get();
}

TControl* TDialog::Item(int id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

std::string TDialog::ItemText(int id) const {
    TControl* control = Item(id);
    // TEdit is tried before TCaptionControl, so an edit answers with its text; an unknown id gives
    // a null control, every cast fails and the result is empty.
    if (auto* edit = dynamic_cast<TEdit*>(control))
        return edit->Text();
    if (auto* captioned = dynamic_cast<TCaptionControl*>(control))
        return captioned->Caption();
    if (auto* combo = dynamic_cast<TComboBox*>(control))
        return combo->Text();
    return {};
}

void TDialog::SetItemText(int id, std::string text) {
    TControl* control = Item(id);
    // Same order of casts as ItemText; an unknown id or an item of another kind is left alone.
    if (auto* edit = dynamic_cast<TEdit*>(control))
        edit->SetText(std::move(text));
    else if (auto* captioned = dynamic_cast<TCaptionControl*>(control))
        captioned->SetCaption(std::move(text));
    else if (auto* combo = dynamic_cast<TComboBox*>(control))
        combo->SetText(std::move(text));
}

bool TDialog::IsChecked(int id) const {
    // An item that is neither a tick box nor a radio button answers false.
    if (auto* check = ItemAs<TCheckBox>(id))
        return check->Checked();
    if (auto* radio = ItemAs<TRadioButton>(id))
        return radio->Checked();
    return false;
}

void TDialog::SetChecked(int id, bool checked) {
    if (auto* check = ItemAs<TCheckBox>(id))
        check->SetChecked(checked);
    else if (auto* radio = ItemAs<TRadioButton>(id))
        radio->SetChecked(checked);
}

void TDialog::Command(int id) {
    // Registered handlers come first; only an unhandled OK or Cancel closes the dialog, with its
    // id as the result, and other unhandled ids do nothing.
    if (commands_.Execute(id))
        return;
    if (id == kOk || id == kCancel)
        CloseWindow(id);
}

bool TDialog::EnterCommand() {
    // The Return key is taken only when OK is handled by a registered command; false leaves the
    // key to the caller.
    if (!commands_.Handles(kOk))
        return false;
    Command(kOk);
    return true;
}

bool TDialog::EscapeCommand() {
    // A cancel button that is disabled or hidden refuses the key.
    if (!Modal() || Item(kCancel))
        return false;
    Command(kCancel);
    return true;
}

int TDialog::Execute() {
    // Reset so a result from an earlier run does not end this one; SetupWindow may call
    // CloseWindow, which sets result_.
    result_ = 0;
    SetupWindow();
    if (result_ != 0)
        return result_;  // the set-up already ended the dialog
    return ShowModal();
}

void TDialog::Create() {
    // The set-up runs while the dialog is still hidden.
    CreateHidden();
    Show();
}

void TDialog::CreateHidden() {
    result_ = 0;
    SetupWindow();
}

void TDialog::CloseWindow(int result) {
    result_ = result;
    // A modeless dialog is hidden, not destroyed, and result_ keeps the id it was closed with.
    if (Modal())
        SetModalResult(result);
    else
        Hide();
}

}  // namespace ui
