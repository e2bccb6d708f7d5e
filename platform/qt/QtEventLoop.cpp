#include "QtEventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace qtp {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Qt timers take an int interval; longer waits are cut and simply re-armed.
int TimerInterval(rt::Millis ms) {
    constexpr rt::Millis kLongest = 24LL * 3600 * 1000;
    return static_cast<int>(std::clamp<rt::Millis>(ms, 0, kLongest));
}

}  // namespace

QtEventLoop::QtEventLoop() : start_(SteadyMs()) {
    if (!QCoreApplication::instance())
        throw std::logic_error("the Qt event loop needs a QApplication");
    dueTimer_.setSingleShot(true);
    dueTimer_.setTimerType(Qt::PreciseTimer);
    connect(&dueTimer_, &QTimer::timeout, this, [this] { ServeDue(); });
    deadlineTimer_.setSingleShot(true);
    deadlineTimer_.setTimerType(Qt::PreciseTimer);
}

QtEventLoop::~QtEventLoop() = default;

rt::Millis QtEventLoop::Now() const {
    return SteadyMs() - start_;
}

rt::Millis QtEventLoop::WallClockMs() const {
    return SystemMs();
}

void QtEventLoop::Sleep(rt::Millis ms) {
    if (OnLoopThread())
        PaintChanges();
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtEventLoop::PaintChanges() {
    if (paintingOnly_)
        return;
    // The old controls painted a changed text at once, so a handler that blocks while a drive
    // answers still showed its progress. Qt paints from its event queue: it may run now, but
    // user input stays queued, and our timers and posted calls wait (ServeDue and a wake are
    // held) until the handler returns to the loop.
    paintingOnly_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    paintingOnly_ = false;
    if (wakeDeferred_) {
        wakeDeferred_ = false;
        Wake();
    }
    ArmTimer();
}

void QtEventLoop::Run() {
    // Qt's application loop, so that the application's own quit (the last window closed) ends
    // it as well as Quit() does.
    ClearQuit();
    running_ = true;
    QCoreApplication::exec();
    running_ = false;
    Quit();
}

void QtEventLoop::WaitUntil(rt::Millis deadline) {
    if (!OnLoopThread())
        return;
    if (deadline != rt::kForever) {
        const rt::Millis wait = deadline - Now();
        if (wait <= 0)
            return;
        deadlineTimer_.start(TimerInterval(wait));
    }
    // Blocks in the dispatcher until an event arrives: input, one of our timers, a wake or the
    // deadline; then dispatches what came.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    deadlineTimer_.stop();
}

void QtEventLoop::Wake() {
    // One pending wake event is enough, however many posts came meanwhile.
    if (!wakePending_.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
}

void QtEventLoop::ProcessInput() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::TimersChanged() {
    if (OnLoopThread())
        ArmTimer();
}

void QtEventLoop::ArmTimer() {
    const rt::Millis due = NextTimerDue();
    if (due == rt::kForever) {
        dueTimer_.stop();
        return;
    }
    // A timer due in less than a millisecond still gets one: Now() counts whole milliseconds,
    // and a zero interval would only spin until the next one begins.
    const rt::Millis wait = due - Now();
    dueTimer_.start(wait <= 0 ? 0 : TimerInterval(std::max<rt::Millis>(wait, 1)));
}

void QtEventLoop::ServeDue() {
    if (paintingOnly_)
        return;  // re-armed when the painting ends
    // Armed first: a posted call may open a modal dialog, and our timers must go on inside it.
    ArmTimer();
    RunPostedCalls();
    RunDueTimers();  // re-arms through TimersChanged
    if (QuitRequested() && running_)
        QCoreApplication::exit(0);
}

bool QtEventLoop::event(QEvent* event) {
    if (event->type() == kWakeEvent) {
        wakePending_ = false;
        if (paintingOnly_)
            wakeDeferred_ = true;
        else
            ServeDue();
        return true;
    }
    return QObject::event(event);
}

bool PaintingOnly() {
    if (!rt::HasApplication())
        return false;
    const auto* loop = dynamic_cast<const QtEventLoop*>(&rt::Application());
    return loop && loop->PaintingOnly();
}

}  // namespace qtp
