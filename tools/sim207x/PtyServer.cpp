/*
 * Serves the drive on a thread the constructor starts: it polls the descriptor, hands each read to
 * the drive under the mutex that WithDrive also takes, and writes each answer piece at its delay;
 * the destructor stops and joins it.
 */
#include "tools/sim207x/PtyServer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace sim207x {

namespace {

// Poll timeout, so a set stop_ is seen within about 50 ms without input.
constexpr int kStopCheckMs = 50;

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

PtyServer::PtyServer(int fd, Drive207x& drive)
    : fd_(fd), drive_(drive), thread_([this] { Run(); }) {}

PtyServer::~PtyServer() {
    stop_ = true;
    thread_.join();
}

void PtyServer::WithDrive(const std::function<void(Drive207x&)>& use) {
    std::lock_guard lock(mutex_);
    use(drive_);
}

void PtyServer::Run() {
    char input[512];
    while (!stop_) {
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, kStopCheckMs) <= 0 || !(wait.revents & POLLIN))
            continue;
        // Delays count from arrival: pieces at 10 and 30 ms go out 10 and 30 ms after the read.
        const auto arrived = std::chrono::steady_clock::now();
        const ssize_t n = ::read(fd_, input, sizeof input);
        if (n <= 0)
            continue;
        std::vector<Piece> answer;
        {
            // Locked only around Receive, so WithDrive isn't held up by the sleeps below.
            std::lock_guard lock(mutex_);
            answer = drive_.Receive(std::string_view(input, static_cast<std::size_t>(n)));
        }
        for (const Piece& piece : answer) {
            std::this_thread::sleep_until(arrived + std::chrono::milliseconds(piece.delayMs));
            WriteAll(fd_, piece.bytes);
        }
    }
}

}  // namespace sim207x
