/*
 * Maps UART register accesses onto a SerialDevice. received_ acts as the one-byte receive buffer:
 * a line-status read fills it, waiting up to readyWaitMs; a data read fills it with no wait when
 * it is empty; every data read empties it. A caller therefore polls line status, then reads data.
 */
#include "TermiosUart.h"

#include <optional>

namespace os {

namespace {

constexpr int kSendTimeoutMs = 1000;

class TermiosUart : public UartRegisters {
  public:
    TermiosUart(SerialDevice& device, int readyWaitMs)
        : device_(device), readyWaitMs_(readyWaitMs) {}

    void Write(int offset, std::uint8_t value) override {
        // A send waits up to kSendTimeoutMs and its result is dropped, as a register write reports
        // nothing.
        if (offset == kUartData)
            device_.Write(&value, 1, kSendTimeoutMs);
        else if (offset == kUartModemControl)
            device_.SetModemLines((value & kModemControlDtr) != 0, (value & kModemControlRts) != 0);
    }

    std::uint8_t Read(int offset) override {
        if (offset == kUartLineStatus) {
            Fetch(readyWaitMs_);
            return received_ ? kLineStatusDataReady : 0;
        }
        if (offset == kUartData) {
            if (!received_)
                Fetch(0);
            // An empty buffer reads as 0.
            const std::uint8_t byte = received_.value_or(0);
            received_.reset();
            return byte;
        }
        return 0;
    }

  private:
    void Fetch(int waitMs) {
        std::uint8_t byte = 0;
        if (!received_ && device_.Read(&byte, 1, waitMs) == 1)
            received_ = byte;
    }

    SerialDevice& device_;
    int readyWaitMs_;
    std::optional<std::uint8_t> received_;  // the receive buffer register
};

}  // namespace

std::unique_ptr<UartRegisters> MakeTermiosUart(SerialDevice& device, int readyWaitMs) {
    return std::make_unique<TermiosUart>(device, readyWaitMs);
}

}  // namespace os
