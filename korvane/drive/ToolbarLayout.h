#pragma once
// The frame's tool bar from left to right, and the commands of the main menu.

#include <vector>

namespace korvane {

struct ToolbarGadget {
    int command = 0;  // 0: a separator
    int bitmap = 0;
};

inline constexpr int kToolbarSeparatorWidth = 6;

const std::vector<ToolbarGadget>& ToolbarGadgets();

// Every command the main menu and the tool bar offer; the language file holds a hint for each.
const std::vector<int>& MenuCommands();

}  // namespace korvane
