#pragma once
// UART registers over a serial device (a real adapter or a pseudo-terminal):
// - writing the data register sends the byte; reading it takes the byte the line status found;
// - the line status reports a received byte, waiting up to `readyWaitMs` for one, so that a
//   polling loop follows the line instead of spinning a core;
// - the modem control register sets DTR and RTS through the modem-control calls; a device
//   without modem lines (a pseudo-terminal) ignores them;
// - interrupt enable and FIFO control belong to the serial driver and are ignored.

#include <memory>

#include "SerialDevice.h"
#include "UartRegisters.h"

namespace os {

// The device must outlive the registers.
std::unique_ptr<UartRegisters> MakeTermiosUart(SerialDevice& device, int readyWaitMs = 1);

}  // namespace os
