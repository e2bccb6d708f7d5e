#pragma once
// What a user does to the widgets of an attached form, played through the window system's path
// (QtTest), for window tests outside platform/qt that name no widget class themselves.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace qttest {

// The window of `form` takes the keyboard, as the window the user works in does.
inline void ActivateWindowOf(const qtp::QtBinding& binding, const ui::TForm& form) {
    if (QWidget* window = binding.WidgetOf(form)) {
        QApplication::setActiveWindow(window->window());
        qtp::ProcessPendingEvents();
    }
}

// A left click at (x, y) of the control's widget.
inline void ClickAt(const qtp::QtBinding& binding, const ui::TControl& control, int x, int y) {
    if (QWidget* widget = binding.WidgetOf(control))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    qtp::ProcessPendingEvents();
}

// A left click in the middle of the control.
inline void Click(const qtp::QtBinding& binding, const ui::TControl& control) {
    if (QWidget* widget = binding.WidgetOf(control))
        ClickAt(binding, control, widget->width() / 2, widget->height() / 2);
}

// Keys typed into the control: Ctrl+A first (all its text selected) when `replace` is set, then
// the characters of `text` (Windows-1252), then Enter when `enter` is set.
inline void Type(const qtp::QtBinding& binding, const ui::TControl& control,
                 const std::string& text, bool replace, bool enter) {
    QWidget* widget = binding.WidgetOf(control);
    if (!widget)
        return;
    if (replace)
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, gfx::AnsiToQString(text));
    if (enter)
        QTest::keyClick(widget, Qt::Key_Return);
    qtp::ProcessPendingEvents();
}

// The control's widget is on the screen and holds the keyboard focus.
inline bool HasKeyboardFocus(const qtp::QtBinding& binding, const ui::TControl& control) {
    const QWidget* widget = binding.WidgetOf(control);
    return widget && widget->isVisible() && widget->hasFocus();
}

// The control's widget is on the screen.
inline bool IsShown(const qtp::QtBinding& binding, const ui::TControl& control) {
    const QWidget* widget = binding.WidgetOf(control);
    return widget && widget->isVisible();
}

}  // namespace qttest
