/*
 * Builds the bridge's bus handle, presence check and object paths from the header's names;
 * presence needs both a live connection and an object registered at the path.
 */
#include "platform/qt/QtBridgeBus.h"

#include <QAccessible>

namespace qtp {

QDBusConnection BridgeBus() {
    return QDBusConnection(QString::fromLatin1(kBridgeConnection));
}

bool BridgeOnBus() {
    const QDBusConnection bus = BridgeBus();
    return bus.isConnected() && bus.objectRegisteredAt(QString::fromLatin1(kBridgeObjectsPath));
}

QString BridgePathOf(QAccessibleInterface& object) {
    return QString::fromLatin1(kBridgeObjectsPath) + '/' +
           QString::number(QAccessible::uniqueId(&object));
}

}  // namespace qtp
