// Text range requests on the accessibility bus reach the toolkit's bridge with their ends clamped
// to the text. The bridge's objects are played by a stand-in on a private connection under the
// bridge's connection name, which answers each request with the arguments it got; no
// accessibility bus is needed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtBridgeRangeClamp.h"
#include "platform/qt/QtProgram.h"

namespace {

const QString kConnection = QStringLiteral("a11y");
const QString kAccessible = QStringLiteral("/org/a11y/atspi/accessible");
constexpr int kBoundMs = 10000;

// Answers every call with the arguments it was called with.
class StandInBridge : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        connection.send(message.createReply(message.arguments()));
        return true;
    }
};

// A private bus: a server, the bridge's side connected to it under the bridge's connection name
// with the stand-in where the bridge puts its objects, and the server's side, which plays the
// screen reader.
class PrivateBus {
  public:
    PrivateBus() : server_("unix:tmpdir=" + QDir::tempPath()) {
        QObject::connect(&server_, &QDBusServer::newConnection,
                         [this](const QDBusConnection& reader) { reader_.emplace(reader); });
        bridgeSide_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToPeer(server_.address(), kConnection));
        const QDeadlineTimer bound(kBoundMs);
        while (!reader_ && !bound.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        bridgeShown_ =
            bridgeSide_->registerVirtualObject(kAccessible, &bridge_, QDBusConnection::SubPath);
    }
    ~PrivateBus() {
        bridgeSide_->unregisterObject(kAccessible);
        bridgeSide_.reset();
        QDBusConnection::disconnectFromPeer(kConnection);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Connected() const { return reader_ && bridgeSide_->isConnected() && bridgeShown_; }
    // Whether something else than the stand-in now stands where the bridge's objects are.
    bool StandInWrapped() const { return bridgeSide_->objectRegisteredAt(kAccessible) != &bridge_; }

    // The arguments a call reached the bridge with; empty when no answer came within the bound.
    QList<QVariant> Ask(const QString& path, const QString& interface, const QString& member,
                        const QList<QVariant>& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QString(), path, interface, member);
        call.setArguments(arguments);
        QDBusPendingCall pending = reader_->asyncCall(call, kBoundMs);
        const QDeadlineTimer bound(kBoundMs);
        while (!pending.isFinished() && !bound.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!pending.isFinished() || pending.isError())
            return {};
        return pending.reply().arguments();
    }

  private:
    QDBusServer server_;
    std::optional<QDBusConnection> reader_;
    std::unique_ptr<QDBusConnection> bridgeSide_;
    StandInBridge bridge_;
    bool bridgeShown_ = false;
};

class QtBridgeRangeClampTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

QString PathOf(QWidget& widget) {
    return kAccessible + '/' +
           QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&widget)));
}

TEST_F(QtBridgeRangeClampTest, ARangeReachesTheBridgeWithItsEndsWithinTheText) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Connected());
    QObject owner;
    qtp::ClampBridgeTextRanges(&owner);
    EXPECT_TRUE(bus.StandInWrapped());

    QLineEdit three(QStringLiteral("abc"));
    QLineEdit empty;
    struct Case {
        QLineEdit* text;
        int start, end;
        int clampedStart, clampedEnd;
    };
    const Case cases[] = {
        {&three, INT_MIN, 0, 0, 0},
        {&three, INT_MIN, INT_MAX, 0, 3},
        {&three, 0, INT_MAX, 0, 3},
        {&three, 3, INT_MAX, 3, 3},
        {&three, INT_MAX, INT_MIN, 3, 0},
        {&three, -1, 2, 0, 2},
        {&three, 1, 2, 1, 2},
        {&three, 0, -1, 0, -1},
        {&three, INT_MIN, -1, 0, -1},
        {&empty, INT_MIN, INT_MAX, 0, 0},
        {&empty, 0, 0, 0, 0},
        {&empty, -1, -1, 0, -1},
        {&empty, INT_MAX, INT_MIN, 0, 0},
    };
    const QString text = QStringLiteral("org.a11y.atspi.Text");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text->text().toStdString() + " " + std::to_string(c.start) + ".." +
                     std::to_string(c.end));
        const QList<QVariant> got =
            bus.Ask(PathOf(*c.text), text, QStringLiteral("GetRangeExtents"), {c.start, c.end, 0u});
        ASSERT_EQ(got.size(), 3);
        EXPECT_EQ(got[0].toInt(), c.clampedStart);
        EXPECT_EQ(got[1].toInt(), c.clampedEnd);
        EXPECT_EQ(got[2].toUInt(), 0u);
    }
    // Other requests, and ranges of what is no text, pass as they were asked.
    const QList<QVariant> character =
        bus.Ask(PathOf(three), text, QStringLiteral("GetCharacterExtents"), {INT_MIN, 0u});
    EXPECT_EQ(character, (QList<QVariant>{INT_MIN, 0u}));
    const QList<QVariant> root = bus.Ask(kAccessible + QStringLiteral("/root"), text,
                                         QStringLiteral("GetRangeExtents"), {INT_MIN, INT_MAX, 0u});
    EXPECT_EQ(root, (QList<QVariant>{INT_MIN, INT_MAX, 0u}));
}

// Accessibility turned on while no bridge object is where the toolkit puts it: requests would pass
// unclamped, which is said once, however often the look-out looks. Found, it says nothing.
TEST_F(QtBridgeRangeClampTest, AMissingBridgeIsToldOnceWhileAccessibilityIsOn) {
    static std::vector<std::string>* told = nullptr;
    std::vector<std::string> messages;
    told = &messages;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (told)
                told->push_back(text.toStdString());
        });
    const auto turnOn = [] {
        QAccessible::setActive(true);
        QApplication::processEvents();
        QAccessible::setActive(true);
        QApplication::processEvents();
        QAccessible::setActive(false);
        QApplication::processEvents();
    };
    {
        PrivateBus bus;
        ASSERT_TRUE(bus.Connected());
        QObject owner;
        qtp::ClampBridgeTextRanges(&owner);
        turnOn();
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    {
        QObject owner;
        qtp::ClampBridgeTextRanges(&owner);
        EXPECT_TRUE(messages.empty());  // accessibility is off
        turnOn();
    }
    qInstallMessageHandler(previous);
    told = nullptr;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bridge"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("unclamped"), std::string::npos) << messages[0];
}

}  // namespace
