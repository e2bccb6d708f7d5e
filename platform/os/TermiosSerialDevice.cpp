// The termios implementation of SerialDevice. The line settings go through the termios2 ioctls,
// so any baud rate the driver accepts can be set, not only the standard ones.

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "SerialDevice.h"

namespace os {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The remaining time is clamped at 0 once the deadline has passed, so poll never gets a negative
// timeout, which would wait without end.
int MillisLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

tcflag_t DataBitsFlag(int bits) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

// The speed code of a standard rate, so that programs reading the settings the classic way see
// it; BOTHER (the rate stands in the speed fields) for any other.
tcflag_t SpeedCode(std::uint32_t baud) {
    static const std::pair<std::uint32_t, tcflag_t> kStandard[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto& [rate, code] : kStandard) {
        if (rate == baud)
            return code;
    }
    // For example, 250000 is not listed, so it gets BOTHER and only the speed fields carry the
    // rate.
    return BOTHER;
}

// Owns fd_ from construction on. The destructor gives up the exclusive mode and the lock that
// OpenTermiosDevice took, then closes the descriptor.
class TermiosSerialDevice : public SerialDevice {
  public:
    explicit TermiosSerialDevice(int fd) : fd_(fd) {}
    ~TermiosSerialDevice() override {
        ioctl(fd_, TIOCNXCL);
        flock(fd_, LOCK_UN);
        close(fd_);
    }

    // Raw mode: no echo, no line editing, no character translation, reads never block.
    bool MakeRaw() {
        termios2 tio{};
        if (ioctl(fd_, TCGETS2, &tio) != 0)
            return false;
        tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                              ICRNL | IXON | IXOFF | IXANY);
        tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        tio.c_cflag |= CREAD | CLOCAL;
        tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        // With VMIN and VTIME at zero, read returns at once with whatever is waiting. Read does
        // its own waiting through poll.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        return ioctl(fd_, TCSETS2, &tio) == 0;
    }

    bool Apply(const LineSettings& settings) override {
        termios2 tio{};
        if (ioctl(fd_, TCGETS2, &tio) != 0)
            return false;
        // Only the size, parity and stop-bit fields are rewritten. When baudRate is empty, the
        // current rate stays.
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
        tio.c_cflag |= DataBitsFlag(settings.dataBits);
        // Any parity other than 'N' turns parity on. It is odd only for 'O', so 'E' or any other
        // letter gives even parity.
        if (settings.parity != 'N')
            tio.c_cflag |= PARENB;
        if (settings.parity == 'O')
            tio.c_cflag |= PARODD;
        if (settings.stopBits == 2)
            tio.c_cflag |= CSTOPB;
        if (settings.baudRate) {
            // Both speed fields are cleared. CBAUD shifted by IBSHIFT is the input-speed field, so
            // input and output run at the same rate.
            tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
            const tcflag_t code = SpeedCode(*settings.baudRate);
            tio.c_cflag |= code | (code << IBSHIFT);
            tio.c_ispeed = *settings.baudRate;
            tio.c_ospeed = *settings.baudRate;
        }
        return ioctl(fd_, TCSETS2, &tio) == 0;
    }

    std::size_t Write(const std::uint8_t* bytes, std::size_t size, int timeoutMs) override {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, bytes + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            // A write cut short by a signal is retried at once, without checking the deadline.
            if (n < 0 && errno == EINTR)
                continue;
            // EAGAIN (output full on the non-blocking descriptor) and a zero return fall through
            // to wait for POLLOUT. Any other error stops the loop with the count so far.
            if (n < 0 && errno != EAGAIN)
                break;
            pollfd pfd{fd_, POLLOUT, 0};
            const int left = MillisLeft(deadline);
            // For example, with timeoutMs 1000 and the output full after 300 ms, poll waits at
            // most 700 ms. A poll timeout or error returns the partial count.
            if (left == 0 || poll(&pfd, 1, left) <= 0)
                break;
        }
        return done;
    }

    std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) override {
        if (size == 0)
            return 0;
        // After a signal, poll starts again with the full wait, so the total wait can exceed
        // firstByteWaitMs.
        if (firstByteWaitMs > 0) {
            pollfd pfd{fd_, POLLIN, 0};
            int ready;
            do {
                ready = poll(&pfd, 1, firstByteWaitMs);
            } while (ready < 0 && errno == EINTR);
            if (ready <= 0)
                return 0;
        }
        // The descriptor is non-blocking, so when nothing is waiting, read fails with EAGAIN and
        // Read returns 0.
        ssize_t n;
        do {
            n = ::read(fd_, bytes, size);
        } while (n < 0 && errno == EINTR);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

    void DiscardInput() override { ioctl(fd_, TCFLSH, TCIFLUSH); }
    int PollDescriptor() const override { return fd_; }

    // Raised and dropped lines go through separate ioctls. ok is false if either fails, and the
    // second runs even when the first failed.
    bool SetModemLines(bool dtr, bool rts) override {
        int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
        int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
        bool ok = true;
        if (on != 0)
            ok = ioctl(fd_, TIOCMBIS, &on) == 0;
        if (off != 0)
            ok = ioctl(fd_, TIOCMBIC, &off) == 0 && ok;
        return ok;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<SerialDevice> OpenTermiosDevice(const std::string& path) {
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK lets open
    // return without waiting for a carrier and makes later reads and writes non-blocking.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The lock refuses every other opener that asks for it, the privileged ones included; the
    // tty's exclusive mode also refuses unprivileged programs that do not ask.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !isatty(fd) || ioctl(fd, TIOCEXCL) != 0) {
        close(fd);
        return nullptr;
    }
    auto device = std::make_unique<TermiosSerialDevice>(fd);
    // On failure, the unique_ptr destroys the device, whose destructor releases the lock and
    // closes fd.
    if (!device->MakeRaw())
        return nullptr;
    return device;
}

}  // namespace os
