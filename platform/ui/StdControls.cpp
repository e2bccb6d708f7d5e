/*
 * Models the standard controls. Each setter stores a value and tells the widget layer which kind
 * of change happened. The User* entry points take input from the widget, check enabled and showing
 * state where they must, and run handlers under RunGuarded. SetText of the edit and SetChecked of
 * both tick controls run their events by code only when FiresOnCode allows. Radio buttons keep a
 * single checked button per parent by clearing their siblings themselves.
 */
#include "platform/ui/StdControls.h"

#include "platform/ui/Form.h"

namespace ui {

TCaptionControl::TCaptionControl(TControl* parent, std::string name, std::string caption)
    : TControl(parent, std::move(name)), caption_(std::move(caption)) {
    // Captions stand on their parent's background; buttons and panels set their own colour.
    SetParentColor(true);
}

void TCaptionControl::SetCaption(std::string caption) {
    Assign(caption_, std::move(caption), Change::Text);
}

TButton::TButton(TControl* parent, std::string name, std::string caption)
    : TCaptionControl(parent, std::move(name), std::move(caption)) {
    // Undoes the parent colour that the caption base turns on, so the button keeps its own colour.
    SetParentColor(false);
}

void TButton::SetDefault(bool on) {
    Assign(default_, on, Change::Style);
}

void TButton::Click() {
    // The form's modal result is set before OnClick runs; a button outside any form sets nothing.
    if (modalResult_ != mrNone) {
        if (TForm* form = ParentForm())
            form->SetModalResult(modalResult_);
    }
    Fire(OnClick);
}

void TButton::UserClick() {
    // Input on a disabled or hidden button is dropped; Click then runs inside the error guard.
    if (!Enabled() || !Showing())
        return;
    RunGuarded([&] { Click(); });
}

TLabel::TLabel(TControl* parent, std::string name, std::string caption)
    : TCaptionControl(parent, std::move(name), std::move(caption)) {}

void TLabel::SetAlignment(TAlignment alignment) {
    Assign(alignment_, alignment, Change::Style);
}

void TLabel::SetBorderKind(TBorderKind border) {
    Assign(border_, border, Change::Style);
}

void TLabel::SetWordWrap(bool on) {
    Assign(wordWrap_, on, Change::Style);
}

void TLabel::SetTransparent(bool on) {
    Assign(transparent_, on, Change::Style);
}

void TLabel::UserMouseDown(TMouseButton button, int x, int y) {
    // Base mouse handling comes first; only a left press then runs OnClick.
    TControl::UserMouseDown(button, x, y);
    if (button == TMouseButton::Left && OnClick)
        RunGuarded(OnClick);
}

void TLabel::UserDblClick(TMouseButton button, int x, int y) {
    // Only the left button runs OnDblClick; other buttons get the base handling alone.
    TControl::UserDblClick(button, x, y);
    if (button == TMouseButton::Left && OnDblClick)
        RunGuarded(OnDblClick);
}

TEdit::TEdit(TControl* parent, std::string name, std::string text)
    : TControl(parent, std::move(name)), text_(std::move(text)) {
    SetColor(gfx::clWindow);
}

void TEdit::SetText(std::string text) {
    // Compared after the cut: with MaxLength 3 and text "abc", setting "abcd" cuts it to "abc",
    // finds it equal and does nothing.
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_))
        text.resize(static_cast<std::size_t>(maxLength_));
    if (text == text_)
        return;
    text_ = std::move(text);
    Notify(Change::Text);
    if (FiresOnCode())
        Fire(OnChange);
}

void TEdit::SetReadOnly(bool on) {
    Assign(readOnly_, on, Change::Style);
}

void TEdit::SetMaxLength(int length) {
    // A negative length is stored as 0, which means no limit.
    maxLength_ = length < 0 ? 0 : length;
    Notify(Change::Style);
}

void TEdit::SetPasswordChar(char c) {
    Assign(passwordChar_, c, Change::Style);
}

void TEdit::UserSetText(std::string text) {
    if (readOnly_ || !Enabled()) {
        Notify(Change::Text);  // puts the widget back to the model's text
        return;
    }
    // User text obeys the same cut as text set by code, then the equality check drops edits that
    // leave the text as it was.
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_))
        text.resize(static_cast<std::size_t>(maxLength_));
    if (text == text_)
        return;
    text_ = std::move(text);
    Notify(Change::Text);
    if (OnChange)
        RunGuarded(OnChange);
}

void TCheckBox::SetChecked(bool checked) {
    // Setting the same state returns before any notification.
    if (checked == checked_)
        return;
    checked_ = checked;
    Notify(Change::State);
    if (FiresOnCode())
        Fire(OnClick);
}

void TCheckBox::SetAlignment(TAlignment alignment) {
    Assign(alignment_, alignment, Change::Style);
}

void TCheckBox::UserClick() {
    if (!Enabled() || !Showing()) {
        // The model's tick is sent to the widget again and the flip is refused.
        Notify(Change::State);
        return;
    }
    checked_ = !checked_;
    Notify(Change::State);
    if (OnClick)
        RunGuarded(OnClick);
}

// Shared by SetChecked and UserClick. Checking clears every other checked radio button among the
// parent's controls, notifying each one; dynamic_cast skips controls of other kinds. Unchecking
// leaves the siblings alone. The result tells the callers whether this button's state changed, so
// they run OnClick only then.
bool TRadioButton::StoreChecked(bool checked) {
    if (checked == checked_)
        return false;
    checked_ = checked;
    if (checked && Parent()) {
        for (TControl* sibling : Parent()->Controls()) {
            auto* radio = dynamic_cast<TRadioButton*>(sibling);
            if (radio && radio != this && radio->checked_) {
                radio->checked_ = false;
                radio->Notify(Change::State);
            }
        }
    }
    Notify(Change::State);
    return true;
}

void TRadioButton::SetChecked(bool checked) {
    // OnClick runs only when the button becomes checked, never when it is unchecked.
    if (StoreChecked(checked) && checked && FiresOnCode())
        Fire(OnClick);
}

void TRadioButton::UserClick() {
    if (!Enabled() || !Showing()) {
        Notify(Change::State);
        return;
    }
    // A click on a button that is already checked leaves StoreChecked false, so OnClick does not
    // run.
    if (StoreChecked(true) && OnClick)
        RunGuarded(OnClick);
}

TPanel::TPanel(TControl* parent, std::string name, std::string caption)
    : TCaptionControl(parent, std::move(name), std::move(caption)) {
    SetParentColor(false);
}

void TPanel::SetBevelOuter(TBevelKind bevel) {
    Assign(bevel_, bevel, Change::Style);
}

void TPanel::UserMouseDown(TMouseButton button, int x, int y) {
    // Base mouse handling first; a left press then runs OnClick.
    TControl::UserMouseDown(button, x, y);
    if (button == TMouseButton::Left && OnClick)
        RunGuarded(OnClick);
}

TMemo::TMemo(TControl* parent, std::string name) : TControl(parent, std::move(name)) {
    SetColor(gfx::clWindow);
}

void TMemo::SetText(std::string text) {
    Assign(text_, std::move(text), Change::Text);
}

void TMemo::Append(const std::string& text) {
    // Appending nothing sends no notification.
    if (text.empty())
        return;
    text_ += text;
    Notify(Change::Text);
}

// Unlike the rich edit, a final line end adds no empty line: "a\r\nb\r\n" gives {"a","b"}, and an
// empty text gives no lines.
std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text_.size()) {
        std::size_t end = text_.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text_.substr(start));
            break;
        }
        lines.push_back(text_.substr(start, end - start));
        if (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

void TMemo::SetReadOnly(bool on) {
    Assign(readOnly_, on, Change::Style);
}

// Assign reports whether the style changed, so the order notification is sent only on a real
// change.
void TBevel::SetStyle(TBevelKind style) {
    // The style decides whether the bevel lies beneath or over its siblings.
    if (Assign(style_, style, Change::Style))
        Notify(Change::Order);
}

}  // namespace ui
