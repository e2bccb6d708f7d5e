#pragma once
// Where the keyboard goes back to when a modal window the user opened closes: the window and the
// control that had the focus before it opened. A window opened from a menu by its keys (Alt+S,
// Enter) finds the focus on the menu bar, where the menu's keys had put it for the while; the
// focus it goes back to is the one from before the menu, else none of the window's controls.
// Left to the window system, the focus stayed on the menu bar, which a screen reader read. (The
// menu's next Alt+letter opened its menu either way.)

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qtp {

class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QObject* owner);

    // The modal window `opened` is being shown by the user: where the focus is now (outside the
    // menus) is where it goes back to when it closes.
    void Remember(const QWidget& opened);
    // The modal window `closed` was hidden: the window it was opened from takes the keyboard
    // again, with the focus where it was; a menu bar that holds it gives it up.
    void Restore(const QWidget& closed);

  private:
    void FocusChanged(QWidget* old, QWidget* now);

    // The focus outside the menus: the last widget that had it before a menu took it.
    QPointer<QWidget> lastFocus_;
    QPointer<const QWidget> opened_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace qtp
