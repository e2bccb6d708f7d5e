#pragma once
// The frame's tool bar and status bar, composed of the existing control models: a tool bar is a
// panel of picture buttons (each sends a command id) and gaps; a status bar is a panel with a
// text field for hints and the lock-key indicators. The frame places them at its top and bottom.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/CommandRouting.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"

namespace ui {

class TToolBar : public TPanel {
  public:
    static constexpr int kButtonWidth = 24;
    static constexpr int kButtonHeight = 22;
    static constexpr int kBarHeight = kButtonHeight + 6;

    TToolBar(TControl* parent, std::string name, std::function<void(int command)> onCommand);
    ~TToolBar() override;

    // A button showing `picture` that sends `command`; `hint` is shown as its tool tip.
    // Assistive tools read the button by `name`, or by its hint where no name is given.
    void AddButton(int command, const gfx::Bitmap& picture, std::string hint,
                   std::string name = {});
    // A gap of `width` dialog-style units (pixels here).
    void AddSeparator(int width);

    struct Gadget {
        int command = 0;  // 0 for a separator
        TImage* button = nullptr;
        gfx::Bitmap picture;
    };
    const std::vector<Gadget>& Gadgets() const { return gadgets_; }
    TImage* ButtonOf(int command) const;
    // Enables each button by the state of its command; a disabled button shows its picture grey.
    void UpdateStates(const CommandChain& chain);

  private:
    std::function<void(int)> onCommand_;
    std::vector<std::unique_ptr<TImage>> buttons_;
    std::vector<Gadget> gadgets_;
    int nextLeft_ = 4;
};

class TStatusBar : public TPanel {
  public:
    static constexpr int kBarHeight = 22;

    TStatusBar(TControl* parent, std::string name);
    // The text field: menu hints and messages.
    const std::string& Text() const { return text_.Caption(); }
    void SetText(std::string text) { text_.SetCaption(std::move(text)); }
    // Places the text field and the indicators for a bar of `width`.
    void Arrange(int width);

  private:
    TLabel text_;
    TLabel caps_;
    TLabel num_;
    TLabel scroll_;
};

// A picture as a disabled button shows it: every pixel turned grey and lightened.
gfx::Bitmap GreyedPicture(const gfx::Bitmap& picture);

}  // namespace ui
