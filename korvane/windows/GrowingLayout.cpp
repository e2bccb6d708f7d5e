/*
 * Arrange treats its first call as a measurement and stores the bounds of the window and of each
 * listed control. Every later call passes each stored control rect, plus how far the window has
 * grown since then, to the placer.
 */
#include "korvane/windows/GrowingLayout.h"

#include <utility>

namespace korvane {

GrowingLayout::GrowingLayout(std::vector<int> ids)
    : ids_(std::move(ids)), originals_(ids_.size()) {}

void GrowingLayout::Arrange(ui::TDialog& dialog, const Placer& place) {
    // Skipping here keeps a minimised size from being stored as the window's bounds or counted as
    // growth.
    if (dialog.WindowState() == ui::TWindowState::Minimized)
        return;
    if (!window_) {
        window_ = dialog.BoundsRect();
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (const ui::TControl* control = dialog.Item(ids_[i]))
                originals_[i] = control->BoundsRect();
        return;
    }
    // Growth can be negative: a dialog 600 wide, remembered at 640, gives dW = -40.
    const int dW = dialog.Width() - window_->Width();
    const int dH = dialog.Height() - window_->Height();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        ui::TControl* control = dialog.Item(ids_[i]);
        if (!control)
            continue;
        const gfx::TRect r = place(ids_[i], originals_[i], dW, dH);
        control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

}  // namespace korvane
