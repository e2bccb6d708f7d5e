#pragma once
// A COM port for device objects in tests: the simulated 16550 with the simulated interface
// device behind it. Configure answers with `configureError`; `claimed` tells whether the port
// is still held by an object.

#include <memory>

#include "qlt2082/ComPort.h"
#include "qlt2082/Qlt2082Com.h"
#include "tools/qltsim/SimulatedUart.h"

namespace qlttest {

constexpr std::uint32_t kPortHandle = 7;

struct SimulatedLine {
    // `latency`: register accesses between two bytes landing in the receive buffer.
    explicit SimulatedLine(int latency = 0) : uart(device, latency) {}

    qltsim::InterfaceDevice device;
    qltsim::SimulatedUart uart;
    int configureError = 0;
    int configuredBaud = 0;
    int opened = 0;
    bool claimed = false;

    // The opener a device object is given.
    qlt2082::ComPortOpener Opener();
};

class SimulatedPort : public qlt2082::ComPort {
  public:
    explicit SimulatedPort(SimulatedLine& line) : line_(line) { line_.claimed = true; }
    ~SimulatedPort() override { line_.claimed = false; }
    int Configure(int baudRate) override {
        line_.configuredBaud = baudRate;
        return line_.configureError;
    }
    os::UartRegisters& Registers() override { return line_.uart; }
    std::uint32_t Handle() const override { return kPortHandle; }

  private:
    SimulatedLine& line_;
};

inline qlt2082::ComPortOpener SimulatedLine::Opener() {
    return [this](const std::string&, int&) {
        ++opened;
        return std::make_unique<SimulatedPort>(*this);
    };
}

// Hands out the pending failure of an object as code and text.
struct PendingError {
    int code;
    std::string text;
    bool operator==(const PendingError&) const = default;
};

inline PendingError TakeError(CQlt2082Com& com) {
    char buffer[1100] = {};
    const int code = com.GetLastErrorText(buffer, sizeof buffer);
    return {code, buffer};
}

// The record's texts, byte for byte (Windows-1252).
constexpr const char* kNotSupported = "COM Port wird nicht unterst\xFCtzter";
constexpr const char* kNotOpen =
    "Schnittstelle zum QLT2082 nicht g\xF6"
    "ffnet";
constexpr const char* kLinkBroken = "Kommunikation mit QLT2082 abgebrochen";
constexpr const char* kBadReply = "Lesefehler";

}  // namespace qlttest
