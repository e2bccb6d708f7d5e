/*
 * Runs the window thread's loop. Each round handles input, then calls posted from any thread, then
 * due timers, waiting for the next timer only when nothing is posted. Calls and timer handlers run
 * under Guarded, so an exception is reported and the loop goes on. The free functions reach the
 * loop set by SetApplication and throw when none is set.
 */
#include "EventLoop.h"

#include <algorithm>
#include <stdexcept>

#include "ErrorGuard.h"
#include "TTimer.h"

namespace rt {

namespace {
EventLoop* g_application = nullptr;
}

EventLoop::EventLoop() : thread_(std::this_thread::get_id()) {}

EventLoop::~EventLoop() {
    // Timers that outlive their loop must not reach back into it.
    for (auto& [id, entry] : timers_)
        entry.timer->id_ = 0;
    // Clears the global only when it points here, so destroying another loop leaves the
    // application loop set.
    if (g_application == this)
        g_application = nullptr;
}

void EventLoop::Post(std::function<void()> call) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(call));
    }
    // Waking lets a call posted from another thread run without waiting for the next timer.
    Wake();
}

bool EventLoop::HasPostedCalls() const {
    std::lock_guard lock(postedMutex_);
    return !posted_.empty();
}

void EventLoop::ProcessMessages() {
    // From another thread nothing is processed; the loop is only woken to do the work on its own
    // thread.
    if (!OnLoopThread()) {
        Wake();
        return;
    }
    ProcessInput();
    RunPostedCalls();
    RunDueTimers();
}

void EventLoop::WaitMessage() {
    if (!HasPostedCalls()) {
        const Millis due = NextTimerDue();
        if (due > Now())
            WaitUntil(due);
    }
    ProcessMessages();
}

bool EventLoop::PumpUntil(const std::function<bool()>& done, Millis timeoutMs) {
    const Millis start = Now();
    // With kForever no deadline is set, so only done() or Quit() ends the pump; e.g. start 1000
    // with timeout 250 stops at 1250.
    const Millis deadline = timeoutMs == kForever ? kForever : start + timeoutMs;
    ProcessMessages();
    while (!done() && !quit_) {
        const Millis now = Now();
        if (now >= deadline)
            break;
        if (!HasPostedCalls()) {
            // The wait is cut at the deadline, so a pump with no timers still returns on time.
            const Millis due = std::min(NextTimerDue(), deadline);
            if (due > now)
                WaitUntil(due);
        }
        ProcessMessages();
    }
    return done();
}

void EventLoop::Run() {
    quit_ = false;
    while (!quit_)
        WaitMessage();
}

void EventLoop::Quit() {
    quit_ = true;
    Wake();
}

Millis EventLoop::NextTimerDue() const {
    Millis due = kForever;
    for (const auto& [id, entry] : timers_)
        due = std::min(due, entry.due);
    return due;
}

std::uint64_t EventLoop::AddTimer(TTimer* timer, Millis due) {
    // Ids count up, so an id left over from a removed timer does not name a later one.
    const std::uint64_t id = nextTimerId_++;
    timers_[id] = TimerEntry{timer, due};
    TimersChanged();
    Wake();
    return id;
}

void EventLoop::RemoveTimer(std::uint64_t id) {
    timers_.erase(id);
    TimersChanged();
}

void EventLoop::RescheduleTimer(std::uint64_t id, Millis due) {
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.due = due;
}

void EventLoop::RunPostedCalls() {
    if (!OnLoopThread())
        return;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(postedMutex_);
        // The queue is swapped out under the lock and run unlocked, so a call may post more calls;
        // those wait for the next round.
        calls.swap(posted_);
    }
    for (auto& call : calls)
        Guarded(call, this);
}

void EventLoop::RunDueTimers() {
    if (!OnLoopThread())
        return;
    const Millis now = Now();
    std::vector<std::pair<Millis, std::uint64_t>> due;
    for (const auto& [id, entry] : timers_) {
        if (entry.due <= now)
            due.emplace_back(entry.due, id);
    }
    // Due timers fire earliest first; on a tie, the lower id goes first.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // An earlier handler may have stopped, restarted or deleted this timer.
        auto it = timers_.find(id);
        if (it == timers_.end() || it->second.due > now)
            continue;
        TTimer* timer = it->second.timer;
        // The next tick counts from now: ticks missed while the thread was busy do not pile up.
        it->second.due = now + timer->Interval();
        // The handler may run a modal loop of its own; the loop must know the next due time
        // before that, or no timer would fire inside it.
        TimersChanged();
        if (timer->OnTimer) {
            auto handler = timer->OnTimer;  // the handler may delete its timer
            Guarded(handler, this);
        }
    }
    TimersChanged();
}

EventLoop& Application() {
    if (!g_application)
        throw std::logic_error("no event loop has been set for the window thread");
    return *g_application;
}

void SetApplication(EventLoop* loop) {
    g_application = loop;
}

bool HasApplication() {
    return g_application != nullptr;
}

void ProcessMessages() {
    Application().ProcessMessages();
}

void Sleep(Millis ms) {
    Application().Sleep(ms);
}

std::uint32_t GetTickCount() {
    // Truncating to 32 bits makes the count wrap like a tick counter.
    return static_cast<std::uint32_t>(Application().Now());
}

}  // namespace rt
