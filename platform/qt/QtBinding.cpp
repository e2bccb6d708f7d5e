#include "platform/qt/QtBinding.h"
#include "platform/qt/QtEventLoop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtAccessibleFactory.h"
#include "platform/qt/QtBridgeRangeClamp.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtUnmatchedMnemonic.h"
#include "platform/ui/Screen.h"

namespace qtp {

namespace {

// Ctrl+F4 closes an MDI child on every platform, as it did in the old MDI frames; the
// sub-window's own system menu takes the platform's close keys, which are not it everywhere (and
// gives Ctrl+F4 up where they are, so that the key is nobody else's).
void CloseOnCtrlF4(QMdiSubWindow& sub) {
    const QKeySequence key(Qt::CTRL | Qt::Key_F4);
    if (QMenu* menu = sub.systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(key) > 0)
                action->setShortcuts(keys);
        }
    auto* close = new QAction(&sub);
    close->setShortcut(key);
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sub.addAction(close);
    QObject::connect(close, &QAction::triggered, &sub, &QWidget::close);
}

// A sub-window of `area` that holds an MDI child's client.
QMdiSubWindow* AddSubWindow(QMdiArea& area, QWidget& client) {
    auto* sub = new QMdiSubWindow;
    // The frame takes the focus when it is clicked or activated, never by Tab: Tab goes from
    // control to control.
    sub->setFocusPolicy(Qt::ClickFocus);
    sub->setWidget(&client);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    CloseOnCtrlF4(*sub);
    area.addSubWindow(sub);
    return sub;
}

}  // namespace

QtBinding::QtBinding() {
    // Forms are centred on and maximised to the real screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        ui::Screen().Width = screen->geometry().width();
        ui::Screen().Height = screen->geometry().height();
    }
    ui::SetFormBinder(this);
    // List boxes, the lists of combo boxes and the file dialog's lists answer assistive tools
    // at every row and column they are asked for; the line edits and spin boxes of every window
    // and of the toolkit's own dialogs answer every text query at once.
    InstallAccessibleFactory();
    // The bridge to the desktop's screen reader asks a text range offset by offset: the
    // requests reach it clamped to the text.
    ClampBridgeTextRanges(this);
    // An Alt+letter that names no control of the active window types nothing.
    SwallowUnmatchedMnemonics(this);
    focusReturn_ = new FocusReturn(this);
}

QtBinding::~QtBinding() {
    if (ui::CurrentFormBinder() == this)
        ui::SetFormBinder(nullptr);
    std::vector<QPointer<QWidget>> tops;
    for (auto& [control, e] : entries_) {
        control->SetObserver(nullptr);
        if (!e.adapter && e.widget)
            tops.push_back(e.widget);
    }
    entries_.clear();
    controlOf_.clear();
    for (auto& w : tops)
        delete w.data();
}

QWidget* QtBinding::Attach(ui::TForm& form) {
    if (auto it = entries_.find(&form); it != entries_.end())
        return it->second.widget;
    // An MDI child goes into its parent's area; the parent is attached first.
    if (form.FormStyle() == ui::TFormStyle::MdiChild && form.MdiParent() &&
        !entries_.count(form.MdiParent())) {
        Attach(*form.MdiParent());  // brings its MDI children along
        return WidgetOf(form);
    }
    CreateForm(form);
    return WidgetOf(form);
}

void QtBinding::BindForm(ui::TForm& form) {
    if (form.FormStyle() != ui::TFormStyle::MdiChild || !form.MdiParent())
        Attach(form);
}

QWidget* QtBinding::WidgetOf(const ui::TControl& control) const {
    const auto it = entries_.find(const_cast<ui::TControl*>(&control));
    return it == entries_.end() ? nullptr : it->second.widget.data();
}

QWidget* QtBinding::ClientOf(const ui::TControl& control) const {
    const auto it = entries_.find(const_cast<ui::TControl*>(&control));
    return it == entries_.end() ? nullptr : it->second.client.data();
}

QAction* QtBinding::ActionOf(const ui::TMenuItem& item) const {
    const auto it = actions_.find(const_cast<ui::TMenuItem*>(&item));
    return it == actions_.end() ? nullptr : it->second.data();
}

void QtBinding::CreateForm(ui::TForm& form) {
    Entry e;
    e.control = &form;
    auto* client = new QWidget;
    client->setObjectName(gfx::AnsiToQString(form.Name() + "Client"));
    e.client = client;
    if (form.FormStyle() == ui::TFormStyle::MdiChild && form.MdiParent() &&
        entries_.count(form.MdiParent()) && entries_[form.MdiParent()].mdiArea)
        e.widget = AddSubWindow(*entries_[form.MdiParent()].mdiArea, *client);
    else
        CreateWindow(form, e);
    e.widget->setObjectName(gfx::AnsiToQString(form.Name()));
    e.widget->installEventFilter(this);
    client->installEventFilter(this);
    controlOf_[e.widget] = &form;
    controlOf_[client] = &form;
    entries_[&form] = e;
    form.SetObserver(this);
    SyncAll(entries_[&form]);
    CreateChildren(form);
    SyncMenu(form);
    // A main window's size takes its menu bar's height, known only once the bar exists: shown
    // at the size without the bar, the window system keeps it at that size, and the bar
    // takes its height from the client area.
    Sync(entries_[&form], ui::Change::Bounds);
    CreateMdiChildren(form);
    Sync(entries_[&form], ui::Change::Visible);
}

void QtBinding::CreateWindow(ui::TForm& form, Entry& e) {
    // A window with a popup parent is that window's own tool window: the window system keeps it
    // in front of its parent.
    QWidget* owner = nullptr;
    if (form.FormStyle() != ui::TFormStyle::MdiChild && form.PopupParent())
        owner = Attach(*form.PopupParent());
    auto* window = owner ? new QMainWindow(owner, Qt::Tool) : new QMainWindow;
    window->setCentralWidget(e.client);
    e.widget = window;
    if (form.FormStyle() == ui::TFormStyle::MdiForm)
        e.mdiArea = CreateMdiArea(form, *e.client);
}

QMdiArea* QtBinding::CreateMdiArea(ui::TForm& form, QWidget& client) {
    auto* area = new QMdiArea(&client);
    area->setObjectName(gfx::AnsiToQString(form.Name() + "MdiArea"));
    area->lower();
    // A child the user clicks becomes the frame's active child in the model too. Queued: the
    // area also activates children while the binding creates or arranges them, and the model's
    // list of children must not change under those walks. Only the child still active when the
    // event arrives is reported.
    QObject::connect(area, &QMdiArea::subWindowActivated, area,
                     [this, area](QMdiSubWindow* activated) {
                         const QPointer<QMdiSubWindow> sub(activated);
                         QMetaObject::invokeMethod(
                             area,
                             [this, area, sub] {
                                 if (!sub || area->activeSubWindow() != sub)
                                     return;
                                 const auto found = controlOf_.find(sub.data());
                                 if (found == controlOf_.end())
                                     return;
                                 if (auto* child = dynamic_cast<ui::TForm*>(found->second)) {
                                     SyncScope asked(userInput_);
                                     child->UserActivate();
                                 }
                             },
                             Qt::QueuedConnection);
                     });
    return area;
}

void QtBinding::CreateMdiChildren(ui::TForm& form) {
    for (ui::TForm* child : form.MdiChildren())
        if (!entries_.count(child))
            CreateForm(*child);
}

void QtBinding::CreateChildren(ui::TControl& control) {
    QWidget* client = ClientOf(control);
    if (!client)
        return;
    for (ui::TControl* child : control.Controls())
        if (!entries_.count(child))
            Create(*child, client);
    StackChildren(control);
    // The Tab key follows the model's tab order.
    QWidget* previous = nullptr;
    for (ui::TControl* child : control.TabOrder()) {
        QWidget* next = WidgetOf(*child);
        if (!next)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void QtBinding::CreateChildrenLater(ui::TControl& parent) {
    if (std::find(pendingParents_.begin(), pendingParents_.end(), &parent) != pendingParents_.end())
        return;
    pendingParents_.push_back(&parent);
    if (pendingParents_.size() == 1)
        QMetaObject::invokeMethod(
            this, [this] { CreatePendingChildren(); }, Qt::QueuedConnection);
}

void QtBinding::CreatePendingChildren() {
    const std::vector<ui::TControl*> parents = std::exchange(pendingParents_, {});
    for (ui::TControl* parent : parents) {
        if (!entries_.count(parent))
            continue;  // destroyed meanwhile
        CreateChildren(*parent);
        if (auto* form = dynamic_cast<ui::TForm*>(parent))
            CreateMdiChildren(*form);
    }
}

void QtBinding::Create(ui::TControl& control, QWidget* parentClient) {
    Entry e;
    e.control = &control;
    e.adapter = &AdapterFor(control);
    {
        SyncScope scope(syncing_);
        e.widget = e.adapter->Create(control, parentClient, *this);
    }
    e.client = e.widget;
    e.widget->setObjectName(gfx::AnsiToQString(control.Name()));
    e.widget->installEventFilter(this);
    controlOf_[e.widget] = &control;
    entries_[&control] = e;
    control.SetObserver(this);
    Entry& stored = entries_[&control];
    SyncAll(stored);
    stored.adapter->Connect(control, *stored.widget, *this);
    CreateChildren(control);
}

void QtBinding::Detach(ui::TControl& control) {
    auto it = entries_.find(&control);
    if (it == entries_.end())
        return;
    for (ui::TControl* child : control.Controls())
        Detach(*child);
    if (auto* form = dynamic_cast<ui::TForm*>(&control)) {
        for (ui::TForm* child : form->MdiChildren())
            Detach(*child);
    }
    control.SetObserver(nullptr);
    QPointer<QWidget> widget = it->second.widget;
    QPointer<QWidget> client = it->second.client;
    entries_.erase(it);
    for (auto i = controlOf_.begin(); i != controlOf_.end();) {
        if (i->second == &control)
            i = controlOf_.erase(i);
        else
            ++i;
    }
    if (widget) {
        widget->removeEventFilter(this);
        widget->hide();
        // Deleted later: the widget may be the sender of the signal that led here.
        widget->deleteLater();
    }
}

void QtBinding::ControlDestroyed(ui::TControl& control) {
    // Menus of a destroyed form lose their actions with the window.
    for (auto it = menuForm_.begin(); it != menuForm_.end();) {
        if (it->second == &control) {
            actions_.erase(it->first);
            it = menuForm_.erase(it);
        } else {
            ++it;
        }
    }
    Detach(control);
}

void QtBinding::ControlChanged(ui::TControl& control, ui::Change change) {
    auto it = entries_.find(&control);
    if (it == entries_.end())
        return;
    Sync(it->second, change);
}

void QtBinding::UserInput(const ui::TControl* control, const std::function<void()>& input) {
    if (!syncing_ && entries_.count(const_cast<ui::TControl*>(control))) {
        SyncScope asked(userInput_);
        input();
    }
}

void QtBinding::Resync(const ui::TControl* control, ui::Change change) {
    if (auto it = entries_.find(const_cast<ui::TControl*>(control)); it != entries_.end())
        Sync(it->second, change);
}

void QtBinding::MenuTriggered(QAction* action) {
    auto* item = static_cast<ui::TMenuItem*>(action->property("menuItem").value<void*>());
    if (!item || !MenuItemAlive(item))
        return;
    {
        SyncScope asked(userInput_);
        item->UserClick();
    }
    // The item's checked state is the model's, whatever the action made of the click.
    if (MenuItemAlive(item)) {
        if (auto it = menuForm_.find(item); it != menuForm_.end())
            SyncMenu(*it->second);
    }
}

bool QtBinding::MenuItemAlive(const ui::TMenuItem* item) const {
    for (const auto& [form, e] : entries_) {
        auto* f = dynamic_cast<ui::TForm*>(form);
        if (!f || !f->Menu())
            continue;
        std::vector<const ui::TMenuItem*> stack{f->Menu()};
        while (!stack.empty()) {
            const ui::TMenuItem* i = stack.back();
            stack.pop_back();
            if (i == item)
                return true;
            for (const ui::TMenuItem* c : i->Items())
                stack.push_back(c);
        }
    }
    return false;
}

void QtBinding::FormResizedByUser(ui::TForm& form) {
    auto it = entries_.find(&form);
    if (it == entries_.end() || !it->second.widget ||
        form.WindowState() != ui::TWindowState::Normal)
        return;
    QWidget* w = it->second.widget;
    QWidget* client = it->second.client;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        const QRect g = sub->geometry();
        form.UserSetBounds(g.x(), g.y(), g.width(), g.height());
        return;
    }
    const int frame = form.FrameWidth();
    form.UserSetBounds(w->x(), w->y(), client->width() + 2 * frame,
                       client->height() + 2 * frame + form.CaptionHeight() + form.MenuHeight());
}

namespace {

int KeyCodeOf(const QKeyEvent& event) {
    return VirtualKeyOf(event.key(), event.modifiers() & Qt::KeypadModifier);
}

// A key, a click or the close box: what the user does to a window.
bool IsUserInput(QEvent::Type type) {
    return type == QEvent::Close || type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
}

}  // namespace

bool QtBinding::SeesKeyFirst(QWidget* watched, ui::TForm* form) const {
    // A key goes to the focus widget first and then, when it ignores it, to its parents.
    QWidget* focus = QApplication::focusWidget();
    if (!form)
        return watched == focus;
    const auto& e = entries_.at(form);
    if (focus && focus != e.widget && focus != e.client && controlOf_.count(focus))
        return false;  // a control had it first
    return watched == e.client || (watched == e.widget && (!focus || focus == e.widget));
}

bool QtBinding::eventFilter(QObject* watched, QEvent* event) {
    if (auto* menu = qobject_cast<QMenu*>(watched))
        return MenuHelpKey(menu, event);
    const auto found = controlOf_.find(watched);
    if (found == controlOf_.end())
        return false;
    ui::TControl* control = found->second;
    auto* form = dynamic_cast<ui::TForm*>(control);
    if (PaintingOnly()) {
        // A handler blocks the window thread and Qt only paints (QtEventLoop::Sleep): what the
        // window system does meanwhile reaches no model, and a close is refused (the window
        // stays, as a busy window did).
        if (event->type() != QEvent::Close || !form)
            return false;
        event->ignore();
        return true;
    }
    // What a key, a click or the close box makes the models do was asked for by the user.
    std::optional<SyncScope> asked;
    if (IsUserInput(event->type()))
        asked.emplace(userInput_);
    return PassToModel(*control, form, *static_cast<QWidget*>(watched), *event);
}

bool QtBinding::PassToModel(ui::TControl& control, ui::TForm* form, QWidget& widget,
                            QEvent& event) {
    switch (event.type()) {
        case QEvent::Close:
            if (form && entries_.count(form) && &widget == entries_[form].widget) {
                event.ignore();
                form->UserClose();
                return true;
            }
            break;
        case QEvent::Resize:
        case QEvent::Move:
            GeometryChanged(control, form, widget, event.type());
            break;
        case QEvent::WindowDeactivate:
            // MDI children learn it from their frame's activation; a top-level window here.
            if (form && &widget == entries_[form].widget && !qobject_cast<QMdiSubWindow*>(&widget))
                form->UserDeactivate();
            break;
        case QEvent::WindowStateChange:
            if (form && !syncing_ && &widget == entries_[form].widget)
                WindowStateChangedByUser(*form, widget);
            break;
        case QEvent::KeyPress:
            return KeyPressed(control, form, widget, static_cast<QKeyEvent&>(event));
        case QEvent::KeyRelease:
            return KeyReleased(control, form, widget, static_cast<QKeyEvent&>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (!form)
                MouseInput(control, static_cast<QMouseEvent&>(event));
            break;
        case QEvent::Enter:
            if (!form)
                TrackMovesFor(control, widget);
            break;
        case QEvent::FocusIn:
            if (!form && !syncing_)
                control.UserFocus();
            break;
        default:
            break;
    }
    return false;
}

// A form's window or client moved or changed its size: the user's doing reaches the model, and
// the MDI area and the children in or out of sight follow a client's new size.
void QtBinding::GeometryChanged(ui::TControl& control, ui::TForm* form, QWidget& watched,
                                QEvent::Type type) {
    if (form && !syncing_ &&
        (&watched == entries_[form].client ||
         (type == QEvent::Move && &watched == entries_[form].widget)))
        FormResizedByUser(*form);
    if (form && &watched == entries_[form].client)
        PlaceMdiArea(entries_[form]);
    if (const auto it = entries_.find(&control);
        type == QEvent::Resize && it != entries_.end() && &watched == it->second.client)
        SyncChildrenShown(control);
}

void QtBinding::WindowStateChangedByUser(ui::TForm& form, const QWidget& window) {
    const Qt::WindowStates s = window.windowState();
    const auto state = (s & Qt::WindowMinimized)   ? ui::TWindowState::Minimized
                       : (s & Qt::WindowMaximized) ? ui::TWindowState::Maximized
                                                   : ui::TWindowState::Normal;
    form.UserSetWindowState(state);
}

// The window sees the key first, once, whichever of its widgets it passes; then the control, or
// for the window itself Enter and Escape that no control took (its dialog buttons). True when the
// key was taken.
bool QtBinding::KeyPressed(ui::TControl& control, ui::TForm* form, QWidget& watched,
                           const QKeyEvent& key) {
    const int vk = KeyCodeOf(key);
    if (vk == 0)
        return false;
    ui::TForm* window = form ? form : control.ParentForm();
    if (window && SeesKeyFirst(&watched, form) &&
        window->UserPreviewKey(vk, key.modifiers() & Qt::ShiftModifier))
        return true;
    if (form)
        return &watched == entries_[form].widget && form->UserDialogKey(vk);
    control.UserKeyDown(vk);
    return false;
}

// Every released key counts, also one the models have no code for; a held key is released once,
// when it really goes up. True when the window took it (once, not again from its frame).
bool QtBinding::KeyReleased(ui::TControl& control, ui::TForm* form, QWidget& watched,
                            const QKeyEvent& key) {
    if (key.isAutoRepeat())
        return false;
    if (!form) {
        control.UserKeyUp(KeyCodeOf(key));
        return false;
    }
    if (!SeesKeyFirst(&watched, form))
        return false;
    form->UserKeyUp(KeyCodeOf(key));
    return true;
}

void QtBinding::MouseInput(ui::TControl& control, const QMouseEvent& event) {
    const ui::TMouseButton button = MouseButtonOf(event.button());
    const QPoint pos = event.position().toPoint();
    switch (event.type()) {
        case QEvent::MouseButtonDblClick:
            control.UserDblClick(button, pos.x(), pos.y());
            break;
        case QEvent::MouseButtonPress:
            control.UserMouseDown(button, pos.x(), pos.y());
            break;
        case QEvent::MouseButtonRelease:
            control.UserMouseUp(button, pos.x(), pos.y());
            break;
        default:
            control.UserMouseMove(pos.x(), pos.y());
            break;
    }
}

// Moves without a held button reach only controls that ask for them. Tracking the binding did
// not turn on (a widget's own, for hover effects) stays as it is.
void QtBinding::TrackMovesFor(const ui::TControl& control, QWidget& widget) {
    static const char* const kTrackedForMoves = "trackedForMoves";
    const bool wanted = static_cast<bool>(control.OnMouseMove);
    const bool ours = widget.property(kTrackedForMoves).toBool();
    if (wanted && !widget.hasMouseTracking()) {
        widget.setMouseTracking(true);
        widget.setProperty(kTrackedForMoves, true);
    } else if (!wanted && ours) {
        widget.setMouseTracking(false);
        widget.setProperty(kTrackedForMoves, false);
    }
}

// Children lie in the model's order, the last one on top; kinds that lie beneath their siblings
// (frames) stay below them all.
void QtBinding::StackChildren(ui::TControl& parent) {
    const std::vector<ui::TControl*>& children = parent.Controls();
    const auto beneath = [this](ui::TControl* child) {
        const auto it = entries_.find(child);
        return it != entries_.end() && it->second.adapter &&
               it->second.adapter->BeneathSiblings(*child);
    };
    for (ui::TControl* child : children)
        if (auto it = entries_.find(child);
            it != entries_.end() && it->second.widget && !beneath(child))
            it->second.widget->raise();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (auto it = entries_.find(*child);
            it != entries_.end() && it->second.widget && beneath(*child))
            it->second.widget->lower();
}

void QtBinding::PlaceMdiArea(Entry& e) {
    auto* form = dynamic_cast<ui::TForm*>(e.control);
    if (!e.mdiArea || !e.client || !form)
        return;
    QRect area = e.client->rect();
    // The strips' controls stand where the model puts them, so the area lies where the model's
    // does, also when the real client area is taller than the model's.
    area.setTop(std::min(form->MdiClientTopStrip(), area.height()));
    if (form->MdiClientTopStrip() > 0 || form->MdiClientBottomStrip() > 0)
        area.setHeight(std::min(area.height(), form->MdiClientHeight()));
    e.mdiArea->setGeometry(area);
    LineUpMinimised(*e.mdiArea);
}

// Minimised children side by side along the bottom of the area, in the order they were made, a
// row further up where one row is full.
void QtBinding::LineUpMinimised(QMdiArea& area) {
    const int width = area.viewport()->width();
    int x = 0;
    int bottom = area.viewport()->height();
    int rowHeight = 0;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized() || !sub->isVisible())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

}  // namespace qtp
