/*
 * Runs the 207x serial link. Open claims the device through the opener, sets the baud rate and
 * starts the receive thread. That thread's Run appends every arriving byte to the receive text,
 * which Send empties and GetReceived and GetLine read. An eventfd made at construction lets Close
 * wake a Run blocked in poll without sending anything to the drive. Close then waits for the
 * thread, drains the event and drops the port, in that order.
 */
#include "korvane/drive/TComThread207x.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "korvane/drive/DriveStatus.h"
#include "platform/os/PortNames.h"
#include "platform/os/ThreadPriority.h"

namespace korvane {

namespace {

// A larger burst is taken in several reads of this size.
constexpr int kPieceSize = 256;
// The device gets this long to take all bytes of a Send; a partial write counts as failure.
constexpr int kSendTimeoutMs = 1000;
// Without a descriptor to wait on, the receive thread looks for bytes and for the end request
// at this interval.
constexpr int kPollIntervalMs = 20;

}  // namespace

// Port 3, for example, is looked up as "Com3"; a name without a device path gives null, so Open
// fails.
std::unique_ptr<os::SerialDevice> OpenComPort(int portNumber) {
    const auto path = os::PortDevicePath("Com" + std::to_string(portNumber));
    return path ? os::OpenTermiosDevice(*path) : nullptr;
}

// Nonblocking, so the drain in Close never blocks; if eventfd fails, wakeEvent_ stays -1 and Run
// uses the timed-read loop.
TComThread207x::TComThread207x(SerialPortOpener opener)
    : opener_(std::move(opener)), wakeEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Close comes first so the receive thread has ended before its wake descriptor is closed.
TComThread207x::~TComThread207x() {
    Close();
    if (wakeEvent_ >= 0)
        ::close(wakeEvent_);
}

bool TComThread207x::Open(int portNumber) {
    // PortNumber is recorded even when the open then fails.
    PortNumber = portNumber;
    if (port_)
        return false;
    port_ = opener_ ? opener_(portNumber) : nullptr;
    if (!port_)
        return false;
    ApplyPortSettings();  // a refused setting is ignored, as the port keeps working
    // Emptied before the thread starts, so nothing from an earlier session reaches a reply.
    received_.Clear();
    Start();
    return true;
}

// Only the baud rate is set; the other line settings keep the defaults of LineSettings.
bool TComThread207x::ApplyPortSettings() {
    os::LineSettings settings;
    settings.baudRate = static_cast<std::uint32_t>(BaudRate);
    return port_->Apply(settings);
}

void TComThread207x::Close() {
    if (!port_)
        return;
    // The request flag is needed by the timed-read loop, which never waits on the wake event.
    Terminate();
    const std::uint64_t one = 1;
    if (wakeEvent_ >= 0) [[maybe_unused]]
        auto written = ::write(wakeEvent_, &one, sizeof one);
    // The port is dropped only after the thread ends, so Run never reads a destroyed device.
    WaitFor();
    // Reading resets the eventfd counter to zero; left at 1, the next Run would see the event at
    // once and end.
    std::uint64_t drained = 0;
    if (wakeEvent_ >= 0) [[maybe_unused]]
        auto read = ::read(wakeEvent_, &drained, sizeof drained);
    port_.reset();
}

int TComThread207x::Run() {
    if (!port_)
        return -1;
    os::RaisedThreadPriority priority;
    const int portFd = port_->PollDescriptor();
    while (!TerminateRequested()) {
        // Without both descriptors, reads time out every 20 ms so the end request is still seen.
        if (portFd < 0 || wakeEvent_ < 0) {
            std::uint8_t piece[kPieceSize];
            const std::size_t n = port_->Read(piece, sizeof piece, kPollIntervalMs);
            if (n > 0)
                received_.Append(reinterpret_cast<const char*>(piece), n);
            continue;
        }
        pollfd waits[2] = {{portFd, POLLIN, 0}, {wakeEvent_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(waits, 2, -1) < 0)
            continue;
        // The wake event ends the loop even if port bytes are still waiting.
        if (waits[1].revents != 0)
            break;
        if (waits[0].revents & POLLIN)
            ReadAvailable();
        else if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            poll(&waits[1], 1, kPollIntervalMs);  // a line without peer: wait for the end
    }
    return 0;
}

// Reads with no timeout until one returns nothing, so 600 waiting bytes come in as 256, 256 and
// 88.
int TComThread207x::ReadAvailable() {
    int total = 0;
    std::uint8_t piece[kPieceSize];
    while (const std::size_t n = port_->Read(piece, sizeof piece, 0)) {
        received_.Append(reinterpret_cast<const char*>(piece), n);
        total += static_cast<int>(n);
    }
    return total;
}

int TComThread207x::Send(const char* bytes, int length) {
    if (!port_)
        return status::kPortNotOpen;
    ClearReceive();
    const std::size_t written = port_->Write(reinterpret_cast<const std::uint8_t*>(bytes),
                                             static_cast<std::size_t>(length), kSendTimeoutMs);
    // A device that takes 7 of 10 bytes gives kCommandUnknown rather than 7.
    return written == static_cast<std::size_t>(length) ? length : status::kCommandUnknown;
}

void TComThread207x::ClearReceive() {
    received_.Clear();
}

int TComThread207x::GetReceived(char* buffer, int size) {
    return received_.Copy(buffer, size);
}

int TComThread207x::GetLine(char* buffer, int size, int line) {
    return received_.Line(buffer, size, line);
}

// The rate is stored even while closed and applied at the next Open; a refused setting is ignored.
void TComThread207x::SetBaud(int baudRate) {
    BaudRate = baudRate;
    if (port_)
        ApplyPortSettings();
}

}  // namespace korvane
