#pragma once
// Finds the texts a window cannot show whole: captions of labels, buttons, ticks, choices and
// groups that are wider than the room their widget gives them in the window's pixel layout,
// entries of lists wider than the list, and texts of grid cells wider than their column.

#include <string>
#include <vector>

#include "platform/qt/QtBinding.h"

namespace qtp {

struct CutText {
    std::string where;  // parent widget's name / widget's name
    std::string text;   // Windows-1252
    int need = 0;       // pixels the text needs
    int room = 0;       // pixels the widget has for it
};

// Every cut text of the window of attached `form` and of everything on it (for an MDI parent,
// its children's windows too; not the windows that stand over it), hidden widgets included.
std::vector<CutText> CutTexts(const QtBinding& binding, const ui::TForm& form);

}  // namespace qtp
