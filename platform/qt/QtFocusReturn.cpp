/*
 * Follows the application's focus changes to keep the last focused widget outside the menus.
 * Remember records the active window and that widget when a modal window opens over another
 * window. Restore, given that same window once it is hidden, reactivates the recorded window and
 * refocuses the control, or takes the focus off a menu that holds it.
 */
#include "platform/qt/QtFocusReturn.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace qtp {

namespace {

bool IsMenu(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

}  // namespace

FocusReturn::FocusReturn(QObject* owner) : QObject(owner) {
    // Without a QApplication nothing is tracked, and lastFocus_ stays null.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        lastFocus_ = QApplication::focusWidget();
        connect(app, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    }
}

void FocusReturn::FocusChanged(QWidget* old, QWidget* now) {
    if (IsMenu(now)) {
        if (!IsMenu(old))
            lastFocus_ = old;  // none when the window had no control with the focus
    } else {
        lastFocus_ = now;
    }
}

void FocusReturn::Remember(const QWidget& opened) {
    QWidget* window = QApplication::activeWindow();
    // An opened window that is itself the active window records nothing.
    if (!window || window == opened.window())
        return;
    opened_ = &opened;
    window_ = window;
    focus_ = lastFocus_ && lastFocus_->window() == window ? lastFocus_.data() : nullptr;
}

void FocusReturn::Restore(const QWidget& closed) {
    if (opened_ != &closed)
        return;
    opened_ = nullptr;
    if (!window_ || !window_->isVisible())
        return;
    window_->activateWindow();
    if (focus_ && focus_->isVisible() && focus_->isEnabled()) {
        focus_->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* held = window_->focusWidget(); IsMenu(held)) {
        held->clearFocus();
    }
}

}  // namespace qtp
