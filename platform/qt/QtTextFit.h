#pragma once
// Finds the texts a window cannot show whole: captions of labels, buttons, ticks, choices and
// groups that are wider than the room their widget gives them in the window's pixel layout,
// entries of lists wider than the list, and texts of grid cells wider than their column.

#include <QString>
#include <string>
#include <vector>

#include "platform/qt/QtBinding.h"

class QWidget;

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

// Two controls that show a text (buttons, ticks, choices, labels, groups), both shown on the same
// parent, whose areas overlap: the one in front hides part of the other.
struct Overlap {
    std::string first;   // parent widget's name / widget's name
    std::string second;  // the same for the other
    int width = 0;       // pixels of the area both cover
    int height = 0;
};

// Every overlap of such controls on the window of attached `form` (not on its MDI children's
// windows, which are checked by themselves) in more than a shared border line.
std::vector<Overlap> OverlappingControls(const QtBinding& binding, const ui::TForm& form);

// The width a window needs for its frame to show `title` whole: the caption in the bold face of
// the window's font (a little wider, as window managers draw it in a face of their own), with
// room for the frame's icon and buttons.
int TitleRoom(const QWidget& window, const QString& title);

// The caption of the window of attached `form` when its window is too narrow to show it whole.
std::vector<CutText> CutTitle(const QtBinding& binding, const ui::TForm& form);

}  // namespace qtp
