/*
 * Builds the frame's tool bar from picture buttons that the bar owns and places left to right, and
 * its status bar from four sunken labels arranged for a given width. A button's click passes its
 * command id to the callback given at construction; UpdateStates later enables or disables the
 * buttons from a command chain, swapping in a greyed copy of the stored picture.
 */
#include "platform/ui/ControlBars.h"

#include <algorithm>

namespace ui {

TToolBar::TToolBar(TControl* parent, std::string name, std::function<void(int command)> onCommand)
    : TPanel(parent, std::move(name)), onCommand_(std::move(onCommand)) {
    SetBevelOuter(TBevelKind::None);
}

TToolBar::~TToolBar() {
    // The buttons are destroyed in the body, while the bar and onCommand_ still exist; each
    // detaches itself from the bar as it goes.
    buttons_.clear();
}

void TToolBar::AddButton(int command, const gfx::Bitmap& picture, std::string hint,
                         std::string name) {
    // Made complete before it joins the bar, so an observer of a shown bar sees a picture.
    auto button = std::make_unique<TImage>(nullptr, "ToolButton" + std::to_string(command));
    button->SetBounds(nextLeft_, 3, kButtonWidth, kButtonHeight);
    button->SetCenter(true);
    button->SetPicture(picture);
    // The accessible name takes a copy of hint before SetHint moves it; in the other order the
    // name would come from a moved-from string.
    button->SetAccessibleName(name.empty() ? hint : std::move(name));
    button->SetHint(std::move(hint));
    button->OnClick = [this, command] {
        if (onCommand_)
            onCommand_(command);
    };
    button->SetParent(this);
    // The gadget keeps its own copy of the picture, so the coloured one can be restored after
    // greying; each button moves the next one 24 pixels right.
    gadgets_.push_back(Gadget{command, button.get(), picture});
    buttons_.push_back(std::move(button));
    nextLeft_ += kButtonWidth;
}

void TToolBar::AddSeparator(int width) {
    // A separator is a gadget with command 0 and no button: UpdateStates skips it, and ButtonOf(0)
    // answers the first separator's null button.
    gadgets_.push_back(Gadget{});
    nextLeft_ += width;
}

TImage* TToolBar::ButtonOf(int command) const {
    for (const Gadget& gadget : gadgets_)
        if (gadget.command == command)
            return gadget.button;
    return nullptr;
}

void TToolBar::UpdateStates(const CommandChain& chain) {
    for (const Gadget& gadget : gadgets_) {
        if (!gadget.button)
            continue;
        const bool enabled = chain.State(gadget.command).Enabled();
        // Unchanged buttons are skipped, so a grey copy is made only when a button becomes
        // disabled.
        if (enabled == gadget.button->Enabled())
            continue;
        gadget.button->SetEnabled(enabled);
        gadget.button->SetPicture(enabled ? gadget.picture : GreyedPicture(gadget.picture));
    }
}

TStatusBar::TStatusBar(TControl* parent, std::string name)
    : TPanel(parent, std::move(name)),
      text_(this, Name() + "Text"),
      caps_(this, Name() + "Caps"),
      num_(this, Name() + "Num"),
      scroll_(this, Name() + "Scroll") {
    SetBevelOuter(TBevelKind::Lowered);
    for (TLabel* field : {&text_, &caps_, &num_, &scroll_})
        field->SetBorderKind(TBorderKind::Sunken);
}

void TStatusBar::Arrange(int width) {
    constexpr int kIndicatorWidth = 40;
    // Example for width 300: the text field is 172 wide at 2, the indicators 38 wide at 176, 216
    // and 256. Below 128 the text field is empty.
    const int textWidth = std::max(0, width - 3 * kIndicatorWidth - 8);
    text_.SetBounds(2, 2, textWidth, kBarHeight - 4);
    int left = 4 + textWidth;
    for (TLabel* field : {&caps_, &num_, &scroll_}) {
        field->SetBounds(left, 2, kIndicatorWidth - 2, kBarHeight - 4);
        left += kIndicatorWidth;
    }
}

gfx::Bitmap GreyedPicture(const gfx::Bitmap& picture) {
    gfx::Bitmap grey = picture;
    for (int y = 0; y < grey.Height(); ++y) {
        for (int x = 0; x < grey.Width(); ++x) {
            const gfx::TColor c = grey.Pixel(x, y);
            // Averages the three colour bytes, then maps 0..255 into 128..255, so black becomes
            // mid-grey and white stays white; any higher byte of the colour is dropped.
            const int level = ((c & 0xff) + ((c >> 8) & 0xff) + ((c >> 16) & 0xff)) / 3;
            const int light = 128 + level / 2;
            grey.SetPixel(x, y, static_cast<gfx::TColor>(light | (light << 8) | (light << 16)));
        }
    }
    return grey;
}

}  // namespace ui
