#pragma once
// A simulated 16550 register file with a simulated interface device on its line. The simulation
// moves one step on every register access, before the access: the device's next byte (if it
// sends one) goes on the line and lands in the receive buffer `latency` steps later, or as soon
// after as the buffer is empty. Every access is logged in order, so tests can compare exact
// register sequences.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "InterfaceDevice.h"
#include "platform/os/UartRegisters.h"

namespace qltsim {

struct RegisterAccess {
    bool write = false;
    int offset = 0;
    std::uint8_t value = 0;  // written, or read back
    bool operator==(const RegisterAccess&) const = default;
};

class SimulatedUart : public os::UartRegisters {
  public:
    explicit SimulatedUart(InterfaceDevice& device, int latency = 0)
        : device_(device), latency_(latency) {}

    void Write(int offset, std::uint8_t value) override;
    std::uint8_t Read(int offset) override;

    // The first kLogLimit accesses, in order.
    static constexpr std::size_t kLogLimit = 100000;
    const std::vector<RegisterAccess>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Line-status reads since construction.
    std::size_t LineStatusReads() const { return lineStatusReads_; }

  private:
    void Step();
    void Record(bool write, int offset, std::uint8_t value);

    InterfaceDevice& device_;
    int latency_;
    std::optional<std::uint8_t> inFlight_;  // on the line, not yet landed
    int countdown_ = 0;
    bool full_ = false;
    std::uint8_t receiveBuffer_ = 0;
    std::uint8_t modemControl_ = 0;
    std::uint8_t interruptEnable_ = 0;
    std::uint8_t fifoControl_ = 0;
    std::vector<RegisterAccess> log_;
    std::size_t lineStatusReads_ = 0;
};

}  // namespace qltsim
