/*
 * Connects the simulated drive to a serial port driven by the event loop's clock. Writes go
 * straight to the drive at the line's current baud and character size. The drive's replies wait in
 * inFlight_ with their due times, and Deliver moves the ones due by the loop's now into input_,
 * ticking the drive first. Read sleeps the loop until the next reply is due or the caller's wait
 * runs out, then delivers again. Device forwards each port call to the line.
 */
#include "tools/bootsim/SimulatedLine.h"

#include <algorithm>
#include <cmath>

namespace bootsim {

class SimulatedLine::Device : public os::SerialDevice {
  public:
    explicit Device(SimulatedLine& line) : line_(line) {}
    bool Apply(const os::LineSettings& settings) override {
        line_.Apply(settings);
        return true;
    }
    std::size_t Write(const std::uint8_t* bytes, std::size_t size, int) override {
        line_.Write(bytes, size);
        return size;
    }
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) override {
        return line_.Read(bytes, size, firstByteWaitMs);
    }
    void DiscardInput() override {
        // Delivering first means only bytes already due are discarded; replies still in flight
        // survive the discard.
        line_.Deliver();
        line_.input_.clear();
    }

  private:
    SimulatedLine& line_;
};

std::unique_ptr<os::SerialDevice> SimulatedLine::Open() {
    // What arrived while the port was closed is lost; what is still on its way on the line
    // (a late acknowledgement, say) reaches the port opened now.
    Deliver();
    input_.clear();
    return std::make_unique<Device>(*this);
}

void SimulatedLine::Apply(const os::LineSettings& settings) {
    if (settings.baudRate)
        baud_ = static_cast<int>(*settings.baudRate);
    // Start bit, data bits, one parity bit unless 'N', and stop bits: 8N1 gives 10 and 8E1 gives
    // 11. A missing baud keeps the previous rate, and every apply is recorded.
    bitsPerChar_ = 1 + settings.dataBits + (settings.parity == 'N' ? 0 : 1) + settings.stopBits;
    bauds_.push_back(baud_);
}

void SimulatedLine::Write(const std::uint8_t* bytes, std::size_t size) {
    written_ += size;
    drive_.Receive(bytes, size, static_cast<double>(loop_.Now()), baud_, bitsPerChar_, inFlight_);
}

void SimulatedLine::Deliver() {
    const double now = static_cast<double>(loop_.Now());
    drive_.Tick(now);
    // The sort is stable so replies due at the same moment reach the input in the order the drive
    // made them.
    std::stable_sort(inFlight_.begin(), inFlight_.end(),
                     [](const Outgoing& a, const Outgoing& b) { return a.dueMs < b.dueMs; });
    auto due = inFlight_.begin();
    while (due != inFlight_.end() && due->dueMs <= now) {
        input_.insert(input_.end(), due->bytes.begin(), due->bytes.end());
        ++due;
    }
    inFlight_.erase(inFlight_.begin(), due);
}

std::size_t SimulatedLine::Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) {
    Deliver();
    if (input_.empty() && firstByteWaitMs > 0) {
        // Wait for the next answer when it comes within the wait, else for the whole wait.
        rt::Millis wait = firstByteWaitMs;
        if (!inFlight_.empty()) {
            const double next = std::min_element(inFlight_.begin(), inFlight_.end(),
                                                 [](const Outgoing& a, const Outgoing& b) {
                                                     return a.dueMs < b.dueMs;
                                                 })
                                    ->dueMs;
            // Rounded up so the sleep never ends before the reply is due. For example, a reply
            // 12.3 ms away with a 100 ms wait sleeps 13 ms; a due time already past clamps to 0.
            const auto until =
                static_cast<rt::Millis>(std::ceil(next - static_cast<double>(loop_.Now())));
            wait = std::clamp<rt::Millis>(until, 0, wait);
        }
        loop_.Sleep(wait);
        Deliver();
    }
    const std::size_t count = std::min(size, input_.size());
    std::copy_n(input_.begin(), count, bytes);
    input_.erase(input_.begin(), input_.begin() + static_cast<long>(count));
    return count;
}

}  // namespace bootsim
