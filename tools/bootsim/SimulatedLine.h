#pragma once
// The simulated boot-loader drive at the far end of an in-process serial line whose time is the
// event loop's clock: with the virtual clock of the tests a read that waits for the first byte
// moves time on to the moment the drive's answer is due, so a whole flashing run, time-outs
// and all, takes no real time. Each open of the port makes a new device on the same line; bytes
// that were due while the port was closed are lost, later ones reach the new device.

#include <deque>
#include <memory>

#include "platform/os/SerialDevice.h"
#include "platform/runtime/EventLoop.h"
#include "tools/bootsim/BootDrive.h"

namespace bootsim {

class SimulatedLine {
  public:
    SimulatedLine(BootDrive& drive, rt::EventLoop& loop) : drive_(drive), loop_(loop) {}

    // A device on this line, for the serial port's opener.
    std::unique_ptr<os::SerialDevice> Open();

    // The baud rates applied so far, in order.
    const std::vector<int>& AppliedBauds() const { return bauds_; }
    void ForgetAppliedBauds() { bauds_.clear(); }
    // Bytes written by the master, in all.
    std::size_t BytesWritten() const { return written_; }

  private:
    class Device;
    void Apply(const os::LineSettings& settings);
    void Write(const std::uint8_t* bytes, std::size_t size);
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs);
    // Moves the answers that are due into the input queue.
    void Deliver();

    BootDrive& drive_;
    rt::EventLoop& loop_;
    int baud_ = 9600;
    int bitsPerChar_ = 11;
    std::vector<Outgoing> inFlight_;
    std::deque<std::uint8_t> input_;
    std::vector<int> bauds_;
    std::size_t written_ = 0;
};

}  // namespace bootsim
