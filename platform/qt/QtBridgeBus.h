#pragma once
// Where the toolkit's accessibility bridge is on the accessibility bus: its connection, named
// "a11y" by the toolkit, and the path under which it puts its objects, each at
// "<path>/<the object's id>" (`QAccessible::uniqueId`). These names are the toolkit's own.
#include <QDBusConnection>
#include <QString>

class QAccessibleInterface;

namespace qtp {

inline constexpr const char* kBridgeConnection = "a11y";
inline constexpr const char* kBridgeObjectsPath = "/org/a11y/atspi/accessible";

// The bridge's connection to the accessibility bus (not connected while it has none).
QDBusConnection BridgeBus();
// Whether the bridge has its objects on the bus: the program is read by an assistive tool.
bool BridgeOnBus();
// The path of `object` on the bus, as the bridge names it.
QString BridgePathOf(QAccessibleInterface& object);

}  // namespace qtp
