#pragma once
// Qt key codes and mouse buttons as the virtual key codes and buttons the models interpret.

#include <Qt>

#include "platform/ui/Control.h"

namespace qtp {

// The virtual key code of a Qt key, 0 for keys the models do not know. `keypad` tells a key of
// the numeric keypad: its digits have codes apart from the main row's.
int VirtualKeyOf(int qtKey, bool keypad = false);

// The model's button for a Qt button; any other button counts as the left one.
ui::TMouseButton MouseButtonOf(Qt::MouseButton button);

}  // namespace qtp
