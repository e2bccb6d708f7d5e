/*
 * Keeps the timer registered with its event loop exactly while it is enabled and its interval is
 * not 0. SetEnabled and SetInterval go through Schedule and Unschedule, and id_ (0 meaning not
 * registered) prevents a double registration.
 */
#include "TTimer.h"

namespace rt {

TTimer::TTimer(EventLoop* loop, unsigned intervalMs, bool enabled)
    : loop_(loop ? loop : &Application()), interval_(intervalMs) {
    SetEnabled(enabled);
}

TTimer::~TTimer() {
    Unschedule();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_)
        Schedule();
    else
        Unschedule();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    if (enabled_) {
        // Unschedule must run first so that id_ is 0 and Schedule registers again from Now(). With
        // a new interval of 0 the timer stays enabled but unregistered.
        Unschedule();
        Schedule();
    }
}

void TTimer::Schedule() {
    // An interval of 0 never fires.
    if (interval_ == 0 || id_ != 0)
        return;
    id_ = loop_->AddTimer(this, loop_->Now() + interval_);
}

void TTimer::Unschedule() {
    if (id_ == 0)
        return;
    loop_->RemoveTimer(id_);
    id_ = 0;
}

}  // namespace rt
