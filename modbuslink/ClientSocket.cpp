/*
 * Connects a non-blocking IPv4 TCP socket and leaves all waiting to one watcher thread per
 * connection, which turns connect completion, received chunks and failures into calls posted to
 * the event loop. Each posted call carries the generation that was current when its connection was
 * opened. Close joins the watcher, closes both descriptors and increments the generation, so calls
 * already queued for the old connection are skipped. The shared record lets a queued call outlive
 * the socket: the destructor clears its owner, and such a call then finds nothing to deliver to.
 */
#include "ClientSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace modbuslink {

// What posted events need to find their socket: cleared when the socket is destroyed, so an
// event still queued in the loop finds nothing to deliver to.
struct ClientSocket::Shared {
    ClientSocket* owner;
};

ClientSocket::ClientSocket(rt::EventLoop& loop)
    : loop_(&loop), shared_(std::make_shared<Shared>(Shared{this})) {}

ClientSocket::~ClientSocket() {
    Close();
    // After Close the watcher is joined, so only calls already queued on the loop can still reach
    // the shared record, and they see the null owner.
    shared_->owner = nullptr;
}

void ClientSocket::Deliver(std::uint64_t generation, std::function<void(ClientSocket&)> event) {
    // The lambda holds its own reference to the shared record, so the record lives until every
    // queued call has run, even after the socket is gone.
    loop_->Post([shared = shared_, generation, event = std::move(event)] {
        ClientSocket* owner = shared->owner;
        if (owner && owner->generation_ == generation)
            event(*owner);
    });
}

void ClientSocket::DeliverFailure(std::uint64_t generation, int error) {
    Deliver(generation, [error](ClientSocket& s) {
        s.Close();
        if (s.OnError)
            s.OnError(error);
    });
}

void ClientSocket::Open(const std::string& address, int port) {
    Close();
    // Taken after Close has incremented the generation, so this connection's events never match an
    // earlier connection's.
    const std::uint64_t generation = generation_;
    if (OnConnecting)
        OnConnecting();

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool addressValid =
        port > 0 && port < 65536 && inet_pton(AF_INET, address.c_str(), &peer.sin_addr) == 1;
    if (!addressValid) {
        // Even an immediate failure is reported through the loop, never from inside Open; the
        // posted call runs Close, which releases any descriptor opened so far.
        DeliverFailure(generation, EINVAL);
        return;
    }
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        DeliverFailure(generation, errno);
        return;
    }
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Without its stop signal the watcher could never be ended: no connection then.
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        DeliverFailure(generation, errno);
        return;
    }
    const int rc = connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    // A non-blocking connect normally returns EINPROGRESS; the watcher then sees its completion as
    // the socket becoming writable.
    if (rc != 0 && errno != EINPROGRESS) {
        DeliverFailure(generation, errno);
        return;
    }
    watcher_ = std::thread(&ClientSocket::Watch, this, fd_, stopFd_, generation);
}

void ClientSocket::Watch(int fd, int stopFd, std::uint64_t generation) {
    auto failed = [&](int error) {
        Deliver(generation, [error](ClientSocket& s) {
            s.active_ = false;
            if (s.OnError)
                s.OnError(error);
        });
    };
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stopFd, POLLIN, 0}};
    bool connected = false;
    while (true) {
        fds[0].events = connected ? POLLIN : POLLOUT;
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            failed(errno);
            return;
        }
        // When both descriptors are ready, the stop signal wins, so a Close ends the thread
        // without delivering more data.
        if (fds[1].revents)
            return;  // Close() asked the watcher to end
        if (!connected) {
            int error = 0;
            socklen_t length = sizeof error;
            // SO_ERROR holds the outcome of the asynchronous connect; 0 means it succeeded.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                failed(error);
                return;
            }
            connected = true;
            Deliver(generation, [](ClientSocket& s) {
                s.active_ = true;
                if (s.OnConnect)
                    s.OnConnect();
            });
            continue;
        }
        std::vector<std::uint8_t> chunk(kReadChunk);
        const ssize_t n = recv(fd, chunk.data(), chunk.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            // The peer closed the connection (0) or it broke (< 0).
            failed(n == 0 ? ECONNRESET : errno);
            return;
        }
        chunk.resize(static_cast<std::size_t>(n));
        Deliver(generation, [chunk = std::move(chunk)](ClientSocket& s) {
            if (s.OnRead)
                s.OnRead(chunk.data(), chunk.size());
        });
    }
}

void ClientSocket::StopWatcher() {
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        // Writing 1 makes the eventfd readable, which wakes the watcher's poll; the join then
        // waits for the thread to return.
        [[maybe_unused]] const ssize_t n = write(stopFd_, &one, sizeof one);
        watcher_.join();
    }
}

void ClientSocket::Close() {
    StopWatcher();
    if (fd_ >= 0)
        close(fd_);
    if (stopFd_ >= 0)
        close(stopFd_);
    fd_ = -1;
    stopFd_ = -1;
    active_ = false;
    // Events of the closed connection that are still queued are dropped.
    ++generation_;
}

bool ClientSocket::Send(const std::uint8_t* bytes, std::size_t size) {
    if (!active_ || fd_ < 0)
        return false;
    // MSG_NOSIGNAL keeps a broken connection from raising SIGPIPE; with MSG_DONTWAIT a partly
    // taken send returns a short count, which counts as failure.
    const ssize_t n = send(fd_, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    return n == static_cast<ssize_t>(size);
}

}  // namespace modbuslink
