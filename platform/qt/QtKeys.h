#pragma once
// Qt key codes as the virtual key codes the models interpret.

namespace qtp {

// The virtual key code of a Qt key, 0 for keys the models do not know. `keypad` tells a key of
// the numeric keypad: its digits have codes apart from the main row's.
int VirtualKeyOf(int qtKey, bool keypad = false);

}  // namespace qtp
