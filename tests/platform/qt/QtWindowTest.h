#pragma once
// What the window tests share: the application object, the manual loop as the window thread's
// loop, the reported errors, a binding, and the user's clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/QtBinding.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"

namespace qttest {

// Lets Qt deliver what is pending.
inline void Pump() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A left click at `at` in `w`'s coordinates.
inline void Click(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    Pump();
}

// One notch of the wheel over `w`: QPoint(0, 120) turns it up (away from the user), a
// horizontal delta tilts it sideways. Returns whether `w` took the turn; one it leaves, the
// window system's turns pass on to the parent widget.
inline bool Wheel(QWidget& w, QPoint angleDelta) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, w.mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    Pump();
    return wheel.isAccepted();
}

// The scroll bar of `w` that runs along `orientation`.
inline QScrollBar* ScrollBarOf(QWidget& w, Qt::Orientation orientation) {
    for (QScrollBar* bar : w.findChildren<QScrollBar*>())
        if (bar->orientation() == orientation)
            return bar;
    return nullptr;
}

// Where the style draws a part of a scroll bar (its handle, the track before or after it, ...),
// in the bar's coordinates.
inline QRect PartOf(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

class QtWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "qt_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override {
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
    }
    void TearDown() override {
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
    }

    rt::ManualLoop loop;
    std::vector<std::string> reported;
    qtp::QtBinding binding;
};

}  // namespace qttest
