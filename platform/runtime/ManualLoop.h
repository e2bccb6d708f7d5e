#pragma once
// The event loop for tests. With a virtual clock, time stands still until a wait advances it to
// the next due event, so a test of many long time-outs runs in microseconds. With the real clock
// it waits like a production loop, for tests against real peers (other processes, sockets).

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "EventLoop.h"

namespace rt {

class ManualLoop : public EventLoop {
  public:
    enum class Clock { Virtual, Real };
    explicit ManualLoop(Clock clock = Clock::Virtual);

    Millis Now() const override;
    Millis WallClockMs() const override;
    void Sleep(Millis ms) override;

    // Virtual clock only: moves time forward by `ms`, running every timer that falls due on
    // the way at its own due time.
    void Advance(Millis ms);
    // Virtual clock only: sets the wall-clock time that Now() 0 corresponds to.
    void SetWallClockStart(Millis msSinceEpoch) { wallStart_ = msSinceEpoch; }

  protected:
    void WaitUntil(Millis deadline) override;
    void Wake() override;

  private:
    Clock clock_;
    std::atomic<Millis> virtualNow_{0};
    Millis wallStart_ = 1767225600000;  // 2026-01-01 00:00:00 UTC
    Millis realStart_;
    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool woken_ = false;
};

}  // namespace rt
