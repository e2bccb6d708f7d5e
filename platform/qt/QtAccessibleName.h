#pragma once
// The accessible name of a control: what a user reads for it. A control with a caption is read
// by its caption as shown (a button's, tick's, choice's, group's or tab's without the '&' of its
// keyboard mnemonic); a label by its own text, even an empty one; a field without a caption (an
// edit, a list, a grid) by its label: the label before it, or the one its window gave it, and
// without any label by its window's title.
#include <string>

#include "platform/ui/Control.h"

namespace qtp {

// The label before `field`: among the visible labels with a caption on the same parent, the
// nearest one that ends left of the field and shares some of its height; failing that, the
// nearest one that ends above the field and shares some of its width. A label with another
// visible control in the space between it and the field names something else (a control around
// the field, as a group's frame drawn around label and field, is not between them, nor are the
// fields above it in its column under a heading). Null when there is none.
const ui::TControl* LabelBefore(const ui::TControl& field);

// The label that names `control`: the one its window gave it; else, for a control without a
// name or caption of its own that is no label itself, the label before it. Null when there is
// none.
const ui::TControl* AccessibleLabelOf(const ui::TControl& control);

// The name the window gave the control; else the caption of the label the window gave it; else
// its caption or text as shown; else, for a control that is no label, the caption of the label
// before it; else, for a field (an edit, a list, a grid), the title of its window; else empty
// (the control's name is an identifier, never read to a user).
std::string AccessibleNameOf(const ui::TControl& control);

}  // namespace qtp
