#pragma once
// Finds the places where a window's controls get in each other's way, on the geometry of its
// real widgets: two controls of one parent that overlap (more than a shared border line), a
// control inside a group box that reaches its frame's top line or the caption above it, and a
// tab of a tab control that a control in front of it covers (unless that control shows the
// tab's own text, as a button lying over its tab does).

#include <string>
#include <vector>

#include "platform/qt/QtBinding.h"

namespace qtp {

struct LayoutFault {
    std::string where;  // the parent's name, then the names of the controls involved
    std::string what;
};

// Every fault among the shown controls of the window of attached `form` (not of its MDI
// children, which are windows of their own). Bevels are frames and rubber bands drawn over or
// under others, and are left out.
std::vector<LayoutFault> LayoutFaults(const QtBinding& binding, const ui::TForm& form);

}  // namespace qtp
