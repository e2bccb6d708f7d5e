#pragma once
// Captions with a keyboard mnemonic: in the caption of a button, a tick, a choice, a group, a tab
// or a menu item a '&' underlines the character after it and is not shown itself; "&&" shows
// one '&'.
#include <string>
#include <string_view>

namespace ui {

// The caption as a user reads it: the mnemonic marks left out, "&&" made one '&'.
std::string WithoutMnemonic(std::string_view caption);

}  // namespace ui
