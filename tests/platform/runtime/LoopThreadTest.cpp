/*
 * Tests rt::ManualLoop together with the rt free functions it backs. Timer ticks and posted calls
 * run only on the test's own thread, even when a worker pumps or posts. Once SetApplication
 * installs a loop, rt::GetTickCount, rt::Sleep and rt::Now follow its clock. Local time follows
 * TZ, and date and time formats follow the LC_ALL of the environment; the fixtures restore both
 * after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/LocalTime.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/TTimer.h"

namespace {

TEST(LoopThread, TicksRunOnTheWindowThreadOnly) {
    rt::ManualLoop loop;
    rt::TTimer timer(&loop, 10, true);
    std::vector<std::thread::id> tickedOn;
    timer.OnTimer = [&] { tickedOn.push_back(std::this_thread::get_id()); };
    // Sleep moves the virtual clock past five intervals without running the due tick.
    loop.Sleep(50);  // the timer is due now

    // A worker that pumps runs nothing: the due tick waits for the window thread.
    std::thread worker([&] { loop.ProcessMessages(); });
    worker.join();
    EXPECT_TRUE(tickedOn.empty());

    // One pump on the test's thread runs exactly one tick, although five intervals have passed.
    loop.ProcessMessages();
    ASSERT_EQ(tickedOn.size(), 1u);
    EXPECT_EQ(tickedOn[0], std::this_thread::get_id());
}

// Four workers post fifty calls each, 200 in all, while the test's thread pumps in real time for
// up to 5000 ms. `ran` can be a plain int because only the pumping thread increments it;
// `offThread` is atomic and counts any call that ran elsewhere.
TEST(LoopThread, CallsPostedFromManyThreadsAllRunOnTheWindowThread) {
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 50;
    std::atomic<int> offThread{0};
    int ran = 0;  // touched on the window thread only
    const auto windowThread = std::this_thread::get_id();
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kPostsEach; ++i) {
                loop.Post([&] {
                    if (std::this_thread::get_id() != windowThread)
                        ++offThread;
                    ++ran;
                });
            }
        });
    }
    const bool done = loop.PumpUntil([&] { return ran == kThreads * kPostsEach; }, 5000);
    // Joined only after pumping, so the posts race with the pump.
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(offThread.load(), 0);
}

// With the loop installed, Sleep advances the virtual clock by exactly 1234 ms, and the unsigned
// difference of the two tick counts is exactly that.
TEST(LoopThread, TickCountAndSleepFollowTheLoopClock) {
    rt::ManualLoop loop;
    rt::SetApplication(&loop);
    const std::uint32_t before = rt::GetTickCount();
    rt::Sleep(1234);
    EXPECT_EQ(rt::GetTickCount() - before, 1234u);
    rt::SetApplication(nullptr);
}

// Forces TZ=UTC and reloads it with tzset. TearDown restores the earlier value, or unsets TZ if
// there was none, and reloads again.
class LocalTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        rt::SetApplication(&loop);
    }
    void TearDown() override {
        rt::SetApplication(nullptr);
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    rt::ManualLoop loop;
    std::optional<std::string> savedTz_;
};

TEST_F(LocalTimeTest, LocalTimeMovesWithTheVirtualClock) {
    loop.SetWallClockStart(1767225600000);  // 2026-01-01 00:00:00 UTC, a Thursday
    // ((23·60+59)·60+59)·1000+999 = 86,399,999 ms, one millisecond before the next midnight.
    loop.Advance(((23 * 60 + 59) * 60 + 59) * 1000LL + 999);
    rt::LocalDateTime now = rt::Now();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 23);
    EXPECT_EQ(now.minute, 59);
    EXPECT_EQ(now.second, 59);
    EXPECT_EQ(now.millisecond, 999);
    // With Thursday as 4, the week counts from Sunday as 0.
    EXPECT_EQ(now.dayOfWeek, 4);
    loop.Advance(1);  // over midnight
    now = rt::Now();
    EXPECT_EQ(now.day, 2);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.millisecond, 0);
}

TEST_F(LocalTimeTest, MomentsBeforeTheEpochKeepAPositiveMillisecond) {
    // One millisecond before the epoch gives 23:59:59.999 on the last day of 1969; the millisecond
    // is 999, not -1.
    const rt::LocalDateTime t = rt::ToLocalDateTime(-1);
    EXPECT_EQ(t.year, 1969);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.millisecond, 999);
}

// TZ is changed inside the test itself, and TearDown still restores it. Central European time is
// one hour ahead in January and two in July.
TEST_F(LocalTimeTest, LocalTimeFollowsTheTimeZone) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const rt::LocalDateTime winter = rt::ToLocalDateTime(1767225600000);  // 2026-01-01 00:00 UTC
    EXPECT_EQ(winter.hour, 1);
    const rt::LocalDateTime summer = rt::ToLocalDateTime(1782864000000);  // 2026-07-01 00:00 UTC
    EXPECT_EQ(summer.hour, 2);
}

// Sets LC_ALL of the environment for one test; the program's own locale is not touched.
class UserLocaleTest : public ::testing::Test {
  protected:
    // Records LC_ALL of the environment and the program's current C locale. TearDown restores the
    // variable and checks that the functions under test left the program's locale as it was.
    void SetUp() override {
        if (const char* all = std::getenv("LC_ALL"))
            saved_ = all;
        programLocale_ = std::setlocale(LC_ALL, nullptr);
    }
    void TearDown() override {
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), programLocale_);
    }
    static void UseLocale(const char* name) { setenv("LC_ALL", name, 1); }

    std::optional<std::string> saved_;
    std::string programLocale_;
};

TEST_F(UserLocaleTest, DateTimeFormatIsTheUserLocales) {
    const struct {
        const char* locale;
        const char* shortDate;
        const char* longTime;
    } cases[] = {
        {"de_DE.UTF-8", "%d.%m.%Y", "%T"},
        {"C", "%m/%d/%y", "%H:%M:%S"},
        {"xx_NOWHERE.UTF-8", "%m/%d/%y", "%H:%M:%S"},  // not installed: the "C" formats
    };
    for (const auto& c : cases) {
        UseLocale(c.locale);
        const rt::DateTimeFormat format = rt::UserDateTimeFormat();
        EXPECT_EQ(format.shortDate, c.shortDate) << c.locale;
        EXPECT_EQ(format.longTime, c.longTime) << c.locale;
    }
}

TEST_F(UserLocaleTest, DateTimeTextIsShortDateBlankLongTime) {
    // Saturday, 7 March 2026 at 21:05:01, with day of week 6 in the same Sunday-based count.
    const rt::LocalDateTime time{2026, 3, 7, 21, 5, 1, 0, 6};
    const struct {
        const char* locale;
        rt::DateTimeFormat format;
        const char* text;
    } cases[] = {
        {"de_DE.UTF-8", {"%d.%m.%Y", "%T"}, "07.03.2026 21:05:01"},
        {"C", {"%m/%d/%y", "%I:%M:%S %p"}, "03/07/26 09:05:01 PM"},
        {"de_DE.UTF-8", {"%a, %d. %B %Y", "%H:%M"}, "Sa, 07. M\xE4rz 2026 21:05"},  // Windows-1252
        {"C", {"", "%H:%M:%S"}, " 21:05:01"},
    };
    // An empty short-date format still leaves the blank that joins date and time, giving "
    // 21:05:01". The byte for "ä" in "März" is the Windows-1252 one.
    for (const auto& c : cases) {
        UseLocale(c.locale);
        EXPECT_EQ(rt::DateTimeText(time, c.format), c.text) << c.locale;
    }
    UseLocale("de_DE.UTF-8");
    // DateText uses only the short-date part of the format.
    EXPECT_EQ(rt::DateText(time, {"%d.%m.%Y", "%T"}), "07.03.2026");
}

}  // namespace
