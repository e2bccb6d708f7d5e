#pragma once
// The one generic binding between control models and Qt widgets. Attach a form and it appears
// as real widgets at the models' geometry: a top-level form as a main window (with its menu
// bar), an MDI parent with an MDI area whose sub-windows hold its MDI children. Every model
// change is mirrored into its widget; user input in a widget becomes the model's User* call,
// which runs the model's events inside the error guard. There is no per-window Qt code.
//
// Forms are the binding's own business; every other control kind has its adapter
// (QtControlAdapter.h), found by the control's type. A top-level form shown while nobody has
// attached it is attached then: the binding is the models' form binder while it lives.
//
// Each widget carries its control's name as object name and an accessible name: what a user
// reads for it, its caption or its label (QtAccessibleName.h). A label is its field's buddy, so
// assistive tools learn which label labels which field.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFocusReturn.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMouseEvent;
class QWidget;
class QWindow;

namespace qtp {

class QtBinding : public QObject,
                  public ui::ControlObserver,
                  public ui::FormBinder,
                  private AdapterHost {
  public:
    QtBinding();
    ~QtBinding() override;
    QtBinding(const QtBinding&) = delete;
    QtBinding& operator=(const QtBinding&) = delete;

    // Creates the widgets of `form` and of everything on it (an MDI parent's children too)
    // and keeps them in step with the models. Returns the form's window.
    QWidget* Attach(ui::TForm& form);
    // The widget that shows `control`, or null. For a form: its window (main window or MDI
    // sub-window).
    QWidget* WidgetOf(const ui::TControl& control) const;
    // The widget the control's children lie in (a form's client area), or null.
    QWidget* ClientOf(const ui::TControl& control) const;
    // The QAction of a menu item of an attached form, or null.
    QAction* ActionOf(const ui::TMenuItem& item) const;

    void ControlChanged(ui::TControl& control, ui::Change change) override;
    void ControlDestroyed(ui::TControl& control) override;
    void BindForm(ui::TForm& form) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Counts one level of a kind of work while it lives: a write into widgets (signals it causes
    // are not user input), or the user's input on its way to the models.
    class SyncScope {
      public:
        explicit SyncScope(int& counter) : counter_(counter) { ++counter_; }
        ~SyncScope() { --counter_; }
        SyncScope(const SyncScope&) = delete;
        SyncScope& operator=(const SyncScope&) = delete;

      private:
        int& counter_;
    };

    struct Entry {
        ui::TControl* control = nullptr;
        const ControlAdapter* adapter = nullptr;  // null for a form
        QPointer<QWidget> widget;                 // what is placed, shown and hidden
        QPointer<QWidget> client;                 // where child widgets go
        QPointer<QMdiArea> mdiArea;
        QPointer<QWidget> labelledBy;  // the label whose buddy the widget was made
    };

    // Creation: the widget for one control under `parentClient`, then its children.
    void Create(ui::TControl& control, QWidget* parentClient);
    void CreateForm(ui::TForm& form);
    // The top-level window of a form that is no MDI child in a frame (a main window, a dialog,
    // a tool window), with the area of an MDI frame's children.
    void CreateWindow(ui::TForm& form, Entry& e);
    QMdiArea* CreateMdiArea(ui::TForm& form, QWidget& client);
    void CreateChildren(ui::TControl& control);
    void CreateMdiChildren(ui::TForm& form);
    // A child joins its parent from its base class constructor, before it is the kind it
    // becomes: its widget is made once the event loop runs again.
    void CreateChildrenLater(ui::TControl& parent);
    void CreatePendingChildren();
    void Detach(ui::TControl& control);

    // Mirroring: every aspect once, or one change.
    void SyncAll(Entry& e);
    void Sync(Entry& e, ui::Change change);
    void SyncControl(Entry& e, ui::Change change);
    void SyncColors(Entry& e);
    // Shows the control's widget while its model is visible and it lies at least partly inside
    // its parent's client area; hides it otherwise.
    void SyncShown(Entry& e);
    void SyncChildrenShown(ui::TControl& parent);
    // An MDI parent's area for its children: the client area between its top and bottom
    // strips, with the minimised children lined up along its bottom.
    void PlaceMdiArea(Entry& e);
    static void LineUpMinimised(QMdiArea& area);
    void SyncAccessibleName(Entry& e);
    void SyncLabelBuddy(Entry& e);
    void SyncLabelledNames(Entry& e);
    void SyncNamedBy(const ui::TControl& label, ui::TControl& root);
    void SyncNamesWithin(ui::TControl& root);
    void SyncOrder(Entry& e);
    void StackChildren(ui::TControl& parent);
    static void TrackMovesFor(const ui::TControl& control, QWidget& widget);

    // Forms: window geometry and state, frame, colours and menus.
    void SyncForm(Entry& e, ui::Change change);
    void SyncFormBounds(Entry& e, ui::TForm& form);
    // The form's normal position and size, whatever its window state.
    void PlaceNormalBounds(Entry& e, ui::TForm& form);
    void SyncFormVisible(Entry& e, ui::TForm& form);
    // A window the user opened (shown, or brought to the front, while the user's input is on its
    // way to the models) takes the keyboard: its window is activated and, when it has just
    // become visible, its first control takes the focus. A window the program shows by itself
    // (at the start, on a timer) is left to the window system.
    void TakeKeyboardIfAsked(Entry& e, bool opened);
    void SyncFormStyle(Entry& e, ui::TForm& form);
    // Makes a tool window transient for the program's window group before it is shown, where
    // the window system has such a group (ProgramGroupWindow).
    void MakeTransientForGroup(QWidget& window);
    // Makes a dialog's window transient for the top-level window of the form that opened it
    // (its parent), when that window is shown.
    void MakeTransientForOpener(QWidget& window, ui::TForm& form);
    void SyncSizeLimits(Entry& e, ui::TForm& form);
    void SyncFormColors(Entry& e, ui::TForm& form);
    void SyncMenu(ui::TForm& form);
    void SyncMenuItems(ui::TMenuItem& item, QMenu* menu, QWidget* bar);
    QAction* ActionFor(ui::TMenuItem& item);

    // User input.
    void UserInput(const ui::TControl* control, const std::function<void()>& input) override;
    void Resync(const ui::TControl* control, ui::Change change) override;
    QObject& Receiver() override { return *this; }
    void FormResizedByUser(ui::TForm& form);
    // Whether `watched` is the first widget of the binding that a key press reaches, so that
    // its window previews the key once.
    bool SeesKeyFirst(QWidget* watched, ui::TForm* form) const;
    // The parts of the event filter: an event of a control's widget or a form's window passed
    // to the model; true when it is taken. Then each user input on its way to the models.
    bool PassToModel(ui::TControl& control, ui::TForm* form, QWidget& widget, QEvent& event);
    void GeometryChanged(ui::TControl& control, ui::TForm* form, QWidget& watched,
                         QEvent::Type type);
    static void WindowStateChangedByUser(ui::TForm& form, const QWidget& window);
    bool KeyPressed(ui::TControl& control, ui::TForm* form, QWidget& watched, const QKeyEvent& key);
    bool KeyReleased(ui::TControl& control, ui::TForm* form, QWidget& watched,
                     const QKeyEvent& key);
    static void MouseInput(ui::TControl& control, const QMouseEvent& event);
    void MenuTriggered(QAction* action);
    // F1 in an open menu goes to the highlighted item; true when it was taken.
    bool MenuHelpKey(QMenu* menu, QEvent* event);
    // The pointer a control asks for: the context-help pointer or the inherited one.
    static void SyncCursor(QWidget& w, ui::TCursor cursor);
    bool MenuItemAlive(const ui::TMenuItem* item) const;

    std::unordered_map<ui::TControl*, Entry> entries_;
    std::unordered_map<QObject*, ui::TControl*> controlOf_;
    std::unordered_map<ui::TMenuItem*, QPointer<QAction>> actions_;
    std::unordered_map<ui::TMenuItem*, ui::TForm*> menuForm_;
    std::vector<ui::TControl*> pendingParents_;
    // The program's window group, made when a tool window is first shown.
    std::unique_ptr<QWindow> programGroup_;
    // Set while the binding writes into widgets, so the signals that causes are not taken
    // for user input.
    int syncing_ = 0;
    // Set while a user's click, key or menu command is handed to the models.
    int userInput_ = 0;
    // Where the keyboard goes back to when a modal window the user opened closes.
    FocusReturn* focusReturn_ = nullptr;
};

}  // namespace qtp
