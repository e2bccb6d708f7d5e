/*
 * Keeps a tree of menu items joined by non-owning parent and child pointers, and reports every
 * real change to the form that shows the menu. Constructor and destructor link and unlink an item
 * in both directions, so neither side keeps a pointer to an item that has gone. Each setter that
 * changes a value calls Changed, which climbs to the root and, when the root is a TMainMenu
 * attached to a form, asks that form to bring its menu up to date. User entry points run their
 * handlers inside RunGuarded.
 */
#include "platform/ui/Menu.h"

#include <algorithm>

#include "platform/ui/Form.h"

namespace ui {

TMenuItem::TMenuItem(TMenuItem* parent, std::string name, std::string caption)
    : name_(std::move(name)), parent_(parent), caption_(std::move(caption)) {
    if (parent_) {
        // The parent is told at once, so a form showing the tree picks up the new item.
        parent_->items_.push_back(this);
        parent_->Changed();
    }
}

TMenuItem::~TMenuItem() {
    // Children outlive their parent: each loses its parent pointer and becomes the root of its own
    // tree.
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    if (parent_) {
        std::erase(parent_->items_, this);
        parent_->Changed();
    }
}

TMainMenu::~TMainMenu() {
    // Runs before the TMenuItem destructor, so the form stops pointing at the menu while it is
    // still whole.
    if (form_)
        form_->SetMenu(nullptr);
}

void TMenuItem::Changed() {
    TMenuItem* root = this;
    while (root->parent_)
        root = root->parent_;
    // Only a main menu attached to a form reacts; a change in a loose tree, or under a menu
    // without a form, is silent.
    if (auto* menu = dynamic_cast<TMainMenu*>(root); menu && menu->form_)
        menu->form_->MenuChanged();
}

void TMenuItem::SetCaption(std::string caption) {
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    Changed();
}

void TMenuItem::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Changed();
}

void TMenuItem::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    // Siblings with the same group index lose their check directly, not through SetChecked, so
    // only the single Changed below runs. Unchecking a radio item checks no other, which leaves
    // the group with none checked.
    if (checked && radio_ && parent_) {
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radio_ && sibling->group_ == group_)
                sibling->checked_ = false;
    }
    Changed();
}

void TMenuItem::SetRadioItem(bool radio) {
    if (radio == radio_)
        return;
    radio_ = radio;
    Changed();
}

void TMenuItem::SetGroupIndex(int group) {
    if (group == group_)
        return;
    group_ = group;
    Changed();
}

void TMenuItem::SetShortCut(std::string shortcut) {
    if (shortcut == shortcut_)
        return;
    shortcut_ = std::move(shortcut);
    Changed();
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick();
}

void TMenuItem::UserClick() {
    // Walks the item and every ancestor up to the root; one disabled or hidden item anywhere on
    // the way drops the click, e.g. an enabled item under a disabled popup.
    for (const TMenuItem* i = this; i; i = i->parent_)
        if (!i->enabled_ || !i->visible_)
            return;
    // Click itself checks no state, so a click by code still runs OnClick on a disabled item.
    RunGuarded([&] { Click(); });
}

void TMenuItem::UserHighlight() {
    if (OnHighlight)
        RunGuarded(OnHighlight);
}

void TMenuItem::UserHelpKey() {
    if (OnHelpKey)
        RunGuarded(OnHelpKey);
}

void TMenuItem::UserPopup() {
    if (OnPopup)
        RunGuarded(OnPopup);
}

}  // namespace ui
