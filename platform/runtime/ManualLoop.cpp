/*
 * Implements the test loop's clocks and its blocking wait. With the virtual clock, virtualNow_ is
 * the only time source: Sleep, Advance and WaitUntil move it forward and nothing waits except a
 * WaitUntil with no deadline. With the real clock, times come from the steady clock counted from
 * construction. WaitUntil and Wake share woken_ under wakeMutex_, so a wake that comes before a
 * wait starts is not lost.
 */
#include "ManualLoop.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace rt {

namespace {
Millis SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
Millis SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
// How long a virtual loop waits for another thread to post before it calls the test stuck.
constexpr auto kStuckAfter = std::chrono::seconds(20);
}  // namespace

ManualLoop::ManualLoop(Clock clock) : clock_(clock), realStart_(SteadyMs()) {}

Millis ManualLoop::Now() const {
    // Real clock readings start near 0 because realStart_ is taken in the constructor.
    return clock_ == Clock::Virtual ? virtualNow_.load() : SteadyMs() - realStart_;
}

Millis ManualLoop::WallClockMs() const {
    return clock_ == Clock::Virtual ? wallStart_ + virtualNow_.load() : SystemMs();
}

void ManualLoop::Sleep(Millis ms) {
    if (ms <= 0)
        return;
    // A virtual Sleep only moves the clock; timers that fall due run at the next pump.
    if (clock_ == Clock::Virtual)
        virtualNow_ += ms;
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ManualLoop::Advance(Millis ms) {
    if (clock_ != Clock::Virtual)
        throw std::logic_error("Advance needs the virtual clock");
    const Millis target = virtualNow_ + ms;
    // Runs what is already due before time moves.
    ProcessMessages();
    while (true) {
        const Millis due = NextTimerDue();
        if (due > target)
            break;
        // A timer that is already overdue does not move the clock back.
        if (due > virtualNow_)
            virtualNow_ = due;
        ProcessMessages();
    }
    // Time ends exactly at the target even when the last timer fell due earlier, and anything due
    // at the target still runs.
    virtualNow_ = target;
    ProcessMessages();
}

void ManualLoop::WaitUntil(Millis deadline) {
    std::unique_lock lock(wakeMutex_);
    if (clock_ == Clock::Virtual) {
        // A pending wake or posted call returns at once without moving time, so it runs before any
        // later timer.
        if (woken_ || HasPostedCalls()) {
            woken_ = false;
            return;
        }
        // A deadline makes the clock jump there instead of waiting; a deadline in the past leaves
        // it unchanged.
        if (deadline != kForever) {
            if (deadline > virtualNow_)
                virtualNow_ = deadline;
            return;
        }
        // Nothing is scheduled: only another thread can still post something.
        if (!wakeCv_.wait_for(lock, kStuckAfter, [&] { return woken_; }))
            throw std::logic_error("virtual event loop waits for an event that never comes");
        woken_ = false;
        return;
    }
    const auto until = [&] { return woken_; };
    if (deadline == kForever) {
        wakeCv_.wait(lock, until);
    } else {
        // A real-clock wait may end early on a wake; a deadline already passed returns at once.
        const Millis wait = deadline - Now();
        if (wait > 0)
            wakeCv_.wait_for(lock, std::chrono::milliseconds(wait), until);
    }
    woken_ = false;
}

void ManualLoop::Wake() {
    {
        // woken_ is set under the lock before the notify, so a WaitUntil that is checking it
        // cannot miss the wake.
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
    }
    wakeCv_.notify_all();
}

}  // namespace rt
