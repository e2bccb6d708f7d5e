/*
 * List controls share a string list and a selected index, where -1 means none; StoreIndex
 * normalises the index, notifies and reports a change. Setters called from code fire no change
 * event, except TRadioGroup::SetItemIndex when FiresOnCode allows it. The User methods fire them.
 * TComboBox keeps its text apart from the index; stepped_ marks an entry shown by stepping and not
 * yet chosen, so choosing it next still fires OnChange.
 */
#include "platform/ui/ListControls.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/DialogUnits.h"

namespace ui {

// The index survives if it is still in range, even when a different string now sits at it.
void TListControl::SetItems(TStrings items) {
    items_ = std::move(items);
    if (itemIndex_ >= Count())
        itemIndex_ = -1;
    Notify(Change::Items);
    ItemsChanged();
}

void TListControl::AddItem(std::string item) {
    items_.push_back(std::move(item));
    Notify(Change::Items);
    ItemsChanged();
}

// Throws std::out_of_range for any index outside 0..Count()-1.
void TListControl::SetItem(int index, std::string item) {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds");
    items_[static_cast<std::size_t>(index)] = std::move(item);
    Notify(Change::Items);
    ItemsChanged();
}

// Returns the first exact, case-sensitive match, or -1.
int TListControl::IndexOf(const std::string& text) const {
    const auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListControl::Clear() {
    items_.clear();
    itemIndex_ = -1;
    Notify(Change::Items);
    ItemsChanged();
}

// Any index outside -1..Count()-1 becomes -1; for example, 7 in a list of 5 becomes -1. Callers
// use the result to act only on a real change.
bool TListControl::StoreIndex(int index) {
    if (index < -1 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return false;
    itemIndex_ = index;
    Notify(Change::State);
    return true;
}

TComboBox::TComboBox(TControl* parent, std::string name, TComboStyle style)
    : TListControl(parent, std::move(name)), style_(style) {
    SetColor(gfx::clWindow);
}

void TComboBox::SetStyle(TComboStyle style) {
    Assign(style_, style, Change::Style);
}

// A choose-only list cannot show text that is not in it, so that text is cleared. The index
// follows the text's first match.
void TComboBox::SetText(std::string text) {
    stepped_ = false;
    const int index = IndexOf(text);
    if (style_ == TComboStyle::DropDownList && index < 0)
        text.clear();
    StoreIndex(index);
    if (text == text_)
        return;
    text_ = std::move(text);
    Notify(Change::Text);
}

void TComboBox::SetItemIndex(int index) {
    stepped_ = false;
    StoreIndex(index);
    std::string text = ItemIndex() >= 0 ? Item(ItemIndex()) : std::string();
    if (text == text_)
        return;
    text_ = std::move(text);
    Notify(Change::Text);
}

void TComboBox::Clear() {
    TListControl::Clear();
    if (text_.empty())
        return;
    text_.clear();
    Notify(Change::Text);
}

// Called after every change to the items, after Notify(Items).
void TComboBox::ItemsChanged() {
    // An entry that was shown and is gone leaves the choose-only list without a text.
    if (style_ == TComboStyle::DropDownList && ItemIndex() < 0 && !text_.empty()) {
        text_.clear();
        Notify(Change::Text);
    }
}

// A disabled control or an out-of-range index only notifies State, with nothing changed.
void TComboBox::UserSelect(int index) {
    if (!Enabled() || index < 0 || index >= Count()) {
        Notify(Change::State);
        return;
    }
    StoreIndex(index);
    // Counts stepped_ as a change, so choosing the entry that stepping already showed still fires
    // OnChange.
    const bool textChanged = text_ != Item(index) || stepped_;
    stepped_ = false;
    text_ = Item(index);
    Notify(Change::Text);
    // Choosing the entry already shown changes nothing, as in the old control.
    if (textChanged && OnChange)
        RunGuarded(OnChange);
}

// With keysChoose_ a step is a selection. Otherwise the entry's text is shown without OnChange and
// is marked as stepped.
void TComboBox::UserStep(int index) {
    if (keysChoose_)
        return UserSelect(index);
    if (!Enabled() || index < 0 || index >= Count()) {
        Notify(Change::State);
        return;
    }
    StoreIndex(index);
    stepped_ = true;
    if (text_ == Item(index))
        return;
    text_ = Item(index);
    Notify(Change::Text);
}

// Typed text is refused when the control is disabled or choose-only, and only Text is notified.
// Otherwise the index follows the first matching entry, or -1.
void TComboBox::UserSetText(std::string text) {
    if (!Enabled() || style_ == TComboStyle::DropDownList) {
        Notify(Change::Text);
        return;
    }
    if (text == text_)
        return;
    text_ = std::move(text);
    StoreIndex(IndexOf(text_));
    if (!keysChoose_)
        stepped_ = true;
    Notify(Change::Text);
    if (keysChoose_ && OnChange)
        RunGuarded(OnChange);
}

void TComboBox::UserDropDown() {
    if (!Enabled())
        return;
    if (OnDropDown)
        RunGuarded(OnDropDown);
}

TListBox::TListBox(TControl* parent, std::string name) : TListControl(parent, std::move(name)) {
    SetColor(gfx::clWindow);
}

void TListBox::SetItemIndex(int index) {
    StoreIndex(index);
}

// Example: with 10 items, 15 becomes 9; an empty list keeps 0.
void TListBox::SetTopIndex(int index) {
    index = std::clamp(index, 0, std::max(0, Count() - 1));
    if (index == topIndex_)
        return;
    topIndex_ = index;
    Notify(Change::State);
}

void TListBox::SetTabStops(std::vector<int> dialogUnits) {
    Assign(tabStops_, std::move(dialogUnits), Change::Style);
}

// Each stop is converted as a horizontal dialog unit with the list's current font, so the stops
// follow font changes.
std::vector<int> TListBox::TabStopPixels() const {
    const DialogBaseUnits units = BaseUnitsOf(Font().Name, Font().Size);
    std::vector<int> pixels;
    pixels.reserve(tabStops_.size());
    for (int stop : tabStops_)
        pixels.push_back(DialogUnitsToPixels(units, stop, 0, 0, 0).Left);
    return pixels;
}

void TListBox::UserDblClick(TMouseButton button, int x, int y) {
    TListControl::UserDblClick(button, x, y);
    if (button == TMouseButton::Left && OnDblClick)
        RunGuarded(OnDblClick);
}

// OnClick fires even when the index is unchanged, since StoreIndex's result is not checked.
void TListBox::UserSelect(int index) {
    if (!Enabled() || index < 0 || index >= Count())
        return;
    StoreIndex(index);
    if (OnClick)
        RunGuarded(OnClick);
}

TRadioGroup::TRadioGroup(TControl* parent, std::string name, std::string caption)
    : TListControl(parent, std::move(name)), caption_(std::move(caption)) {
    SetParentColor(true);
}

void TRadioGroup::SetCaption(std::string caption) {
    Assign(caption_, std::move(caption), Change::Text);
}

// Any value below 1 is stored as 1.
void TRadioGroup::SetColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == columns_)
        return;
    columns_ = columns;
    Notify(Change::Style);
}

// OnClick fires only when the index changed to a real entry.
void TRadioGroup::SetItemIndex(int index) {
    if (StoreIndex(index) && ItemIndex() >= 0 && FiresOnCode())
        Fire(OnClick);
}

void TRadioGroup::UserSelect(int index) {
    if (!Enabled() || index < 0 || index >= Count()) {
        Notify(Change::State);
        return;
    }
    // Choosing the entry already selected fires no OnClick.
    if (StoreIndex(index) && OnClick)
        RunGuarded(OnClick);
}

}  // namespace ui
