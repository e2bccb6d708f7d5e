#pragma once
// Placing a window that may be minimised or maximised: the place it has in the normal state
// changes, and it keeps its state.

#include "platform/ui/Form.h"

namespace pultrix {

inline void PlaceWindow(ui::TForm& window, int left, int top) {
    const ui::TWindowState state = window.WindowState();
    if (state != ui::TWindowState::Normal)
        window.SetWindowState(ui::TWindowState::Normal);
    window.SetBounds(left, top, window.Width(), window.Height());
    if (state != ui::TWindowState::Normal)
        window.SetWindowState(state);
}

}  // namespace pultrix
