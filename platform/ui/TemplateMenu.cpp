/*
 * Builds the menu items from the template tree, depth first, and keeps every item alive in items_.
 * Each item with a nonzero command goes into commands_ in menu order and sends that command to the
 * constructor's handler when chosen. Its highlight and help-key events go to the public callbacks,
 * which are read only when the event happens, so they may be set after construction. An item with
 * no command but with children passes on its popup event instead. UpdateStates later walks
 * commands_ to grey and tick the items.
 */
#include "platform/ui/TemplateMenu.h"

#include <string>

namespace ui {

TemplateMenu::TemplateMenu(const MenuTemplate& menu,
                           const std::vector<AcceleratorEntry>& accelerators,
                           std::function<void(int command)> onCommand)
    : onCommand_(std::move(onCommand)) {
    for (const MenuTemplate& entry : menu.items)
        AddItems(menu_, entry, accelerators);
}

void TemplateMenu::AddItems(TMenuItem& parent, const MenuTemplate& entry,
                            const std::vector<AcceleratorEntry>& accelerators) {
    // Names count the items made so far, so each is unique: the first item is "Menu0" and the
    // third is "Menu2".
    const std::string name = "Menu" + std::to_string(items_.size());
    // A separator gets the caption "-" whatever caption its entry holds.
    auto item = std::make_unique<TMenuItem>(&parent, name, entry.separator ? "-" : entry.caption);
    TMenuItem* made = item.get();
    items_.push_back(std::move(item));
    if (entry.command != 0) {
        const int command = entry.command;
        // The lambdas capture this. Copying is deleted, so the pointer stays with the object that
        // owns these items.
        made->OnClick = [this, command] {
            if (onCommand_)
                onCommand_(command);
        };
        // Only the first accelerator with the same command becomes the shortcut.
        for (const AcceleratorEntry& key : accelerators) {
            if (key.command == command) {
                made->SetShortCut(key.key);
                break;
            }
        }
        made->OnHighlight = [this, command] {
            if (OnHighlight)
                OnHighlight(command);
        };
        made->OnHelpKey = [this, command] {
            if (OnHelpKey)
                OnHelpKey(command);
        };
        commands_.emplace_back(made, command);
    } else if (!entry.items.empty()) {
        // Only items without a command forward the popup event.
        made->OnPopup = [this] {
            if (OnPopup)
                OnPopup();
        };
    }
    // Children are added after their parent, so commands_ lists the items depth first.
    for (const MenuTemplate& child : entry.items)
        AddItems(*made, child, accelerators);
}

TMenuItem* TemplateMenu::ItemOf(int command) const {
    for (const auto& [item, id] : commands_)
        if (id == command)
            return item;
    return nullptr;
}

void TemplateMenu::UpdateStates(const CommandChain& chain) {
    for (const auto& [item, id] : commands_) {
        const TCommandEnabler state = chain.State(id);
        item->SetEnabled(state.Enabled());
        // Checked is optional: when it is unset, the item's tick stays as it was.
        if (state.Checked())
            item->SetChecked(*state.Checked());
    }
}

}  // namespace ui
