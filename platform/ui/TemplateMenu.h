#pragma once
// A main menu built from a menu template. Choosing an item sends its command id to the given
// handler; UpdateStates greys and ticks the items by a command chain, as the enablers decide.
// Keys of the accelerator table become the shortcuts of the items with the same command.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/CommandRouting.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ResourceTemplates.h"

namespace ui {

class TemplateMenu {
  public:
    TemplateMenu(const MenuTemplate& menu, const std::vector<AcceleratorEntry>& accelerators,
                 std::function<void(int command)> onCommand);
    TemplateMenu(const TemplateMenu&) = delete;
    TemplateMenu& operator=(const TemplateMenu&) = delete;

    TMainMenu& Menu() { return menu_; }
    // The item that sends `command`, or null.
    TMenuItem* ItemOf(int command) const;
    // The command items in menu order.
    const std::vector<std::pair<TMenuItem*, int>>& Commands() const { return commands_; }
    void UpdateStates(const CommandChain& chain);

    // The user moved onto the item of `command`; a popup is about to open.
    std::function<void(int command)> OnHighlight;
    std::function<void()> OnPopup;
    // The help key was pressed on the highlighted item of `command`.
    std::function<void(int command)> OnHelpKey;

  private:
    void AddItems(TMenuItem& parent, const MenuTemplate& entry,
                  const std::vector<AcceleratorEntry>& accelerators);

    TMainMenu menu_{"MainMenu"};
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::vector<std::pair<TMenuItem*, int>> commands_;
    std::function<void(int)> onCommand_;
};

}  // namespace ui
