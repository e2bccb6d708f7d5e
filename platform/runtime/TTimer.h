#pragma once
// A window timer with the old semantics: interval 0 never fires; enabling an enabled timer
// changes nothing; changing the interval of an enabled timer restarts it; a tick that was missed
// while the thread was busy fires once, not once per missed interval; ticks run on the window
// thread from the event loop, inside the error guard.

#include <functional>
#include <string>

#include "EventLoop.h"

namespace rt {

class TTimer {
  public:
    // The timer belongs to `loop`, or to the window thread's loop when none is given.
    explicit TTimer(EventLoop* loop = nullptr, unsigned intervalMs = 1000, bool enabled = false);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);

    std::string Name;
    std::function<void()> OnTimer;

  private:
    friend class EventLoop;
    void Schedule();
    void Unschedule();

    EventLoop* loop_;
    unsigned interval_;
    bool enabled_ = false;
    std::uint64_t id_ = 0;
};

}  // namespace rt
