#pragma once
// The one generic binding between control models and Qt widgets. Attach a form and it appears
// as real widgets at the models' geometry: a top-level form as a main window (with its menu
// bar), an MDI parent with an MDI area whose sub-windows hold its MDI children. Every model
// change is mirrored into its widget; user input in a widget becomes the model's User* call,
// which runs the model's events inside the error guard. There is no per-window Qt code.
//
// Each widget carries its control's name as object name and an accessible name (the control's
// caption or text, or its name where it has none).

#include <QObject>
#include <QPointer>
#include <memory>
#include <unordered_map>

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace qtp {

class QtBinding : public QObject, public ui::ControlObserver {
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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry {
        ui::TControl* control = nullptr;
        QPointer<QWidget> widget;  // what is placed, shown and hidden
        QPointer<QWidget> client;  // where child widgets go
        QPointer<QMdiArea> mdiArea;
        QPointer<QWidget> tabBar;  // tab control only
    };

    // Creation: the widget for one control under `parentClient`, then its children.
    void Create(ui::TControl& control, QWidget* parentClient);
    void CreateForm(ui::TForm& form);
    Entry MakeWidget(ui::TControl& control, QWidget* parentClient);
    void CreateChildren(ui::TControl& control);
    void Detach(ui::TControl& control);

    // Mirroring.
    void SyncAll(Entry& e);
    void Sync(Entry& e, ui::Change change);
    void SyncBounds(Entry& e);
    void SyncVisible(Entry& e);
    void SyncText(Entry& e);
    void SyncColors(Entry& e);
    void SyncItems(Entry& e);
    void SyncState(Entry& e);
    void SyncStyle(Entry& e);
    void SyncOrder(Entry& e);
    void SyncAccessibleName(Entry& e);
    void SyncMenu(ui::TForm& form);
    void SyncMenuItems(ui::TMenuItem& item, QMenu* menu, QWidget* bar);
    QAction* ActionFor(ui::TMenuItem& item);
    void ConnectSignals(Entry& e);

    // User input.
    void FormResizedByUser(ui::TForm& form);
    void MenuTriggered(QAction* action);
    bool MenuItemAlive(const ui::TMenuItem* item) const;

    std::unordered_map<ui::TControl*, Entry> entries_;
    std::unordered_map<QObject*, ui::TControl*> controlOf_;
    std::unordered_map<ui::TMenuItem*, QPointer<QAction>> actions_;
    std::unordered_map<ui::TMenuItem*, ui::TForm*> menuForm_;
    // Set while the binding writes into widgets, so the signals that causes are not taken
    // for user input.
    int syncing_ = 0;
};

}  // namespace qtp
