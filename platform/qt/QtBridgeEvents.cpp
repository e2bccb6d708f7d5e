/*
 * Sends a changed description as a bus signal from the object's own path while the bridge is on
 * the bus, and otherwise falls back to the toolkit's accessibility event.
 */
#include "platform/qt/QtBridgeEvents.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include "platform/qt/QtBridgeBus.h"

namespace qtp {

namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kPropertyChange = "PropertyChange";
constexpr const char* kDescription = "accessible-description";

}  // namespace

void TellDescriptionChanged(QAccessibleEvent& changed) {
    QAccessibleInterface* object = changed.accessibleInterface();
    // Without a valid object there is no path to send from, so the toolkit's event goes instead.
    if (!object || !object->isValid() || !BridgeOnBus()) {
        QAccessible::updateAccessibility(&changed);
        return;
    }
    // The event's signature: its kind, two numbers, its value and properties (none).
    QDBusMessage event =
        QDBusMessage::createSignal(BridgePathOf(*object), QString::fromLatin1(kObjectEvents),
                                   QString::fromLatin1(kPropertyChange));
    // Both numbers are zero, the properties map is empty, and the new text travels wrapped as a
    // bus variant.
    event << QString::fromLatin1(kDescription) << 0 << 0
          << QVariant::fromValue(QDBusVariant(object->text(QAccessible::Description)))
          << QVariantMap();
    BridgeBus().send(event);
}

}  // namespace qtp
