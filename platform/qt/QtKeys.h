#pragma once
// Qt key codes as the virtual key codes the models interpret.

namespace qtp {

// The virtual key code of a Qt key, 0 for keys the models do not know.
int VirtualKeyOf(int qtKey);

}  // namespace qtp
