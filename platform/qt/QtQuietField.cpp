#include "platform/qt/QtQuietField.h"

#include <QObject>

namespace qtp {

namespace {

bool IsTextEvent(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextCaretMoved:
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextSelectionChanged:
        case QAccessible::TextAttributeChanged:
        case QAccessible::TextColumnChanged:
        case QAccessible::ValueChanged:
            return true;
        default:
            return false;
    }
}

}  // namespace

QPointer<QObject> QuietField::quiet_;
QAccessible::UpdateHandler QuietField::previous_ = nullptr;

QuietField::QuietField(QObject* field) : outer_(quiet_) {
    if (!field || !QAccessible::isActive())
        return;
    quiet_ = field;
    installed_ = true;
    if (!outer_)
        previous_ = QAccessible::installUpdateHandler(&QuietField::Pass);
}

QuietField::~QuietField() {
    if (!installed_)
        return;
    quiet_ = outer_;
    if (!outer_)
        QAccessible::installUpdateHandler(previous_);
}

void QuietField::Pass(QAccessibleEvent* event) {
    if (quiet_ && event->object() == quiet_ && IsTextEvent(event->type()))
        return;
    // Passed on as without this handler: through the handler before it, else the platform's
    // bridge, which the toolkit calls when no handler is installed. The toolkit acts on one kind
    // of event itself before it passes it on (a table follows a change of its model), and would
    // act twice on it: a field is kept quiet only while its text changes, which changes no
    // entries of a list.
    QAccessible::installUpdateHandler(previous_);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&QuietField::Pass);
}

}  // namespace qtp
