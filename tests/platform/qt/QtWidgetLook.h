#pragma once
// What the widgets of attached windows show, for window tests outside platform/qt that name no
// widget class themselves (what a user does to them is WindowDriver): fields' texts, names and
// labels as the accessibility bus reports them, places in their window's client area, the parts
// of a tick box, list rows, the MDI area, and whether a window stands over another.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <stdexcept>

#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace qttest {

inline QWidget& Widget(const qtp::QtBinding& binding, const ui::TControl& control) {
    QWidget* widget = binding.WidgetOf(control);
    if (!widget)
        throw std::logic_error(control.Name() + " has no widget");
    return *widget;
}

// What a field shows.
inline QString ShownText(const qtp::QtBinding& binding, const ui::TControl& control) {
    QWidget& field = Widget(binding, control);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field))
        return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(&field))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(&field))
        return label->text();
    if (auto* box = qobject_cast<QComboBox*>(&field))
        return box->currentText();
    return {};
}

// What a field shows of its text: a password field shows its mask character in place of each
// typed one.
inline QString DisplayedText(const qtp::QtBinding& binding, const ui::TControl& control) {
    auto* edit = qobject_cast<QLineEdit*>(&Widget(binding, control));
    return edit ? edit->displayText() : QString();
}

// What the accessibility bus reports for a control: the name of its accessible interface, and
// the names of the labels it is labelled by.
inline QString AccessibleName(const qtp::QtBinding& binding, const ui::TControl& control) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Widget(binding, control));
    return iface ? iface->text(QAccessible::Name) : QString();
}
inline QStringList LabelledBy(const qtp::QtBinding& binding, const ui::TControl& control) {
    QStringList labels;
    if (QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(&Widget(binding, control)))
        for (const auto& [label, relation] : iface->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
    return labels;
}

inline bool Enabled(const qtp::QtBinding& binding, const ui::TControl& control) {
    return Widget(binding, control).isEnabled();
}

// Where a rectangle of the control's widget lies in the client area of its window.
inline QRect InClient(const qtp::QtBinding& binding, const ui::TControl& control, QRect part) {
    QWidget& widget = Widget(binding, control);
    ui::TControl* form = const_cast<ui::TControl&>(control).ParentForm();
    QWidget* client = form ? binding.ClientOf(*form) : nullptr;
    if (!client)
        return part;
    return QRect(widget.mapTo(client, part.topLeft()), part.size());
}

// The control's place in its window's client area.
inline QRect Place(const qtp::QtBinding& binding, const ui::TControl& control) {
    return InClient(binding, control, Widget(binding, control).rect());
}

// The width of a label's text.
inline int TextWidth(const qtp::QtBinding& binding, const ui::TControl& label) {
    QWidget& widget = Widget(binding, label);
    return QFontMetrics(widget.font()).horizontalAdvance(ShownText(binding, label));
}

// The box and the caption of a tick box, in its window's client area.
struct TickParts {
    QRect box;
    QRect caption;
};
inline TickParts PartsOfTick(const qtp::QtBinding& binding, const ui::TControl& tick) {
    auto* widget = qobject_cast<QCheckBox*>(&Widget(binding, tick));
    if (!widget)
        return {};
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = widget->text();
    QStyle* style = widget->style();
    return {InClient(binding, tick,
                     style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget)),
            InClient(binding, tick,
                     style->subElementRect(QStyle::SE_CheckBoxContents, &option, widget))};
}

// How many whole rows a list shows at once.
inline int RowsShown(const qtp::QtBinding& binding, const ui::TControl& list) {
    auto* widget = qobject_cast<QListWidget*>(&Widget(binding, list));
    if (!widget || widget->count() == 0)
        return 0;
    return widget->viewport()->height() / widget->sizeHintForRow(0);
}

// The texts of a list's rows, and the row it has selected (-1 for none).
inline QStringList ListRows(const qtp::QtBinding& binding, const ui::TControl& list) {
    QStringList rows;
    if (auto* widget = qobject_cast<QListWidget*>(&Widget(binding, list)))
        for (int r = 0; r < widget->count(); ++r)
            rows << widget->item(r)->text();
    return rows;
}
inline int ListCurrentRow(const qtp::QtBinding& binding, const ui::TControl& list) {
    auto* widget = qobject_cast<QListWidget*>(&Widget(binding, list));
    return widget ? widget->currentRow() : -1;
}

// The MDI area of the frame that `child` lies in, in the frame's client area.
inline QRect MdiArea(const qtp::QtBinding& binding, const ui::TForm& child) {
    auto* sub = qobject_cast<QMdiSubWindow*>(&Widget(binding, child));
    return sub && sub->mdiArea() ? sub->mdiArea()->geometry() : QRect();
}

// Whether the window of `form` is a tool window that the window system keeps over the window of
// `owner` (a window transient for it).
inline bool StandsOver(const qtp::QtBinding& binding, const ui::TForm& form,
                       const ui::TForm& owner) {
    QWidget& window = Widget(binding, form);
    return window.isWindow() && window.windowType() == Qt::Tool && window.windowHandle() &&
           window.windowHandle()->transientParent() == Widget(binding, owner).windowHandle();
}

}  // namespace qttest
