#pragma once
// Access to the registers of a 16550-type UART, by offset from the UART's base address. A program
// that paces a peer byte by byte through these registers runs unchanged over either backend: a
// serial device through termios (TermiosUart.h) or a simulated UART in tests. Nothing here touches
// real I/O ports.

#include <cstdint>

namespace os {

// Register offsets.
constexpr int kUartData = 0;             // transmit holding (write) / receive buffer (read)
constexpr int kUartInterruptEnable = 1;  // all interrupts off: 0x00
constexpr int kUartFifoControl = 2;      // FIFO off: 0x00
constexpr int kUartModemControl = 4;     // bit 0 DTR, bit 1 RTS
constexpr int kUartLineStatus = 5;       // bit 0: a received byte is ready

constexpr std::uint8_t kModemControlDtr = 0x01;
constexpr std::uint8_t kModemControlRts = 0x02;
constexpr std::uint8_t kLineStatusDataReady = 0x01;

class UartRegisters {
  public:
    virtual ~UartRegisters() = default;
    virtual void Write(int offset, std::uint8_t value) = 0;
    virtual std::uint8_t Read(int offset) = 0;
};

}  // namespace os
