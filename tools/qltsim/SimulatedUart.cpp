/*
 * Implements the register accesses. Each Read or Write first calls Step to move the line one tick,
 * then records the access. A write to the data register hands the byte to the device, and a write
 * to modem control passes the DTR bit on. A line-status read reports data ready while the receive
 * buffer is full, and a data read empties it.
 */
#include "SimulatedUart.h"

namespace qltsim {

// Only one byte is on the line at a time. With latency 2, the first access takes the byte, the
// second counts down to 1 and the third lands it; with latency 0 it lands in the step that takes
// it.
void SimulatedUart::Step() {
    if (!inFlight_) {
        if (const auto byte = device_.ToPc()) {
            inFlight_ = byte;
            countdown_ = latency_;
        }
    } else if (countdown_ > 0) {
        --countdown_;
    }
    // If the buffer is still full, the byte waits in flight and lands at the first step after a
    // data read; no further byte is taken from the device meanwhile.
    if (inFlight_ && countdown_ == 0 && !full_) {
        receiveBuffer_ = *inFlight_;
        full_ = true;
        inFlight_.reset();
    }
}

void SimulatedUart::Record(bool write, int offset, std::uint8_t value) {
    // Accesses past kLogLimit are still carried out, just not recorded.
    if (log_.size() < kLogLimit)
        log_.push_back({write, offset, value});
}

void SimulatedUart::Write(int offset, std::uint8_t value) {
    Step();
    Record(true, offset, value);
    switch (offset) {
        case os::kUartData:
            device_.FromPc(value);
            break;
        case os::kUartInterruptEnable:
            interruptEnable_ = value;
            break;
        case os::kUartFifoControl:
            fifoControl_ = value;
            break;
        case os::kUartModemControl:
            modemControl_ = value;
            // DTR follows the bit on every write to modem control.
            device_.SetDtr((value & os::kModemControlDtr) != 0);
            break;
        default:
            break;
    }
}

std::uint8_t SimulatedUart::Read(int offset) {
    Step();
    std::uint8_t value = 0;
    if (offset == os::kUartLineStatus) {
        ++lineStatusReads_;
        value = full_ ? os::kLineStatusDataReady : 0;
    } else if (offset == os::kUartData) {
        // With an empty buffer this returns the last byte that landed, or 0 before any.
        value = receiveBuffer_;
        full_ = false;
    } else if (offset == os::kUartModemControl) {
        value = modemControl_;
    }
    Record(false, offset, value);
    return value;
}

}  // namespace qltsim
