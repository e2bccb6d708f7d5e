#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtServices.h"
#include "platform/runtime/TTimer.h"

namespace {

// One application for the whole test program, made by whichever test needs it first.
void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

class QtEventLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        loop = std::make_unique<qtp::QtEventLoop>();
        rt::SetApplication(loop.get());
    }
    void TearDown() override {
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
        loop.reset();
    }
    std::unique_ptr<qtp::QtEventLoop> loop;
};

// The wait sleeps between the ticks of the busy timer instead of spinning: it runs for its whole
// second, never ticks more often than the timer asks, and uses a small share of one core. A
// machine under load only lowers the tick count and the processor time, so only those bounds
// are kept; the exact figures belong to a benchmark.
TEST_F(QtEventLoopTest, APumpingWaitWithABusyTimerUsesLittleProcessorTime) {
    rt::TTimer poll(loop.get(), 10, true);  // a 10 ms step timer, as the protocol master has
    int ticks = 0;
    poll.OnTimer = [&] { ++ticks; };
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const bool done = loop->PumpUntil([] { return false; }, 1000);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    EXPECT_FALSE(done);
    EXPECT_GE(wall, 0.99);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, static_cast<int>(wall * 100) + 1);
    // A spinning wait takes most of a core even beside other work.
    EXPECT_LT(cpu, 0.25 * wall);
}

TEST_F(QtEventLoopTest, TimersKeepFiringWhileQtRunsAModalBoxOfItsOwn) {
    qtp::QtServices services;
    rt::SetUserInteraction(&services);
    // The busy timer answers the box from inside the box's own loop once it has ticked there
    // eight times; if our timers stopped while the box is up, the box would never be answered
    // and only the guard below would close it.
    constexpr int kTicksInTheBox = 8;
    rt::TTimer busy(loop.get(), 20, true);
    int ticks = 0;
    int ticksInTheBox = 0;
    bool answered = false;
    busy.OnTimer = [&] {
        ++ticks;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        if (++ticksInTheBox == kTicksInTheBox) {
            answered = true;
            box->button(QMessageBox::No)->click();
        }
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    guard.start(60'000);
    const int result = rt::MessageBox("Do You wish to Continue?", "Warning", rt::MB_YESNO);
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, rt::IDNO);
    EXPECT_EQ(ticksInTheBox, kTicksInTheBox);
    EXPECT_GE(ticks, kTicksInTheBox);
}

TEST_F(QtEventLoopTest, ACallPostedFromAnotherThreadWakesTheWait) {
    bool ran = false;
    std::thread::id ranOn;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop->Post([&] {
            ran = true;
            ranOn = std::this_thread::get_id();
        });
    });
    // Without the wake the wait would run to its limit.
    const auto before = std::chrono::steady_clock::now();
    const bool done = loop->PumpUntil([&] { return ran; }, 60'000);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

TEST_F(QtEventLoopTest, RunServesTimersUntilQuit) {
    rt::TTimer timer(loop.get(), 15, true);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 3)
            rt::Application().Quit();
    };
    loop->Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(loop->QuitRequested());
}

TEST_F(QtEventLoopTest, TheApplicationsQuitEndsRunToo) {
    rt::TTimer timer(loop.get(), 15, true);
    timer.OnTimer = [] { QCoreApplication::quit(); };
    loop->Run();
    EXPECT_TRUE(loop->QuitRequested());
}

TEST_F(QtEventLoopTest, ProcessMessagesDispatchesPendingQtEventsAndReturns) {
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    loop->ProcessMessages();
    EXPECT_TRUE(ran);
}

// A handler that blocks in sleeps still shows what it changed: the sleep lets Qt paint, while
// our timers and posted calls wait for the loop.
TEST_F(QtEventLoopTest, ASleepPaintsWhatChangedAndDispatchesNothingOfOurs) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QPushButton label("before");
    label.installEventFilter(&counter);
    label.show();
    loop->ProcessMessages();
    int ticks = 0;
    bool posted = false;
    rt::TTimer timer(loop.get(), 1, true);
    timer.OnTimer = [&] { ++ticks; };
    loop->Post([&] { posted = true; });
    label.setText("after");
    const int paintsBefore = counter.paints;
    loop->Sleep(5);
    EXPECT_GT(counter.paints, paintsBefore);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(posted);
    loop->ProcessMessages();
    EXPECT_TRUE(posted);
    EXPECT_GE(ticks, 1);
}

TEST_F(QtEventLoopTest, ClocksAndSleepsTakeRealTime) {
    const rt::Millis before = loop->Now();
    rt::Sleep(30);
    EXPECT_GE(loop->Now() - before, 30);
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    EXPECT_NEAR(static_cast<double>(loop->WallClockMs()), static_cast<double>(wall), 1000.0);
}

}  // namespace
