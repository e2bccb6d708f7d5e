#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <ctime>
#include <iostream>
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

TEST_F(QtEventLoopTest, APumpingWaitWithABusyTimerUsesLittleProcessorTime) {
    rt::TTimer poll(loop.get(), 10, true);  // a 10 ms step timer, as the protocol master has
    int ticks = 0;
    poll.OnTimer = [&] { ++ticks; };
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const bool done = loop->PumpUntil([] { return false; }, 1000);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpuShare = (ProcessCpuSeconds() - cpuBefore) / wall;
    std::cout << "pumping wait of " << wall << " s with a 10 ms timer: " << ticks << " ticks, "
              << cpuShare * 100 << " % of a core\n";
    RecordProperty("cpu_percent", std::to_string(cpuShare * 100));
    EXPECT_FALSE(done);
    EXPECT_GE(wall, 0.99);
    EXPECT_LT(wall, 1.5);
    EXPECT_GE(ticks, 80);
    EXPECT_LE(ticks, 100);
    EXPECT_LT(cpuShare, 0.10);
}

TEST_F(QtEventLoopTest, TimersKeepFiringWhileQtRunsAModalBoxOfItsOwn) {
    qtp::QtServices services;
    rt::SetUserInteraction(&services);
    rt::TTimer busy(loop.get(), 20, true);
    int ticks = 0;
    busy.OnTimer = [&] { ++ticks; };
    // Another of our timers answers the box from inside the box's own loop.
    rt::TTimer answer(loop.get(), 300, true);
    answer.OnTimer = [&] {
        answer.SetEnabled(false);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    };
    const int result = rt::MessageBox("Do You wish to Continue?", "Warning", rt::MB_YESNO);
    EXPECT_EQ(result, rt::IDNO);
    EXPECT_GE(ticks, 8);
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
    const auto before = std::chrono::steady_clock::now();
    const bool done = loop->PumpUntil([&] { return ran; }, 5000);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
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
