#include "platform/qt/QtBridgeRangeClamp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/qt/QtBridgeBus.h"

namespace qtp {

namespace {

constexpr const char* kTextInterface = "org.a11y.atspi.Text";
constexpr const char* kRangeExtents = "GetRangeExtents";
constexpr int kLookOutMs = 2000;

// The text an object path of the bridge names ("/org/a11y/atspi/accessible/<id>"), if any.
QAccessibleTextInterface* TextAt(const QString& path) {
    const QString prefix = QString(kBridgeObjectsPath) + '/';
    if (!path.startsWith(prefix))
        return nullptr;
    bool number = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
    if (!number)
        return nullptr;
    QAccessibleInterface* object = QAccessible::accessibleInterface(id);
    return object && object->isValid() ? object->textInterface() : nullptr;
}

// Passes every request on to the bridge; a range's extents with both ends clamped to 0 .. the
// length of the text (an end of -1, which means the end of the text, stays as it is).
class RangeClamp : public QDBusVirtualObject {
  public:
    RangeClamp(QDBusVirtualObject* bridge, QObject* parent)
        : QDBusVirtualObject(parent), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!bridge_)
            return false;
        if (message.interface() == kTextInterface && message.member() == kRangeExtents &&
            message.arguments().size() == 3) {
            if (QAccessibleTextInterface* text = TextAt(message.path())) {
                const int count = text->characterCount();
                QList<QVariant> arguments = message.arguments();
                const int start = arguments[0].toInt();
                const int end = arguments[1].toInt();
                arguments[0] = std::clamp(start, 0, count);
                if (end != -1)
                    arguments[1] = std::clamp(end, 0, count);
                QDBusMessage clamped = message;
                clamped.setArguments(arguments);
                return bridge_->handleMessage(clamped, connection);
            }
        }
        return bridge_->handleMessage(message, connection);
    }

  private:
    QPointer<QDBusVirtualObject> bridge_;
};

// Puts a clamp in front of the bridge's objects when the bridge is on the bus without one.
// Returns whether the bridge's objects are on the bus (with a clamp in front of them now).
bool WrapBridge(QObject* owner) {
    QDBusConnection bus = BridgeBus();
    if (!bus.isConnected())
        return false;
    QObject* registered = bus.objectRegisteredAt(QString::fromLatin1(kBridgeObjectsPath));
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (!bridge)
        return false;
    if (dynamic_cast<RangeClamp*>(bridge))
        return true;
    // A clamp of an earlier connection of the bridge is on the bus no more.
    for (RangeClamp* old : owner->findChildren<RangeClamp*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* clamp = new RangeClamp(bridge, owner);
    bus.unregisterObject(QString::fromLatin1(kBridgeObjectsPath));
    if (!bus.registerVirtualObject(QString::fromLatin1(kBridgeObjectsPath), clamp,
                                   QDBusConnection::SubPath)) {
        bus.registerVirtualObject(QString::fromLatin1(kBridgeObjectsPath), bridge,
                                  QDBusConnection::SubPath);
        delete clamp;
        return false;
    }
    return true;
}

// Wraps the bridge as soon as it turns accessibility on (it puts its objects on the bus just
// after, before it can take a request), and looks out for a bridge that connected otherwise.
// While accessibility is on and no bridge object is found where the toolkit put it (its
// connection, path or object changed), requests pass unclamped: that is said once.
class LookOut : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit LookOut(QObject* owner)
        : QObject(owner), timer_(this), active_(QAccessible::isActive()) {
        QAccessible::installActivationObserver(this);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start(kLookOutMs);
        Look();
    }
    ~LookOut() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        active_ = active;
        if (active)
            QMetaObject::invokeMethod(
                this, [this] { Look(); }, Qt::QueuedConnection);
    }

  private:
    void Look() {
        if (WrapBridge(parent()) || !active_ || told_)
            return;
        told_ = true;
        qWarning(
            "Accessibility is on, but the accessibility bridge's objects were not found on "
            "the bus (connection \"%s\", path \"%s\"): text range requests reach the bridge "
            "unclamped, and a screen reader that asks a range far beyond a text freezes the "
            "program.",
            kBridgeConnection, kBridgeObjectsPath);
    }

    QTimer timer_;
    bool active_;
    bool told_ = false;
};

}  // namespace

void ClampBridgeTextRanges(QObject* owner) {
    new LookOut(owner);
}

}  // namespace qtp
