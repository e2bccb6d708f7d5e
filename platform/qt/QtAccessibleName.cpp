#include "platform/qt/QtAccessibleName.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Mnemonic.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"

namespace qtp {

namespace {

bool Overlap(int aFrom, int aTo, int bFrom, int bTo) {
    return aFrom < bTo && bFrom < aTo;
}

// The space between a label and its field, and how far apart they are.
struct Between {
    ui::TRect space;
    int gap = 0;
};

// A label left of the field on the same row.
std::optional<Between> SpaceLeft(const ui::TRect& label, const ui::TRect& field) {
    if (label.Right > field.Left || !Overlap(label.Top, label.Bottom, field.Top, field.Bottom))
        return std::nullopt;
    return Between{{label.Right, std::max(label.Top, field.Top), field.Left,
                    std::min(label.Bottom, field.Bottom)},
                   field.Left - label.Right};
}

// A label above the field that shares some of its width.
std::optional<Between> SpaceAbove(const ui::TRect& label, const ui::TRect& field) {
    if (label.Bottom > field.Top || !Overlap(label.Left, label.Right, field.Left, field.Right))
        return std::nullopt;
    return Between{{std::max(label.Left, field.Left), label.Bottom,
                    std::min(label.Right, field.Right), field.Top},
                   field.Top - label.Bottom};
}

bool Encloses(const ui::TRect& outer, const ui::TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// A field holds what the user enters or chooses and has no caption of its own.
bool IsField(const ui::TControl& control) {
    return dynamic_cast<const ui::TEdit*>(&control) || dynamic_cast<const ui::TMemo*>(&control) ||
           dynamic_cast<const ui::TRichEdit*>(&control) ||
           dynamic_cast<const ui::TComboBox*>(&control) ||
           dynamic_cast<const ui::TListBox*>(&control) ||
           dynamic_cast<const ui::TSpinEdit*>(&control) ||
           dynamic_cast<const ui::TStringGrid*>(&control) ||
           dynamic_cast<const ui::TTrackBar*>(&control);
}

// A field of the same column as `field` (the rows above it under one heading).
bool SameColumn(const ui::TControl& other, const ui::TRect& field) {
    const ui::TRect r = other.BoundsRect();
    return IsField(other) && r.Left == field.Left && r.Right == field.Right;
}

// Whether another visible control of the parent lies in `space`. A control around the field (a
// group's frame drawn around label and field as their sibling, a list in the field's place) is
// not between them, nor are the fields above it in its column under their heading.
bool Blocked(const ui::TControl& field, const ui::TControl& label, const ui::TRect& space) {
    for (const ui::TControl* other : field.Parent()->Controls()) {
        if (other == &field || other == &label || !other->Visible())
            continue;
        const ui::TRect r = other->BoundsRect();
        if (Encloses(r, field.BoundsRect()) || SameColumn(*other, field.BoundsRect()))
            continue;
        if (Overlap(r.Left, r.Right, space.Left, space.Right) &&
            Overlap(r.Top, r.Bottom, space.Top, space.Bottom))
            return true;
    }
    return false;
}

const ui::TControl* Nearest(const ui::TControl& field,
                            std::optional<Between> (*between)(const ui::TRect&, const ui::TRect&)) {
    const ui::TControl* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const ui::TControl* sibling : field.Parent()->Controls()) {
        const auto* label = dynamic_cast<const ui::TLabel*>(sibling);
        if (!label || !label->Visible() || label->Caption().empty())
            continue;
        const auto b = between(label->BoundsRect(), field.BoundsRect());
        if (b && b->gap < bestGap && !Blocked(field, *label, b->space)) {
            best = label;
            bestGap = b->gap;
        }
    }
    return best;
}

// A label (or static text) is read by its own text, even an empty one: the label before it
// names something else.
bool IsLabel(const ui::TControl& control) {
    return dynamic_cast<const ui::TLabel*>(&control) != nullptr;
}

// Whether the kind shows its caption with a keyboard mnemonic, as the widgets of buttons,
// ticks, choices, groups and tabs do; labels and panels show their captions as they stand.
bool CaptionHasMnemonic(const ui::TControl& control) {
    return dynamic_cast<const ui::TButton*>(&control) ||
           dynamic_cast<const ui::TCheckBox*>(&control) ||
           dynamic_cast<const ui::TRadioButton*>(&control) ||
           dynamic_cast<const ui::TGroupBox*>(&control) ||
           dynamic_cast<const ui::TRadioGroup*>(&control) ||
           dynamic_cast<const ui::TTabSheet*>(&control);
}

// The caption or text of the control as a user reads it.
std::string TextRead(const ui::TControl& control) {
    const std::string text = control.AccessibleText();
    return CaptionHasMnemonic(control) ? ui::WithoutMnemonic(text) : text;
}

}  // namespace

const ui::TControl* LabelBefore(const ui::TControl& field) {
    if (!field.Parent())
        return nullptr;
    if (const ui::TControl* left = Nearest(field, SpaceLeft))
        return left;
    return Nearest(field, SpaceAbove);
}

const ui::TControl* AccessibleLabelOf(const ui::TControl& control) {
    if (const ui::TControl* given = control.AccessibleLabel())
        return given;
    if (!control.AccessibleName().empty() || !control.AccessibleText().empty() || IsLabel(control))
        return nullptr;
    return LabelBefore(control);
}

std::string AccessibleNameOf(const ui::TControl& control) {
    if (!control.AccessibleName().empty())
        return control.AccessibleName();
    if (const ui::TControl* given = control.AccessibleLabel())
        return TextRead(*given);
    std::string own = TextRead(control);
    if (!own.empty() || IsLabel(control))
        return own;
    if (const ui::TControl* label = LabelBefore(control))
        return TextRead(*label);
    // A field that no label names is read by the title of its window, which says what it holds
    // (the one list of a window, the choice a selection dialog asks for).
    if (const ui::TForm* window = const_cast<ui::TControl&>(control).ParentForm();
        window && window != &control && IsField(control))
        return window->Caption();
    return {};
}

}  // namespace qtp
