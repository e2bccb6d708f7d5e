/*
 * Builds the application's MDI frame and its bars. The constructor only sets the caption, the size
 * and a resize handler. Decorate then takes the language and does the rest: it builds the menu and
 * accelerators from the library's main-menu entry, fills the tool bar from the gadget layout and
 * attaches both bars. Menu items and buttons send their ids through the one callback given at
 * construction. Menu highlights reach ShowHint, which reads hint texts through the language that
 * Decorate keeps. UpdateStates gives one command chain to both the menu and the tool bar.
 */
#include "korvane/core/MainFrame.h"

#include <string>
#include <utility>

#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextIds.h"
#include "korvane/drive/ToolbarLayout.h"
#include "platform/ui/Mnemonic.h"

namespace korvane {

MainFrame::MainFrame(std::function<void(int command)> onCommand)
    : ui::TForm("MainFrame", ui::TFormStyle::MdiForm), onCommand_(std::move(onCommand)) {
    SetCaption("Korvane");
    SetCodeChangeEvents(false);
    SetBounds(0, 0, 1024, 740);
    // Arrange reads the client size again on every resize. Before Decorate both bar pointers are
    // empty, so it only resets the MDI client strips to 0.
    OnResize = [this] { Arrange(); };
}

MainFrame::~MainFrame() {
    // The menu is detached first so the base form keeps no pointer into menu_, which is destroyed
    // before the base. The bars are reset here, while the frame is still whole.
    SetMenu(nullptr);
    toolBar_.reset();
    statusBar_.reset();
}

void MainFrame::Decorate(TSprache& language) {
    language_ = &language;
    const LanguageData* data = language.Library();
    static const ui::MenuTemplate kNoMenu;
    static const std::vector<ui::AcceleratorEntry> kNoKeys;
    // When an entry is missing, the function-level empty template or key list is used, so the
    // frame gets an empty menu. These outlive this call either way.
    const auto menu = data->menus.find(kMainMenu);
    const auto keys = data->accelerators.find(kMainMenu);
    menu_ = std::make_unique<ui::TemplateMenu>(
        menu == data->menus.end() ? kNoMenu : menu->second,
        keys == data->accelerators.end() ? kNoKeys : keys->second, onCommand_);
    // A highlight of command 0 empties the status text, see ShowHint.
    menu_->OnHighlight = [this](int command) { ShowHint(command); };
    menu_->OnPopup = [this] {
        if (OnMenuOpen)
            OnMenuOpen();
    };
    menu_->OnHelpKey = [this](int command) {
        if (OnMenuHelpKey)
            OnMenuHelpKey(command);
    };
    SetMenu(&menu_->Menu());

    // The bars join the frame when complete: the frame may be shown already (its binding then
    // makes their widgets from what they are).
    toolBar_ = std::make_unique<ui::TToolBar>(nullptr, "Toolbar", onCommand_);
    for (const ToolbarGadget& gadget : ToolbarGadgets()) {
        // A gadget with command 0 is a fixed-width separator and takes no picture or text.
        if (gadget.command == 0) {
            toolBar_->AddSeparator(kToolbarSeparatorWidth);
            continue;
        }
        // If the library has no picture for the gadget, the button gets a default-constructed
        // bitmap.
        const auto picture = data->pictures.find(gadget.bitmap);
        // A button is read by its tool tip; where the language has none, by its menu command.
        std::string hint = language.Text(gadget.command, false);
        std::string name = hint;
        if (const ui::TMenuItem* item = menu_->ItemOf(gadget.command); name.empty() && item)
            name = ui::WithoutMnemonic(item->Caption());
        toolBar_->AddButton(gadget.command,
                            picture == data->pictures.end() ? gfx::Bitmap() : picture->second,
                            std::move(hint), std::move(name));
    }
    statusBar_ = std::make_unique<ui::TStatusBar>(nullptr, "StatusBar");
    // Both bars are parented only once they are complete. Arrange then fits them to the current
    // client area.
    toolBar_->SetParent(this);
    statusBar_->SetParent(this);
    Arrange();
}

void MainFrame::Arrange() {
    const int width = ClientWidth();
    if (toolBar_)
        toolBar_->SetBounds(0, 0, width, ui::TToolBar::kBarHeight);
    if (statusBar_) {
        // The top of the status bar is clamped at 0 when the client area is shorter than the bar.
        statusBar_->SetBounds(0, std::max(0, ClientHeight() - ui::TStatusBar::kBarHeight), width,
                              ui::TStatusBar::kBarHeight);
        statusBar_->Arrange(width);
    }
    // The document windows live between the bars, so their caption bars stay in sight.
    SetMdiClientTopStrip(toolBar_ ? ui::TToolBar::kBarHeight : 0);
    SetMdiClientBottomStrip(statusBar_ ? ui::TStatusBar::kBarHeight : 0);
}

void MainFrame::ShowHint(int command) {
    if (!statusBar_ || !language_)
        return;
    // Does nothing before Decorate, because that is where language_ and statusBar_ are set.
    statusBar_->SetText(command == 0 ? std::string() : language_->Text(command, false));
}

void MainFrame::UpdateStates(const ui::CommandChain& chain) {
    if (menu_)
        menu_->UpdateStates(chain);
    if (toolBar_)
        toolBar_->UpdateStates(chain);
}

}  // namespace korvane
