#include "platform/qt/QtAccessibleName.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/ui/StdControls.h"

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

// Whether another visible control of the parent lies in `space`.
bool Blocked(const ui::TControl& field, const ui::TControl& label, const ui::TRect& space) {
    for (const ui::TControl* other : field.Parent()->Controls()) {
        if (other == &field || other == &label || !other->Visible())
            continue;
        const ui::TRect r = other->BoundsRect();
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
    if (!control.AccessibleName().empty() || !control.AccessibleText().empty())
        return nullptr;
    return LabelBefore(control);
}

std::string AccessibleNameOf(const ui::TControl& control) {
    if (!control.AccessibleName().empty())
        return control.AccessibleName();
    if (const ui::TControl* given = control.AccessibleLabel())
        return given->AccessibleText();
    std::string own = control.AccessibleText();
    if (!own.empty())
        return own;
    if (const ui::TControl* label = LabelBefore(control))
        return label->AccessibleText();
    return {};
}

}  // namespace qtp
