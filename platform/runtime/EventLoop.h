#pragma once
// The window thread's event loop: timers, posted calls and (in the Qt loop) user input.
//
// Two implementations exist: the Qt loop (production, platform/qt) and ManualLoop (tests), whose
// clock is either virtual (a wait advances time to the next due event) or the real steady clock.
// All timer, posting and pumping semantics live in this base class, so both behave alike.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

using Millis = std::int64_t;
constexpr Millis kForever = INT64_MAX;

class TTimer;

class EventLoop {
  public:
    EventLoop();
    virtual ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Monotonic milliseconds since an arbitrary start.
    virtual Millis Now() const = 0;
    // Milliseconds since the Unix epoch, local wall-clock time for date and time texts.
    virtual Millis WallClockMs() const = 0;

    // Runs a call on the window thread at the next pump. Safe from any thread.
    void Post(std::function<void()> call);

    // Runs everything that is due now (input, posted calls, due timers) and returns. Only the
    // loop's own thread (the window thread) runs handlers; from any other thread this only wakes
    // the loop, so a tick or a posted call never runs on a worker thread.
    void ProcessMessages();

    // Waits until something is due (a timer, a posted call, input), then processes messages.
    // Never spins: the virtual clock jumps, the real clock sleeps.
    void WaitMessage();

    // Pumps messages until `done` is true or `timeoutMs` has passed. Returns `done()`.
    bool PumpUntil(const std::function<bool()>& done, Millis timeoutMs = kForever);

    // Blocks the calling thread for `ms` without processing messages.
    virtual void Sleep(Millis ms) = 0;

    // Runs the loop until Quit().
    virtual void Run();
    void Quit();
    bool QuitRequested() const { return quit_; }

    // Time of the earliest due timer, kForever when none is enabled.
    Millis NextTimerDue() const;

    // True on the thread that created the loop: the window thread.
    bool OnLoopThread() const { return std::this_thread::get_id() == thread_; }

  protected:
    // Blocks until `deadline` (monotonic ms) or until Wake(); may return early.
    virtual void WaitUntil(Millis deadline) = 0;
    // Interrupts WaitUntil from any thread.
    virtual void Wake() = 0;
    // Dispatches pending user input without blocking (the Qt loop); nothing by default.
    virtual void ProcessInput() {}
    bool HasPostedCalls() const;
    // Run by ProcessMessages; a loop that is driven by another framework's dispatcher also calls
    // them from there (on the loop's thread).
    void RunPostedCalls();
    void RunDueTimers();
    // Called on the loop's thread whenever the set or the due times of the timers changed.
    virtual void TimersChanged() {}
    void ClearQuit() { quit_ = false; }

  private:
    friend class TTimer;
    struct TimerEntry {
        TTimer* timer;
        Millis due;
    };
    std::uint64_t AddTimer(TTimer* timer, Millis due);
    void RemoveTimer(std::uint64_t id);
    void RescheduleTimer(std::uint64_t id, Millis due);

    std::map<std::uint64_t, TimerEntry> timers_;
    std::uint64_t nextTimerId_ = 1;
    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::atomic<bool> quit_{false};
    std::thread::id thread_;
};

// The loop of the window thread. Programs and tests set it before creating windows or timers.
EventLoop& Application();
void SetApplication(EventLoop* loop);
bool HasApplication();

// Short forms over the window thread's loop, as the old programs called them.
void ProcessMessages();
void Sleep(Millis ms);
std::uint32_t GetTickCount();

}  // namespace rt
