#pragma once
// What the window tests share: the application object, the manual loop as the window thread's
// loop, the reported errors, a binding, and the user's clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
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
