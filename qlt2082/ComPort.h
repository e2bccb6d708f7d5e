#pragma once
// The COM port a device object claims in Open: it owns the port while the object is open, sets
// its line format and gives access to its UART registers. The library opens ports through a
// serial device (termios); tests supply ports of their own through a ComPortOpener.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/UartRegisters.h"

namespace qlt2082 {

class ComPort {
  public:
    virtual ~ComPort() = default;
    // Baud rate, 8 data bits, no parity, one stop bit, DTR and RTS on. 0, or the system's
    // error code.
    virtual int Configure(int baudRate) = 0;
    virtual os::UartRegisters& Registers() = 0;
    // The number that identifies the claimed port in driver requests.
    virtual std::uint32_t Handle() const = 0;
};

// Opens a port by name ("COM1"). Returns nothing and sets `errorCode` when it cannot.
using ComPortOpener =
    std::function<std::unique_ptr<ComPort>(const std::string& portName, int& errorCode)>;

// The library's opener: the port name's serial device from the port table (platform/os
// PortNames), claimed exclusively.
std::unique_ptr<ComPort> OpenSerialComPort(const std::string& portName, int& errorCode);

}  // namespace qlt2082
