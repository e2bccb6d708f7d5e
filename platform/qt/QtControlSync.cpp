// Mirroring model changes into widgets: what all kinds share, then the kind's adapter.
#include <QLabel>
#include <QWidget>
#include <initializer_list>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtAccessibleName.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/ui/StdControls.h"

namespace qtp {

void QtBinding::SyncAll(Entry& e) {
    if (!e.widget)
        return;
    SyncScope scope(syncing_);
    if (!e.adapter) {
        // A form's menu and visibility follow once its controls exist.
        for (ui::Change change : {ui::Change::Style, ui::Change::Text, ui::Change::Color,
                                  ui::Change::Bounds, ui::Change::Enabled})
            SyncForm(e, change);
        return;
    }
    for (ui::Change change :
         {ui::Change::Style, ui::Change::Items, ui::Change::Text, ui::Change::State,
          ui::Change::Color, ui::Change::Bounds, ui::Change::Enabled, ui::Change::Visible})
        SyncControl(e, change);
}

void QtBinding::Sync(Entry& e, ui::Change change) {
    if (!e.widget)
        return;
    SyncScope scope(syncing_);
    if (e.adapter)
        SyncControl(e, change);
    else
        SyncForm(e, change);
}

void QtBinding::SyncCursor(QWidget& w, ui::TCursor cursor) {
    if (cursor == ui::TCursor::Help)
        w.setCursor(Qt::WhatsThisCursor);
    else if (w.testAttribute(Qt::WA_SetCursor))
        w.unsetCursor();
}

void QtBinding::SyncControl(Entry& e, ui::Change change) {
    ui::TControl& c = *e.control;
    QWidget& w = *e.widget;
    switch (change) {
        case ui::Change::Bounds:
            w.setGeometry(c.Left(), c.Top(), c.Width(), c.Height());
            SyncShown(e);          // it may have moved out of sight or into it
            SyncLabelledNames(e);  // a field may have moved next to another label
            break;
        case ui::Change::Visible:
            SyncShown(e);
            SyncLabelledNames(e);
            return;
        case ui::Change::Enabled:
            w.setEnabled(c.Enabled());
            return;
        case ui::Change::Color:
        case ui::Change::Font:
            SyncColors(e);
            e.adapter->Sync(c, w, ui::Change::Color, *this);
            return;
        case ui::Change::Cells:
        case ui::Change::Picture:
            w.update();
            break;  // the kind may lay out more (a grid its scroll bars)
        case ui::Change::Children:
            CreateChildrenLater(c);
            return;
        case ui::Change::Order:
            SyncOrder(e);
            return;
        case ui::Change::Focus:
            if (c.Focused() && !w.hasFocus())
                w.setFocus();
            return;
        case ui::Change::Style:
            w.setToolTip(gfx::AnsiToQString(c.Hint()));
            SyncCursor(w, c.Cursor());
            break;
        case ui::Change::Text:
        case ui::Change::State:
            e.adapter->Sync(c, w, change, *this);
            SyncLabelledNames(e);  // a caption names its control, a label's its field too
            return;
        case ui::Change::Items:
            break;
    }
    e.adapter->Sync(c, w, change, *this);
}

// A control is shown while its model is visible and some of it lies inside the client area of
// its parent: what lies wholly outside (below a collapsed group, beyond a window's lower edge) is
// out of sight, and assistive tools must not read it as showing. A control without extent
// follows its model.
void QtBinding::SyncShown(Entry& e) {
    if (e.adapter->OwnsVisibility())
        return;
    QWidget& w = *e.widget;
    bool shown = e.control->Visible();
    if (shown && w.parentWidget() && !w.geometry().isEmpty())
        shown = w.geometry().intersects(w.parentWidget()->rect());
    if (w.isHidden() == shown)
        w.setVisible(shown);
}

// The parent's client area changed its size: its children come into sight or leave it.
void QtBinding::SyncChildrenShown(ui::TControl& parent) {
    SyncScope scope(syncing_);
    for (ui::TControl* child : parent.Controls())
        if (auto it = entries_.find(child);
            it != entries_.end() && it->second.widget && it->second.adapter)
            SyncShown(it->second);
}

// Font and text colour; the background is the kind's (or the form's) business.
void QtBinding::SyncColors(Entry& e) {
    ui::TControl& c = *e.control;
    QWidget& w = *e.widget;
    w.setFont(gfx::ToQFont(c.Font()));
    const QColor text = gfx::ToQColor(c.Font().Color);
    SetRole(w, QPalette::WindowText, text);
    SetRole(w, QPalette::Text, text);
    SetRole(w, QPalette::ButtonText, text);
}

// Each is set only when it changes: the toolkit tells assistive tools of every setting.
void QtBinding::SyncAccessibleName(Entry& e) {
    const QString name = gfx::AnsiToQString(AccessibleNameOf(*e.control));
    if (e.widget->accessibleName() != name)
        e.widget->setAccessibleName(name);
    const QString description = gfx::AnsiToQString(e.control->AccessibleDescription());
    if (e.widget->accessibleDescription() != description)
        e.widget->setAccessibleDescription(description);
    SyncLabelBuddy(e);
}

// The accessibility bridge reports which label labels a field: a combo box, spin edit or edit
// knows its label itself (a label is the buddy of one field only, and a field in another's place
// shares its label); the label before any other field has the field as its buddy ("labelled by"
// and "label for"). A heading that names several fields of a column is no one field's buddy. A
// label gives up a field it no longer names.
void QtBinding::SyncLabelBuddy(Entry& e) {
    const ui::TControl* named = AccessibleLabelOf(*e.control);
    QWidget* labelWidget = named ? WidgetOf(*named) : nullptr;
    if (auto* field = dynamic_cast<LabelledField*>(e.widget.data())) {
        field->SetLabel(labelWidget);
        field->SetNamedByWindow(!e.control->AccessibleName().empty());
    }
    auto* label = e.control->AccessibleLabel() ? nullptr : qobject_cast<QLabel*>(labelWidget);
    if (auto* former = qobject_cast<QLabel*>(e.labelledBy.data());
        former && former != label && former->buddy() == e.widget)
        former->setBuddy(nullptr);
    e.labelledBy = label;
    if (label && label->buddy() != e.widget)
        label->setBuddy(e.widget);
}

// The control's own accessible name; a label names the fields beside or below it and those its
// window gave it, so a change of a label renames them too.
void QtBinding::SyncLabelledNames(Entry& e) {
    SyncAccessibleName(e);
    ui::TControl* parent = e.control->Parent();
    if (!parent || !dynamic_cast<ui::TLabel*>(e.control))
        return;
    for (ui::TControl* sibling : parent->Controls())
        if (auto it = entries_.find(sibling);
            sibling != e.control && it != entries_.end() && it->second.widget)
            SyncAccessibleName(it->second);
    if (ui::TForm* form = e.control->ParentForm())
        SyncNamedBy(*e.control, *form);
}

// Renames the controls on `root` whose window gave them `label`.
void QtBinding::SyncNamedBy(const ui::TControl& label, ui::TControl& root) {
    for (ui::TControl* child : root.Controls()) {
        if (auto it = entries_.find(child);
            child->AccessibleLabel() == &label && it != entries_.end() && it->second.widget)
            SyncAccessibleName(it->second);
        SyncNamedBy(label, *child);
    }
}

// Renames every control on `root`, at any depth.
void QtBinding::SyncNamesWithin(ui::TControl& root) {
    for (ui::TControl* child : root.Controls()) {
        if (auto it = entries_.find(child); it != entries_.end() && it->second.widget)
            SyncAccessibleName(it->second);
        SyncNamesWithin(*child);
    }
}

// The model's order among siblings, the last one on top.
void QtBinding::SyncOrder(Entry& e) {
    if (ui::TControl* parent = e.control->Parent())
        StackChildren(*parent);
}

}  // namespace qtp
