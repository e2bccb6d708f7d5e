#pragma once
// The window thread's event loop on Qt's event dispatcher. A QApplication (or QCoreApplication)
// must exist before the loop is created, on the same thread.
//
// Our timers and posted calls are served from inside Qt's dispatching, so they also run while Qt
// runs a modal loop of its own (a dialog's exec, a message box): a precise single-shot Qt timer is
// kept armed for the earliest due timer, and a posted call sends one event that wakes the
// dispatcher. Waits block in the dispatcher and use no processor time while nothing is due.

#include <QObject>
#include <QTimer>
#include <atomic>

#include "platform/runtime/EventLoop.h"

namespace qtp {

class QtEventLoop : public QObject, public rt::EventLoop {
  public:
    QtEventLoop();
    ~QtEventLoop() override;

    rt::Millis Now() const override;
    rt::Millis WallClockMs() const override;
    // Blocks the window thread, as a handler that waits for a drive does. What its windows
    // changed until then (a progress dialog's texts) is painted first; no input, timer or posted
    // call of ours is dispatched meanwhile.
    void Sleep(rt::Millis ms) override;
    // True while Sleep lets Qt paint: the binding then passes nothing to the models.
    bool PaintingOnly() const { return paintingOnly_; }
    // Runs Qt's own loop until Quit() (or until the application is told to quit).
    void Run() override;

  protected:
    void WaitUntil(rt::Millis deadline) override;
    void Wake() override;
    void ProcessInput() override;
    void TimersChanged() override;
    bool event(QEvent* event) override;

  private:
    void ServeDue();
    void ArmTimer();
    // Lets Qt paint and lay out the windows, without user input and without our dispatching.
    void PaintChanges();

    std::int64_t start_;
    QTimer dueTimer_;       // fires at the earliest due timer of ours
    QTimer deadlineTimer_;  // ends a WaitUntil at its deadline
    std::atomic<bool> wakePending_{false};
    bool running_ = false;
    bool paintingOnly_ = false;
    bool wakeDeferred_ = false;  // a wake that came while painting
};

// True while the window thread's loop is a QtEventLoop that only lets Qt paint (inside Sleep).
bool PaintingOnly();

}  // namespace qtp
