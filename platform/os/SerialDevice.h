#pragma once
// An open serial device. The termios implementation holds a real device (or a pseudo-terminal)
// exclusively; tests may supply an in-process implementation of their own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "LineSettings.h"

namespace os {

class SerialDevice {
  public:
    virtual ~SerialDevice() = default;

    // Applies the line settings; false when the device refuses them.
    virtual bool Apply(const LineSettings& settings) = 0;

    // Writes up to `size` bytes, waiting at most `timeoutMs` in all for the device to accept them.
    // Returns the number of bytes accepted (0 on failure).
    virtual std::size_t Write(const std::uint8_t* bytes, std::size_t size, int timeoutMs) = 0;

    // Reads up to `size` bytes that have arrived. With `firstByteWaitMs` 0 it returns at once;
    // otherwise, when nothing is waiting, it waits that long for the first byte. Returns the
    // number of bytes read (0 when none arrived or the read failed).
    virtual std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) = 0;

    // Drops whatever has arrived and has not been read yet.
    virtual void DiscardInput() = 0;

    // Sets the DTR and RTS output lines. False where the device has no modem lines (a
    // pseudo-terminal) or refuses the change; callers that only pace a peer may ignore that.
    virtual bool SetModemLines(bool /*dtr*/, bool /*rts*/) { return false; }
    // A descriptor that polls readable when bytes have arrived, for a reader that also waits
    // on other events; -1 when the device has none.
    virtual int PollDescriptor() const { return -1; }
};

// Opens a tty device by path for reading and writing, exclusively: a second opener, in this
// process or another, is refused while the first holds it. The device starts in raw mode with
// its current baud rate. Returns nothing when the device cannot be opened or is in use.
std::unique_ptr<SerialDevice> OpenTermiosDevice(const std::string& path);

}  // namespace os
