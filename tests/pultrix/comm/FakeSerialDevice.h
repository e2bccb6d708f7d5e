#pragma once
// An in-process serial device on the virtual clock: it records what is written and hands out
// reply bytes only once the clock has reached the time they are scheduled for.

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "platform/os/SerialDevice.h"
#include "platform/runtime/EventLoop.h"

class FakeSerialDevice : public os::SerialDevice {
  public:
    struct State {
        std::vector<std::vector<std::uint8_t>> written;
        std::vector<os::LineSettings> applied;
        // Bytes and the time from which they can be read.
        std::deque<std::pair<rt::Millis, std::uint8_t>> pending;
        int discards = 0;
        // The first-byte wait of every read, in order.
        std::vector<int> readWaits;
        bool acceptWrites = true;
        // Called after every write with the frame; may schedule a reply.
        std::function<void(const std::vector<std::uint8_t>&)> onWrite;
    };

    FakeSerialDevice(rt::EventLoop& loop, State& state) : loop_(loop), state_(state) {}

    // Schedules bytes to arrive `afterMs` from now.
    static void Schedule(rt::EventLoop& loop, State& state, const std::vector<std::uint8_t>& bytes,
                         rt::Millis afterMs) {
        for (std::uint8_t b : bytes)
            state.pending.emplace_back(loop.Now() + afterMs, b);
    }

    bool Apply(const os::LineSettings& settings) override {
        state_.applied.push_back(settings);
        return true;
    }
    std::size_t Write(const std::uint8_t* bytes, std::size_t size, int) override {
        if (!state_.acceptWrites)
            return 0;
        state_.written.emplace_back(bytes, bytes + size);
        if (state_.onWrite)
            state_.onWrite(state_.written.back());
        return size;
    }
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int firstByteWaitMs) override {
        state_.readWaits.push_back(firstByteWaitMs);
        std::size_t n = 0;
        while (n < size && !state_.pending.empty() && state_.pending.front().first <= loop_.Now()) {
            bytes[n++] = state_.pending.front().second;
            state_.pending.pop_front();
        }
        return n;
    }
    void DiscardInput() override {
        ++state_.discards;
        while (!state_.pending.empty() && state_.pending.front().first <= loop_.Now())
            state_.pending.pop_front();
    }

  private:
    rt::EventLoop& loop_;
    State& state_;
};
