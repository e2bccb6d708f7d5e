// The TCP link on the real clock against plain loopback sockets of the test.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "modbuslink/Tcpport.h"
#include "platform/runtime/ManualLoop.h"

namespace {

// A listening loopback socket on a free port.
class Listener {
  public:
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        listen(fd_, 2);
        socklen_t length = sizeof local;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
    }
    ~Listener() {
        if (client_ >= 0)
            close(client_);
        if (fd_ >= 0)
            close(fd_);
    }
    int Port() const { return port_; }
    int Accept() { return client_ = accept(fd_, nullptr, nullptr); }
    void CloseListening() {
        close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
};

constexpr rt::Millis kPatience = 10'000;

TEST(TcpLink, ConnectReturnsAtOnceAndOnlyIsActiveTellsTheOutcome) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    modbuslink::TcpLink link(loop);
    EXPECT_EQ(link.Port, 502);

    Listener closed;
    link.Port = closed.Port();
    closed.CloseListening();  // nothing listens there any more: refused
    EXPECT_TRUE(link.Connect("127.0.0.1"));
    loop.PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(link.IsActive());

    EXPECT_TRUE(link.Connect("not an address"));
    loop.PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(link.IsActive());
}

TEST(TcpLink, CarriesBytesAndNoticesThePeerLeaving) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    modbuslink::TcpLink link(loop);
    Listener server;
    link.Port = server.Port();
    ASSERT_TRUE(link.Connect("127.0.0.1"));
    ASSERT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
    const int peer = server.Accept();
    ASSERT_GE(peer, 0);

    const std::uint8_t request[] = {0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1};
    std::copy(std::begin(request), std::end(request), link.SendBuffer.begin());
    link.ReceiveCount = 5;
    link.Send(sizeof request);
    EXPECT_EQ(link.ReceiveCount, 0u);
    std::uint8_t got[32];
    ASSERT_EQ(recv(peer, got, sizeof got, 0), static_cast<ssize_t>(sizeof request));
    EXPECT_EQ(0, std::memcmp(got, request, sizeof request));

    ASSERT_EQ(send(peer, "\x07\x08\x09", 3, 0), 3);
    ASSERT_TRUE(loop.PumpUntil([&] { return link.ReceiveCount > 0; }, kPatience));
    EXPECT_EQ(link.ReceiveCount, 3u);
    EXPECT_EQ(link.ReceiveBuffer[2], 0x09);

    shutdown(peer, SHUT_RDWR);
    EXPECT_TRUE(loop.PumpUntil([&] { return !link.IsActive(); }, kPatience));
}

// A real-clock loop that tells whether calls are posted and not yet run.
class PostWatchingLoop : public rt::ManualLoop {
  public:
    PostWatchingLoop() : ManualLoop(Clock::Real) {}
    bool CallsWaiting() const { return HasPostedCalls(); }
};

TEST(TcpLink, NothingOfAClosedConnectionArrivesAfterClose) {
    PostWatchingLoop loop;
    modbuslink::TcpLink link(loop);
    Listener server;
    link.Port = server.Port();
    link.Connect("127.0.0.1");
    ASSERT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
    const int peer = server.Accept();
    ASSERT_EQ(send(peer, "\x01\x02", 2, 0), 2);
    // Close while the read event is queued and not yet delivered.
    for (int tries = 0; !loop.CallsWaiting() && tries < 10'000; ++tries)
        usleep(1000);
    ASSERT_TRUE(loop.CallsWaiting());
    link.Close();
    EXPECT_FALSE(link.IsActive());
    loop.PumpUntil([] { return false; }, 50);
    EXPECT_EQ(link.ReceiveCount, 0u);

    // A link may connect again after Close.
    link.Connect("127.0.0.1");
    EXPECT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
}

}  // namespace

namespace {

// Out of file descriptors after the socket: the link does not come up, and closing it returns.
TEST(TcpLink, NoDescriptorForTheWatcherMeansNoConnectionAndCloseStillReturns) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    modbuslink::TcpLink link(loop);
    Listener server;
    link.Port = server.Port();

    // One ordinary connect first, so that what the program and its checkers set up once is in
    // place before descriptors run short.
    ASSERT_TRUE(link.Connect("127.0.0.1"));
    ASSERT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
    link.Close();

    // The lowest free descriptor goes to the socket; the limit leaves none for what follows.
    const int lowest = dup(0);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(lowest + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool started = link.Connect("127.0.0.1");
    setrlimit(RLIMIT_NOFILE, &old);

    EXPECT_TRUE(started);
    loop.PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(link.IsActive());
    link.Close();
    EXPECT_FALSE(link.IsActive());
}

}  // namespace
