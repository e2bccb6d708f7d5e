// Mirroring form changes into windows: geometry, window state, frame, colours and menus.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtWindowGroup.h"
#include "platform/ui/Dialog.h"

namespace qtp {

using gfx::AnsiToQString;

void QtBinding::SyncForm(Entry& e, ui::Change change) {
    auto& form = static_cast<ui::TForm&>(*e.control);
    QWidget& w = *e.widget;
    switch (change) {
        case ui::Change::Bounds:
            SyncFormBounds(e, form);
            break;
        case ui::Change::Visible:
        case ui::Change::State:
            SyncFormVisible(e, form);
            break;
        case ui::Change::Enabled:
            w.setEnabled(form.Enabled());
            break;
        case ui::Change::Text:
            w.setWindowTitle(AnsiToQString(form.Caption()));
            SyncAccessibleName(e);
            SyncNamesWithin(form);  // the fields without a label are read by the title
            break;
        case ui::Change::Color:
        case ui::Change::Font:
            SyncColors(e);
            SyncFormColors(e, form);
            break;
        case ui::Change::Items:
            SyncMenu(form);
            break;
        case ui::Change::Cells:
        case ui::Change::Picture:
            w.update();
            break;
        case ui::Change::Children:
            CreateChildrenLater(form);
            break;
        case ui::Change::Order:
            if (!form.Visible())
                break;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(&w); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            w.raise();
            TakeKeyboardIfAsked(e, false);
            break;
        case ui::Change::Focus:
            if (form.Focused() && !w.hasFocus())
                w.setFocus();
            break;
        case ui::Change::Style:
            w.setToolTip(AnsiToQString(form.Hint()));
            SyncCursor(w, form.Cursor());
            SyncFormStyle(e, form);
            break;
    }
}

namespace {
void Unfix(QWidget& w) {
    w.setMinimumSize(0, 0);
    w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
}  // namespace

void QtBinding::SyncFormBounds(Entry& e, ui::TForm& form) {
    PlaceMdiArea(e);
    if (form.WindowState() != ui::TWindowState::Normal)
        return;
    PlaceNormalBounds(e, form);
}

void QtBinding::PlaceNormalBounds(Entry& e, ui::TForm& form) {
    Unfix(*e.widget);  // the model's size, whatever the size the window was fixed at
    if (auto* sub = qobject_cast<QMdiSubWindow*>(e.widget.data())) {
        sub->setGeometry(form.Left(), form.Top(), form.Width(), form.Height());
    } else {
        auto* window = static_cast<QMainWindow*>(e.widget.data());
        const int menuH =
            window->menuWidget() && form.Menu() ? window->menuWidget()->sizeHint().height() : 0;
        window->move(form.Left(), form.Top());
        window->resize(form.ClientWidth(), form.ClientHeight() + menuH);
    }
    PlaceMdiArea(e);
    SyncSizeLimits(e, form);
}

// Only a sizeable border lets the user resize a window in the normal state; minimised and
// maximised windows take the size their state gives them.
void QtBinding::SyncSizeLimits(Entry& e, ui::TForm& form) {
    QWidget& w = *e.widget;
    if (form.BorderStyle() == ui::TFormBorderStyle::Sizeable ||
        form.WindowState() != ui::TWindowState::Normal)
        Unfix(w);
    else
        w.setFixedSize(w.size());
}

void QtBinding::SyncFormVisible(Entry& e, ui::TForm& form) {
    QWidget& w = *e.widget;
    if (!form.Visible()) {
        w.hide();
        focusReturn_->Restore(w);
        return;
    }
    // A window shown again from its minimised state is brought back as one just opened.
    const bool opened =
        !w.isVisible() || (w.isMinimized() && form.WindowState() != ui::TWindowState::Minimized);
    if (opened && form.Modal() && userInput_)
        focusReturn_->Remember(w);
    w.setWindowModality(form.Modal() ? Qt::ApplicationModal : Qt::NonModal);
    if (w.isWindow() && w.windowType() == Qt::Tool)
        MakeTransientForGroup(w);
    else if (w.isWindow() && w.windowType() == Qt::Dialog)
        MakeTransientForOpener(w, form);
    if (form.WindowState() != ui::TWindowState::Normal)
        Unfix(w);
    switch (form.WindowState()) {
        case ui::TWindowState::Minimized:
            // The first showing of a window that was never given a size resizes it, and on X11
            // that resize drops the minimised state before the window is mapped: the window
            // manager would show it normal. Placed at its normal bounds first, it is mapped
            // minimised (and a restore brings it back there).
            if (w.isWindow() && !w.testAttribute(Qt::WA_Resized))
                PlaceNormalBounds(e, form);
            w.showMinimized();
            break;
        case ui::TWindowState::Maximized:
            // Without a window manager a top-level window is not maximised by the request alone.
            if (w.isWindow() && w.screen())
                w.setGeometry(w.screen()->availableGeometry());
            w.showMaximized();
            break;
        case ui::TWindowState::Normal:
            w.showNormal();
            SyncFormBounds(e, form);
            break;
    }
    TakeKeyboardIfAsked(e, opened);
}

namespace {
// The first control of `client` that Tab stops at, in the window's tab order; null for none.
QWidget* FirstTabStop(QWidget& client) {
    for (QWidget* next = client.nextInFocusChain(); next && next != &client;
         next = next->nextInFocusChain())
        if (client.isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus))
            return next;
    return nullptr;
}
}  // namespace

void QtBinding::TakeKeyboardIfAsked(Entry& e, bool opened) {
    QWidget& w = *e.widget;
    if (!userInput_ || !w.isVisible() || w.isMinimized())
        return;
    QWidget* window = w.window();
    window->raise();
    window->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&w); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    // One opened or brought back starts at its first control, as does one brought to the front
    // whose focus is on none of its controls (an MDI child's frame takes it when activated). A
    // handler of the window's showing that focuses a control of its own comes after this.
    // An MDI child's frame is activated at once; a top-level window gets the focus it keeps for
    // its activation once the window system has activated it.
    QWidget* focus =
        qobject_cast<QMdiSubWindow*>(&w) ? QApplication::focusWidget() : window->focusWidget();
    const bool onAControl = focus && e.client && e.client->isAncestorOf(focus);
    if (QWidget* first = (opened || !onAControl) && e.client ? FirstTabStop(*e.client) : nullptr)
        first->setFocus(Qt::TabFocusReason);
}

// Set anew before every showing: Qt makes a tool window transient for its parent's window again
// whenever it recreates it (new flags).
void QtBinding::MakeTransientForGroup(QWidget& window) {
    if (!programGroup_)
        programGroup_ = ProgramGroupWindow();
    if (!programGroup_)
        return;
    window.winId();
    window.windowHandle()->setTransientParent(programGroup_.get());
}

namespace {
// The form that opened a dialog (its parent), whose window the dialog's window stands over as an
// owned window does, a modal dialog included; null for other forms.
const ui::TForm* OpenerOf(const ui::TForm& form) {
    const auto* dialog = dynamic_cast<const ui::TDialog*>(&form);
    return dialog ? dialog->ParentWindow() : nullptr;
}
}  // namespace

// An opened dialog's window is a dialog window transient for its opener's top-level window
// (X11 window managers keep it over that window). Set anew before every showing, as Qt may
// recreate the window in between; an opener without a shown window leaves it as it is.
void QtBinding::MakeTransientForOpener(QWidget& window, ui::TForm& form) {
    const ui::TForm* openerForm = OpenerOf(form);
    QWidget* parent = openerForm ? WidgetOf(*openerForm) : nullptr;
    QWidget* opener = parent ? parent->window() : nullptr;
    if (!opener || opener == &window || !opener->isVisible())
        return;
    window.winId();
    opener->winId();
    window.windowHandle()->setTransientParent(opener->windowHandle());
}

// The frame's buttons follow the border icons, for windows and MDI children alike.
void QtBinding::SyncFormStyle(Entry& e, ui::TForm& form) {
    QWidget& w = *e.widget;
    const bool child = qobject_cast<QMdiSubWindow*>(&w) != nullptr;
    // A window over its popup parent is a tool window, which the window system keeps in front.
    const bool tool = !child && form.PopupParent() && w.parentWidget();
    // An opened dialog's window is a dialog window: only those (and tool windows) are kept
    // over the window they are transient for.
    const bool opened = !child && !tool && OpenerOf(form);
    Qt::WindowFlags flags = child    ? Qt::SubWindow
                            : tool   ? Qt::Tool
                            : opened ? Qt::Dialog
                                     : Qt::Window;
    if (form.BorderStyle() == ui::TFormBorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (form.BorderIcons() & ui::biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (form.BorderIcons() & ui::biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (form.BorderIcons() & ui::biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    // A top-level window takes new flags only while hidden (they recreate it); a sub-window
    // updates its title bar in place.
    if (w.windowFlags() != flags && (child || !w.isVisible()))
        w.setWindowFlags(flags);
    SyncSizeLimits(e, form);
    if (!w.isVisible())
        w.setWindowModality(form.Modal() ? Qt::ApplicationModal : Qt::NonModal);
}

void QtBinding::SyncFormColors(Entry& e, ui::TForm& form) {
    if (e.mdiArea) {
        e.mdiArea->setBackground(gfx::ToQColor(form.Color()));
    } else if (e.client) {
        FillBackground(*e.client, form.Color());
    }
}

// Menus: one QAction per item, updated in place, so a handler that changes the menu does not
// pull the action it was triggered from out from under Qt.
QAction* QtBinding::ActionFor(ui::TMenuItem& item) {
    auto it = actions_.find(&item);
    if (it != actions_.end() && it->second)
        return it->second;
    auto* action = new QAction(this);
    action->setObjectName(AnsiToQString(item.Name()));
    action->setProperty("menuItem", QVariant::fromValue(static_cast<void*>(&item)));
    connect(action, &QAction::triggered, this, [this, action] { MenuTriggered(action); });
    connect(action, &QAction::hovered, this, [this, action] {
        auto* hovered = static_cast<ui::TMenuItem*>(action->property("menuItem").value<void*>());
        if (hovered && MenuItemAlive(hovered))
            hovered->UserHighlight();
    });
    actions_[&item] = action;
    return action;
}

bool QtBinding::MenuHelpKey(QMenu* menu, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    QAction* action = menu->activeAction();
    auto* item =
        action ? static_cast<ui::TMenuItem*>(action->property("menuItem").value<void*>()) : nullptr;
    if (!item || !MenuItemAlive(item) || !item->Items().empty())
        return false;
    // The menu closes as it does when an item is chosen; then the item hears the key.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    item->UserHelpKey();
    return true;
}

void QtBinding::SyncMenuItems(ui::TMenuItem& item, QMenu* menu, QWidget* bar) {
    QList<QAction*> wanted;
    for (ui::TMenuItem* child : item.Items()) {
        QAction* action = ActionFor(*child);
        // A separator is drawn as a line; its "-" caption is no text to show.
        action->setSeparator(child->IsSeparator());
        action->setText(child->IsSeparator() ? QString() : AnsiToQString(child->Caption()));
        action->setVisible(child->Visible());
        action->setEnabled(child->Enabled());
        action->setCheckable(child->Checked() || child->RadioItem());
        action->setChecked(child->Checked());
        if (!child->ShortCut().empty())
            action->setShortcut(QKeySequence(AnsiToQString(child->ShortCut())));
        if (!child->Items().empty()) {
            QMenu* sub = action->menu();
            if (!sub) {
                sub = new QMenu(bar);
                sub->setObjectName(AnsiToQString(child->Name() + "Menu"));
                sub->installEventFilter(this);
                action->setMenu(sub);
                connect(sub, &QMenu::aboutToShow, this, [this, action] {
                    auto* opened =
                        static_cast<ui::TMenuItem*>(action->property("menuItem").value<void*>());
                    if (opened && MenuItemAlive(opened))
                        opened->UserPopup();
                });
            }
            SyncMenuItems(*child, sub, bar);
        }
        wanted << action;
    }
    QWidget* target = menu ? static_cast<QWidget*>(menu) : bar;
    if (target->actions() != wanted) {
        for (QAction* a : target->actions())
            target->removeAction(a);
        target->addActions(wanted);
    }
}

void QtBinding::SyncMenu(ui::TForm& form) {
    auto it = entries_.find(&form);
    if (it == entries_.end())
        return;
    auto* window = qobject_cast<QMainWindow*>(it->second.widget.data());
    if (!window)
        return;
    if (!form.Menu()) {
        if (window->menuWidget())
            window->menuBar()->clear();
        return;
    }
    SyncScope scope(syncing_);
    std::vector<ui::TMenuItem*> stack{form.Menu()};
    while (!stack.empty()) {
        ui::TMenuItem* i = stack.back();
        stack.pop_back();
        menuForm_[i] = &form;
        for (ui::TMenuItem* c : i->Items())
            stack.push_back(c);
    }
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(AnsiToQString(form.Name() + "Menu"));
    SyncMenuItems(*form.Menu(), nullptr, bar);
}

}  // namespace qtp
