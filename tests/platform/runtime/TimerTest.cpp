/*
 * Tests rt::TTimer on a ManualLoop's virtual clock. In these tests, Advance runs each tick at its
 * due time, Sleep moves the clock without running ticks, and ProcessMessages then runs what is
 * due. The cases cover a zero interval, changes made while enabled, handlers that disable or
 * delete their timer or throw, nested pumping, and a real-clock loop woken by a post from another
 * thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/TTimer.h"

namespace {

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override { rt::SetApplication(&loop); }
    void TearDown() override { rt::SetApplication(nullptr); }
    rt::ManualLoop loop;
};

TEST_F(TimerTest, IntervalZeroNeverFires) {
    rt::TTimer timer(&loop, 0, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    loop.Advance(10'000);
    EXPECT_EQ(ticks, 0);
}

// The third handler disables the timer, so ticks come at 100, 200 and 300 and none after that up
// to 1000.
TEST_F(TimerTest, FiresEveryIntervalAndStopsWhenDisabled) {
    rt::TTimer timer(&loop, 100, true);
    std::vector<rt::Millis> at;
    timer.OnTimer = [&] {
        at.push_back(loop.Now());
        if (at.size() == 3)
            timer.SetEnabled(false);
    };
    loop.Advance(1000);
    EXPECT_EQ(at, (std::vector<rt::Millis>{100, 200, 300}));
}

// Enabling at 60 keeps the original schedule, so the tick still comes at 100.
TEST_F(TimerTest, EnablingAnEnabledTimerChangesNothing) {
    rt::TTimer timer(&loop, 100, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    loop.Advance(60);
    timer.SetEnabled(true);
    loop.Advance(40);
    EXPECT_EQ(ticks, 1);
}

// Setting the interval at 60 restarts the count from then, so ticks come at 110 and 160 and none
// at 100.
TEST_F(TimerTest, ChangingTheIntervalRestartsAnEnabledTimer) {
    rt::TTimer timer(&loop, 100, true);
    std::vector<rt::Millis> at;
    timer.OnTimer = [&] { at.push_back(loop.Now()); };
    loop.Advance(60);
    timer.SetInterval(50);
    loop.Advance(100);
    EXPECT_EQ(at, (std::vector<rt::Millis>{110, 160}));
}

// After 1000 ms of sleep, one pump runs a single tick rather than a hundred.
TEST_F(TimerTest, MissedTicksDoNotPileUp) {
    rt::TTimer timer(&loop, 10, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    loop.Sleep(1000);  // the thread is busy: a hundred intervals pass unseen
    loop.ProcessMessages();
    EXPECT_EQ(ticks, 1);
}

// The handler destroys its timer during the tick at 10, and no tick follows.
TEST_F(TimerTest, HandlerMayDeleteItsOwnTimer) {
    auto timer = std::make_unique<rt::TTimer>(&loop, 10, true);
    int ticks = 0;
    timer->OnTimer = [&] {
        ++ticks;
        timer.reset();
    };
    loop.Advance(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, ExceptionInHandlerIsReportedAndTheLoopGoesOn) {
    std::vector<std::string> reported;
    rt::SetErrorReporter([&](const std::string& m) { reported.push_back(m); });
    rt::TTimer timer(&loop, 10, true);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw std::runtime_error("'x' is not a valid integer value");
    };
    // Ticks at 10, 20 and 30 each throw. Each exception is passed to the reporter with its
    // message, and the loop keeps going.
    loop.Advance(30);
    // The reporter is reset before the asserts, so no later tick reaches the local vector.
    rt::SetErrorReporter(nullptr);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "'x' is not a valid integer value");
}

TEST_F(TimerTest, PumpingWaitsOnTheVirtualClockTakeNoRealTime) {
    rt::TTimer poll(&loop, 10, true);  // a busy 10 ms step timer, as a protocol master has
    int polls = 0;
    poll.OnTimer = [&] { ++polls; };
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 16; ++i) {
        // The predicate is never true, so each wait ends false at its 300 ms bound. Sixteen waits
        // give 4800 ms and 30 ticks each, 480 in all.
        const bool done = loop.PumpUntil([] { return false; }, 300);
        EXPECT_FALSE(done);
    }
    const auto real = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(loop.Now(), 16 * 300);
    EXPECT_EQ(polls, 16 * 30);
    // Sleeping through the waits would take the 4.8 s they cover on the virtual clock.
    EXPECT_LT(real, std::chrono::milliseconds(16 * 300));
}

TEST_F(TimerTest, HandlersReenterThroughProcessMessages) {
    rt::TTimer outer(&loop, 100, true);
    rt::TTimer inner(&loop, 10, false);
    int innerTicks = 0;
    inner.OnTimer = [&] { ++innerTicks; };
    bool waited = false;
    // The outer tick at 100 disables itself and starts `inner`, then pumps. Inner ticks at 110
    // through 150 satisfy the wait, and Advance then reaches 200 with ticks at 160 through 200.
    outer.OnTimer = [&] {
        outer.SetEnabled(false);
        inner.SetEnabled(true);
        waited = loop.PumpUntil([&] { return innerTicks >= 5; }, 1000);
    };
    loop.Advance(200);
    EXPECT_TRUE(waited);
    EXPECT_EQ(innerTicks, 5 + 5);  // five inside the wait, five more up to 200 ms
}

// The posted call runs on the pumping thread, so a plain bool suffices. A Now below 2000 shows
// that the post ended the wait, not the 5000 ms bound.
TEST(RealClockLoop, PostedCallFromAnotherThreadWakesTheWait) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    bool ran = false;
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.Post([&] { ran = true; });
    });
    const bool done = loop.PumpUntil([&] { return ran; }, 5000);
    other.join();
    EXPECT_TRUE(done);
    EXPECT_LT(loop.Now(), 2000);
}

}  // namespace
