#pragma once
// The main frame: an MDI frame titled "Korvane" with the menu and accelerators 10000 of the
// language file, the tool bar at the top and the status bar with the command hints at the
// bottom. Menu items and tool bar buttons send their command ids to the application.

#include <functional>
#include <memory>

#include "platform/ui/CommandRouting.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/Form.h"
#include "platform/ui/TemplateMenu.h"

namespace korvane {

class TSprache;

class MainFrame : public ui::TForm {
  public:
    explicit MainFrame(std::function<void(int command)> onCommand);
    ~MainFrame() override;

    // Menu, accelerators, tool bar and status bar from the language file.
    void Decorate(TSprache& language);

    ui::TemplateMenu* TemplateMenu() const { return menu_.get(); }
    ui::TToolBar* ToolBar() const { return toolBar_.get(); }
    ui::TStatusBar* StatusBar() const { return statusBar_.get(); }

    // The status bar shows the hint text of `command` (the language text of that id), or
    // nothing for 0.
    void ShowHint(int command);
    // Greys and ticks menu items and tool bar buttons by their commands' states.
    void UpdateStates(const ui::CommandChain& chain);

    // A menu of the frame is about to open.
    std::function<void()> OnMenuOpen;
    // The help key was pressed on the highlighted menu item of `command`.
    std::function<void(int command)> OnMenuHelpKey;

  private:
    void Arrange();

    std::function<void(int)> onCommand_;
    TSprache* language_ = nullptr;
    std::unique_ptr<ui::TemplateMenu> menu_;
    std::unique_ptr<ui::TToolBar> toolBar_;
    std::unique_ptr<ui::TStatusBar> statusBar_;
};

}  // namespace korvane
