#pragma once
// A non-blocking TCP client whose events (connected, data read, error, closed) are delivered as
// posted calls on the event loop it is given. Connecting never blocks the caller; a small
// watcher thread waits on the socket and hands what it sees to the loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/EventLoop.h"

namespace modbuslink {

class ClientSocket {
  public:
    // The most bytes one read event carries.
    static constexpr std::size_t kReadChunk = 1024;

    // Events are delivered on `loop`, which must outlive the socket.
    explicit ClientSocket(rt::EventLoop& loop);
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Starts connecting to an IPv4 address text on `port`. Returns at once; OnConnect follows
    // once the connection exists, OnError when it fails (also for an address that is no IPv4
    // address). An earlier connection is closed first.
    void Open(const std::string& address, int port);
    // Closes the connection; no event of it is delivered afterwards.
    void Close();
    // True from OnConnect until Close, an error or the peer's close.
    bool Active() const { return active_; }
    // Sends the bytes in one call; false when inactive or the connection refused them.
    bool Send(const std::uint8_t* bytes, std::size_t size);

    std::function<void()> OnConnecting;
    std::function<void()> OnConnect;
    std::function<void(const std::uint8_t* bytes, std::size_t size)> OnRead;
    std::function<void(int errorCode)> OnError;

  private:
    struct Shared;
    void Watch(int fd, int stopFd, std::uint64_t generation);
    void Deliver(std::uint64_t generation, std::function<void(ClientSocket&)> event);
    // Posts the end of a connection that failed: the socket closes, then OnError.
    void DeliverFailure(std::uint64_t generation, int error);
    void StopWatcher();

    rt::EventLoop* loop_;
    std::shared_ptr<Shared> shared_;
    std::uint64_t generation_ = 0;
    int fd_ = -1;
    int stopFd_ = -1;
    bool active_ = false;
    std::thread watcher_;
};

}  // namespace modbuslink
