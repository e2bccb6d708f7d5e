/*
 * Checks a form's layout by walking its control tree from the form. For each parent it gathers the
 * children whose widgets are shown and lie at least partly inside the parent, then tests every
 * pair of them for overlap. It also tests a group box's children against the row where the frame's
 * line is actually painted, and a tab control's tabs against widgets stacked above its tab bar.
 * Faults collect in the Checker in the order found and are moved out once at the end.
 */
#include "platform/qt/QtLayoutCheck.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QTabBar>
#include <QWidget>

#include "platform/gfx/QtAnsiText.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"

namespace qtp {

namespace {

// Overlaps of at most this many pixels are a border line two controls share.
constexpr int kSharedBorder = 1;

// Example: two widgets sharing one column of pixels have a common part 1 pixel wide and make no
// fault; a common part of 2 by 2 pixels is a fault.
bool Overlap(const QRect& a, const QRect& b) {
    const QRect common = a & b;
    return common.width() > kSharedBorder && common.height() > kSharedBorder;
}

// The row of the frame's top line of a group box, as the box draws it: the first row, in a column
// near its right edge (away from the caption), that differs from the row above it.
int FrameLineOf(QGroupBox& box) {
    // Rendered into a transparent image so that the row found is the one the style paints.
    QImage picture(box.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    box.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Ten pixels in from the right edge, clamped to 0 for narrow boxes.
    const int x = std::max(0, box.width() - 10);
    for (int y = 1; y < picture.height(); ++y)
        if (picture.pixel(x, y) != picture.pixel(x, y - 1))
            return y == 1 && picture.pixel(x, 0) != picture.pixel(x, 1) ? 0 : y;
    // A column with no change at all also gives 0.
    return 0;
}

class Checker {
  public:
    explicit Checker(const QtBinding& binding) : binding_(binding) {}

    void Check(const ui::TControl& parent) {
        std::vector<std::pair<const ui::TControl*, QRect>> shown;
        for (const ui::TControl* child : parent.Controls()) {
            // Child forms and bevels are skipped, so they are neither compared nor descended into.
            if (dynamic_cast<const ui::TForm*>(child) || dynamic_cast<const ui::TBevel*>(child))
                continue;
            QWidget* widget = binding_.WidgetOf(*child);
            if (!widget || !widget->isVisible() || !widget->parentWidget())
                continue;
            // What lies outside its parent is not shown.
            const QRect place = widget->geometry() & widget->parentWidget()->rect();
            if (place.isEmpty())
                continue;
            shown.emplace_back(child, place);
        }
        // Each pair is tested once, so n shown children give n(n-1)/2 tests; 4 children give 6.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (Overlap(shown[i].second, shown[j].second))
                    Add(parent, *shown[i].first, *shown[j].first, "overlap");
        // Only a parent bound to a QGroupBox widget gets the frame-line test.
        if (auto* box = qobject_cast<QGroupBox*>(binding_.WidgetOf(parent)))
            OnFrameLine(parent, *box, shown);
        if (dynamic_cast<const ui::TTabControl*>(&parent))
            CoveredTabs(parent);
        // Only shown children are descended into, so the contents of a hidden panel are not
        // checked.
        for (const auto& [child, place] : shown)
            Check(*child);
    }

    // Rvalue-qualified so the faults are moved out once the walk is done.
    std::vector<LayoutFault> Faults() && { return std::move(faults_); }

  private:
    void Add(const ui::TControl& parent, const ui::TControl& a, const ui::TControl& b,
             const std::string& what) {
        faults_.push_back({parent.Name() + ": " + a.Name() + ", " + b.Name(), what});
    }

    void OnFrameLine(const ui::TControl& group, QGroupBox& box,
                     const std::vector<std::pair<const ui::TControl*, QRect>>& shown) {
        const int line = FrameLineOf(box);
        for (const auto& [child, place] : shown)
            if (place.top() <= line)
                faults_.push_back({group.Name() + ": " + child->Name(),
                                   "reaches the frame's top line (row " + std::to_string(line) +
                                       ") at row " + std::to_string(place.top())});
    }

    // The tabs of a tab control that widgets in front of its tab bar cover, other than a button
    // that shows the tab's text.
    void CoveredTabs(const ui::TControl& tabs) {
        QWidget* area = binding_.WidgetOf(tabs);
        auto* bar =
            area ? area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!bar || !bar->isVisible())
            return;
        const QObjectList& stack = area->children();
        // Children later in the list are painted over earlier ones, so only those after the bar
        // can cover its tabs.
        const auto inFront = stack.begin() + stack.indexOf(bar) + 1;
        for (int i = 0; i < bar->count(); ++i) {
            // The tab's rectangle is moved from the bar's coordinates into the area's, where its
            // siblings' geometry lies.
            const QRect tab(bar->mapTo(area, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            for (auto it = inFront; it != stack.end(); ++it) {
                auto* widget = qobject_cast<QWidget*>(*it);
                if (!widget || !widget->isVisible() || !Overlap(widget->geometry(), tab))
                    continue;
                auto* button = qobject_cast<QAbstractButton*>(widget);
                // A button whose text equals the tab's text stands for that tab and is skipped.
                if (button && button->text() == bar->tabText(i))
                    continue;
                faults_.push_back({tabs.Name() + ": tab \"" + gfx::QStringToAnsi(bar->tabText(i)) +
                                       "\", " + widget->objectName().toStdString(),
                                   "the tab is covered"});
            }
        }
    }

    const QtBinding& binding_;
    std::vector<LayoutFault> faults_;
};

}  // namespace

std::vector<LayoutFault> LayoutFaults(const QtBinding& binding, const ui::TForm& form) {
    Checker checker(binding);
    checker.Check(form);
    return std::move(checker).Faults();
}

}  // namespace qtp
