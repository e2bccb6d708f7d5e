/*
 * Serves the device on a file descriptor from a thread of its own. The thread polls for input,
 * reads up to 64 bytes, feeds each one to the device under the mutex and writes out whatever the
 * device then has to send. WithDevice lets other threads change the device under the same mutex
 * and flushes its output. The constructor raises DTR before the thread starts, and the destructor
 * sets stop_ and joins the thread.
 */
#include "LineServer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace qltsim {

namespace {

// Poll timeout and hang-up sleep: the thread checks stop_ at least this often, which bounds how
// long the destructor waits.
constexpr int kStopCheckMs = 20;

}  // namespace

LineServer::LineServer(int fd, InterfaceDevice& device) : fd_(fd), device_(device) {
    device_.SetDtr(true);
    thread_ = std::thread([this] { Run(); });
}

LineServer::~LineServer() {
    stop_ = true;
    thread_.join();
}

void LineServer::WithDevice(const std::function<void(InterfaceDevice&)>& use) {
    std::lock_guard lock(mutex_);
    use(device_);
    // Flushing here sends output that the change itself produced, such as queued stale input,
    // without waiting for the PC's next byte.
    SendPending();
}

void LineServer::SendPending() {
    while (const auto byte = device_.ToPc()) {
        const std::uint8_t out = *byte;
        // A write interrupted by a signal is retried; any other result moves on to the next byte.
        while (::write(fd_, &out, 1) < 0 && errno == EINTR) {
        }
    }
}

void LineServer::Run() {
    while (!stop_) {
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = poll(&pfd, 1, kStopCheckMs);
        // A timeout, a poll error or an event without POLLIN (such as POLLHUP) goes back to the
        // stop_ check.
        if (ready <= 0 || (pfd.revents & POLLIN) == 0) {
            if (ready > 0)  // the line hung up: wait for the next opener without spinning
                usleep(kStopCheckMs * 1000);
            continue;
        }
        std::uint8_t in[64];
        // If the read returns 0 or fails, the loop feeds nothing but still flushes below.
        const ssize_t n = ::read(fd_, in, sizeof in);
        std::lock_guard lock(mutex_);
        for (ssize_t i = 0; i < n; ++i)
            device_.FromPc(in[i]);
        SendPending();
    }
}

}  // namespace qltsim
