/*
 * Drives the real Qt widgets behind the program's forms and controls, and reads their state back
 * for tests. Each method looks up the widget bound to a form or control through the QtBinding. It
 * then either sends QTest mouse and key events to that widget, or reads its Qt state and returns
 * it as gfx rects and strings converted with gfx::AnsiToQString and QStringToAnsi. Actions that
 * need a widget go through Required, AreaOf or SubWindowOf, which throw std::logic_error when the
 * widget is missing or of the wrong kind. Most of the state queries instead return false when a
 * widget is missing. Each instance action ends with qtp::ProcessPendingEvents before returning, so
 * a query made next sees what the action caused. The three static members work on
 * QApplication::activeModalWidget alone and need no binding.
 */
#include "tests/platform/qt/WindowDriver.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <stdexcept>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtProgram.h"

namespace qttest {

namespace {

// How long a window system may take to carry out a request; the bound only ends a hang.
constexpr int kWindowSystemBoundMs = 10000;

// Turns Qt's origin-and-size into a rect given by its edges, with right = left + width rather than
// QRect::right(), which is one less. For example, a QRect at (10, 20) sized 30x40 becomes {10, 20,
// 40, 60}.
gfx::TRect RectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Qt::KeyboardModifiers Modifiers(bool withControlKey) {
    return withControlKey ? Qt::ControlModifier : Qt::NoModifier;
}

// Passes a non-null widget through unchanged. A control the binding has no widget for fails here
// with an exception instead of being dereferenced later.
QWidget* Required(QWidget* widget) {
    if (!widget)
        throw std::logic_error("the control has no widget");
    return widget;
}

// findChild searches all descendants, so the area may sit at any depth under the frame's widget;
// the first one found is used.
QMdiArea* AreaOf(const qtp::QtBinding& binding, const ui::TForm& frame) {
    auto* area = Required(binding.WidgetOf(frame))->findChild<QMdiArea*>();
    if (!area)
        throw std::logic_error("the form has no MDI area");
    return area;
}

// The child form's own widget must be the QMdiSubWindow itself; a widget merely placed inside one
// is rejected.
QMdiSubWindow* SubWindowOf(const qtp::QtBinding& binding, const ui::TForm& child) {
    auto* sub = qobject_cast<QMdiSubWindow*>(Required(binding.WidgetOf(child)));
    if (!sub)
        throw std::logic_error("the form is no MDI child");
    return sub;
}

}  // namespace

// Activates the top-level window that holds the form's widget, not the widget itself.
void WindowDriver::TakeKeyboard(const ui::TForm& form) const {
    QApplication::setActiveWindow(Required(binding_.WidgetOf(form))->window());
    qtp::ProcessPendingEvents();
}

// Checks once after the queued events have run, and waits with qWaitFor only when the window is
// not active yet. It returns false once the bound has passed.
bool WindowDriver::BecomesActive(const ui::TForm& form) const {
    const QWidget* window = Required(binding_.WidgetOf(form))->window();
    const auto active = [window] { return QApplication::activeWindow() == window; };
    qtp::ProcessPendingEvents();
    return active() || QTest::qWaitFor(active, kWindowSystemBoundMs);
}

// Integer halves, so a 101x30 widget is clicked at (50, 15).
void WindowDriver::ClickMiddle(const ui::TControl& control) const {
    const QWidget* widget = Required(binding_.WidgetOf(control));
    Click(control, widget->width() / 2, widget->height() / 2);
}

void WindowDriver::Click(const ui::TControl& control, int x, int y) const {
    QTest::mouseClick(Required(binding_.WidgetOf(control)), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, y));
    qtp::ProcessPendingEvents();
}

// Throws when the control is not a QListWidget or when `row` is out of range, where item() gives
// null. Scrolling comes first so that visualItemRect lies inside the viewport. The click goes to
// the viewport because the items are drawn there and it receives their mouse events.
void WindowDriver::ClickListEntry(const ui::TControl& list, int row) const {
    auto* widget = qobject_cast<QListWidget*>(Required(binding_.WidgetOf(list)));
    if (!widget || !widget->item(row))
        throw std::logic_error("the control is no list box with that entry");
    widget->scrollToItem(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                      widget->visualItemRect(widget->item(row)).center());
    qtp::ProcessPendingEvents();
}

// An editable combo box is clicked in its line edit; a non-editable one, or any other widget, is
// clicked directly. (4, 4) lies just inside the top-left corner.
void WindowDriver::ClickTextField(const ui::TControl& control) const {
    QWidget* widget = Required(binding_.WidgetOf(control));
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit())
        widget = box->lineEdit();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    qtp::ProcessPendingEvents();
}

void WindowDriver::Focus(const ui::TControl& control) const {
    Required(binding_.WidgetOf(control))->setFocus();
    qtp::ProcessPendingEvents();
}

// The key code is cast to Qt::Key as given, with no check.
void WindowDriver::Key(const ui::TControl& control, int qtKey, bool withControlKey) const {
    QTest::keyClick(Required(binding_.WidgetOf(control)), static_cast<Qt::Key>(qtKey),
                    Modifiers(withControlKey));
    qtp::ProcessPendingEvents();
}

// Throws when no widget in the application has the focus.
void WindowDriver::KeyToFocus(int qtKey, bool withControlKey) const {
    QTest::keyClick(Required(QApplication::focusWidget()), static_cast<Qt::Key>(qtKey),
                    Modifiers(withControlKey));
    qtp::ProcessPendingEvents();
}

void WindowDriver::AltKeyToFocus(int qtKey, bool withShift) const {
    QTest::keyClick(Required(QApplication::focusWidget()), static_cast<Qt::Key>(qtKey),
                    withShift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
    qtp::ProcessPendingEvents();
}

// Alt with the menu's letter goes to the top-level window, where the menu bar picks it up. The
// menu that opens must then be the active popup. The item's letter goes to that popup with no
// modifier. Throws when no popup opened.
void WindowDriver::MenuByKeys(const ui::TForm& window, int menuKey, int itemKey) const {
    QTest::keyClick(Required(binding_.WidgetOf(window))->window(), static_cast<Qt::Key>(menuKey),
                    Qt::AltModifier);
    qtp::ProcessPendingEvents();
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu)
        throw std::logic_error("no menu opened");
    QTest::keyClick(menu, static_cast<Qt::Key>(itemKey));
    qtp::ProcessPendingEvents();
}

void WindowDriver::MenuItemByKeys(const ui::TForm& window, int menuKey,
                                  const std::string& caption) const {
    QTest::keyClick(Required(binding_.WidgetOf(window))->window(), static_cast<Qt::Key>(menuKey),
                    Qt::AltModifier);
    qtp::ProcessPendingEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw std::logic_error("no menu opened");
    const QString wanted = gfx::AnsiToQString(caption);
    // Before each Down press the active action is checked, and it is checked once more after the
    // last press, so a menu of n actions gets n+1 looks. Ampersands are removed before comparing,
    // so "&Open" matches "Open".
    for (int step = 0; step <= menu->actions().size(); ++step) {
        if (menu->activeAction() && menu->activeAction()->text().remove('&') == wanted) {
            QTest::keyClick(menu, Qt::Key_Return);
            qtp::ProcessPendingEvents();
            return;
        }
        QTest::keyClick(menu, Qt::Key_Down);
        qtp::ProcessPendingEvents();
    }
    throw std::logic_error("the menu has no item " + caption);
}

// Only QLineEdit and QAbstractSpinBox are accepted; a combo box throws here. The text is selected
// before the focus arrives, so the typed keys replace it.
void WindowDriver::Retype(const ui::TControl& control, const std::string& text) const {
    QWidget* field = Required(binding_.WidgetOf(control));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    else
        throw std::logic_error("the control takes no typed text");
    field->setFocus();
    QTest::keyClicks(field, gfx::AnsiToQString(text));
    qtp::ProcessPendingEvents();
}

// With no focus window, each character goes straight to the focus widget through keyClicks.
// Otherwise, a press and a release are sent to the QWindow, so the application routes them to its
// focus widget the way it routes keys from the window system.
void WindowDriver::TypeToFocus(const std::string& text) const {
    QWidget* focus = Required(QApplication::focusWidget());
    QWindow* window = QGuiApplication::focusWindow();
    for (const QChar character : gfx::AnsiToQString(text)) {
        const QString typed(character);
        if (!window) {
            QTest::keyClicks(focus, typed);
            continue;
        }
        // As a keyboard sends it: the letter's key, with Shift for a capital.
        const QChar upper = character.toUpper();
        const bool letter = upper >= u'A' && upper <= u'Z';
        const bool digit = character >= u'0' && character <= u'9';
        // Examples: 'b' is sent as Key_B, 'B' as Key_B, and '7' as Key_7. Any other character,
        // accented letters included, uses its own Unicode value as the key code.
        const auto key = letter  ? static_cast<Qt::Key>(Qt::Key_A + (upper.unicode() - u'A'))
                         : digit ? static_cast<Qt::Key>(Qt::Key_0 + (character.unicode() - u'0'))
                                 : static_cast<Qt::Key>(character.unicode());
        // Shift is added only for a letter that is already a capital, so 'B' gets Shift but '!'
        // and 'b' do not.
        const Qt::KeyboardModifiers modifiers =
            letter && character == upper ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, window, key, typed, modifiers);
        QTest::sendKeyEvent(QTest::Release, window, key, typed, modifiers);
    }
    qtp::ProcessPendingEvents();
}

// Throws when the control is not a combo box. Returns an empty string while the popup view is
// hidden; otherwise returns the text of the view's current index.
std::string WindowDriver::OpenListEntry(const ui::TControl& combo) const {
    auto* box = qobject_cast<QComboBox*>(Required(binding_.WidgetOf(combo)));
    if (!box)
        throw std::logic_error("the control is no combo box");
    if (!box->view()->isVisible())
        return {};
    return gfx::QStringToAnsi(box->view()->currentIndex().data().toString());
}

// Returns false rather than throwing when the binding has no widget.
bool WindowDriver::Shown(const ui::TControl& control) const {
    const QWidget* widget = binding_.WidgetOf(control);
    return widget && widget->isVisible();
}

bool WindowDriver::Active(const ui::TForm& form) const {
    const QWidget* window = binding_.WidgetOf(form);
    return window && QApplication::activeWindow() == window->window();
}

// window()->focusWidget() is the widget the top-level window keeps as focused, which it holds even
// while the window is inactive.
bool WindowDriver::MenuBarHoldsTheFocus(const ui::TForm& form) const {
    const QWidget* window = binding_.WidgetOf(form);
    return window && qobject_cast<const QMenuBar*>(window->window()->focusWidget()) != nullptr;
}

bool WindowDriver::HasFocus(const ui::TControl& control) const {
    const QWidget* widget = binding_.WidgetOf(control);
    return widget && widget->isVisible() && widget->hasFocus();
}

// Tests against the form's client widget from ClientOf, not its outer widget, so focus on the
// frame's own parts does not count.
bool WindowDriver::FocusOnAControlOf(const ui::TForm& form) const {
    const QWidget* client = binding_.ClientOf(form);
    const QWidget* focus = QApplication::focusWidget();
    return client && focus && client->isAncestorOf(focus);
}

// Uses the first visible horizontal bar among all descendants. The click lands 4 px from its right
// end at half height, where the right arrow is. Returns false when no such bar exists.
bool WindowDriver::ClickScrollRight(const ui::TControl& control) const {
    for (QScrollBar* bar : Required(binding_.WidgetOf(control))->findChildren<QScrollBar*>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisible())
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(bar->width() - 4, bar->height() / 2));
        qtp::ProcessPendingEvents();
        return true;
    }
    return false;
}

bool WindowDriver::Wheel(const ui::TControl& control, int notches) const {
    const QWidget* widget = Required(binding_.WidgetOf(control));
    return Wheel(control, notches, widget->width() / 2, widget->height() / 2);
}

// childAt finds the deepest visible child under the point, and the point is mapped into that
// child's coordinates. Returns true only when each notch was taken by some widget; zero notches
// sends nothing and returns true.
bool WindowDriver::Wheel(const ui::TControl& control, int notches, int x, int y) const {
    QWidget* widget = Required(binding_.WidgetOf(control));
    const QPoint point(x, y);
    QWidget* under = widget->childAt(point);
    QWidget* target = under ? under : widget;
    const QPointF at = target->mapFrom(widget, point);
    bool taken = true;
    for (int i = 0; i < std::abs(notches); ++i) {
        // 120 is one wheel notch in Qt's eighth-of-a-degree units. A positive `notches` sends -120
        // per event, and a negative one sends +120.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(),
                          QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Passed on to the parents until one takes it, as the window system's turn is.
        bool accepted = false;
        // The event is marked accepted again before each send, because a widget that ignores it
        // clears the flag. The walk stops at the top-level window.
        for (QWidget* w = target; w && !accepted; w = w->isWindow() ? nullptr : w->parentWidget()) {
            wheel.setAccepted(true);
            QApplication::sendEvent(w, &wheel);
            accepted = wheel.isAccepted();
        }
        taken = taken && accepted;
        qtp::ProcessPendingEvents();
    }
    return taken;
}

// Throws when the control is not a combo box, when the click 6 px from its right edge did not open
// the list, or when no entry matches `entry` exactly.
void WindowDriver::ChooseListEntry(const ui::TControl& combo, const std::string& entry) const {
    auto* box = qobject_cast<QComboBox*>(Required(binding_.WidgetOf(combo)));
    if (!box)
        throw std::logic_error("the control is no combo box");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box->width() - 6, box->height() / 2));
    qtp::ProcessPendingEvents();
    QAbstractItemView* list = box->view();
    if (!list->isVisible())
        throw std::logic_error("the list did not open");
    const int index = box->findText(gfx::AnsiToQString(entry), Qt::MatchExactly);
    if (index < 0)
        throw std::logic_error("the list has no entry " + entry);
    // The index is built in the model column the combo box shows, so visualRect finds the drawn
    // entry.
    const QModelIndex item = box->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    // The open list takes a release only after a double click's time, so the release of the
    // click that opened it chooses nothing.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The pointer moves onto the entry before the click, so the hover and the current row are on
    // it when the click arrives.
    const QPoint at = list->visualRect(item).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    qtp::ProcessPendingEvents();
}

// For a combo box, its line edit replaces the cast. A non-editable combo box has no line edit and
// throws like any non-edit.
std::string WindowDriver::FieldText(const ui::TControl& control) const {
    QWidget* widget = Required(binding_.WidgetOf(control));
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (auto* box = qobject_cast<QComboBox*>(widget))
        edit = box->lineEdit();
    if (!edit)
        throw std::logic_error("the control is no edit");
    return gfx::QStringToAnsi(edit->text());
}

gfx::TRect WindowDriver::Geometry(const ui::TControl& control) const {
    return RectOf(Required(binding_.WidgetOf(control))->geometry());
}

// Takes every visible QLabel at any depth under the form's widget. Each rect uses the label's
// origin mapped into the form's widget, with the same edge form as RectOf.
std::vector<WindowDriver::ShownLabel> WindowDriver::Labels(const ui::TForm& form) const {
    QWidget* window = Required(binding_.WidgetOf(form));
    std::vector<ShownLabel> labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible())
            labels.push_back({RectOf(QRect(label->mapTo(window, QPoint(0, 0)), label->size())),
                              gfx::QStringToAnsi(label->text())});
    return labels;
}

// The x of the viewport's origin in the top-level window, so the list's frame and margins are
// counted in.
int WindowDriver::ListTextLeft(const ui::TControl& list) const {
    auto* widget = qobject_cast<QListWidget*>(Required(binding_.WidgetOf(list)));
    if (!widget)
        throw std::logic_error("the control is no list box");
    return widget->viewport()->mapTo(widget->window(), QPoint(0, 0)).x();
}

gfx::TRect WindowDriver::MdiArea(const ui::TForm& frame) const {
    return RectOf(AreaOf(binding_, frame)->geometry());
}

// The viewport's size, which leaves out the area's frame and any scroll bars shown.
gfx::TSize WindowDriver::MdiAreaRoom(const ui::TForm& frame) const {
    const QSize room = AreaOf(binding_, frame)->viewport()->size();
    return {room.width(), room.height()};
}

// The y of the contained widget's origin in the subwindow's coordinates. It is 0 when the
// subwindow holds no widget.
int WindowDriver::CaptionBar(const ui::TForm& child) const {
    QMdiSubWindow* sub = SubWindowOf(binding_, child);
    return sub->widget() ? sub->widget()->mapTo(sub, QPoint(0, 0)).y() : 0;
}

// Keeps the order of frame.MdiChildren(). Children without a widget, or hidden ones, are skipped.
std::vector<const ui::TForm*> WindowDriver::ShownMdiChildren(const ui::TForm& frame) const {
    std::vector<const ui::TForm*> shown;
    for (const ui::TForm* child : frame.MdiChildren())
        if (QWidget* widget = binding_.WidgetOf(*child); widget && widget->isVisible())
            shown.push_back(child);
    return shown;
}

// The subwindow is activated through the MDI area it belongs to.
void WindowDriver::Activate(const ui::TForm& child) const {
    QMdiSubWindow* sub = SubWindowOf(binding_, child);
    sub->mdiArea()->setActiveSubWindow(sub);
    qtp::ProcessPendingEvents();
}

void WindowDriver::Minimize(const ui::TForm& child) const {
    SubWindowOf(binding_, child)->showMinimized();
    qtp::ProcessPendingEvents();
}

void WindowDriver::Move(const ui::TForm& child, int x, int y) const {
    SubWindowOf(binding_, child)->move(x, y);
    qtp::ProcessPendingEvents();
}

bool WindowDriver::ModalWindowShown() {
    return QApplication::activeModalWidget() != nullptr;
}

// Sends one key to the modal widget. Unlike the instance actions, it runs no pending events
// afterwards.
bool WindowDriver::KeyToModalWindow(int qtKey) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    QTest::keyClick(modal, static_cast<Qt::Key>(qtKey));
    return true;
}

// close() asks the widget to close through a close event, which the widget may refuse. Nothing
// happens when no modal widget is up.
void WindowDriver::CloseModalWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

}  // namespace qttest
