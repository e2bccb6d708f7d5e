#pragma once
// Plays the user's mouse and keys on the real widgets of attached forms and reads back what the
// windows show, for the programs' offscreen tests, which include no Qt Widgets header.
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/qt/QtBinding.h"

namespace qttest {

class WindowDriver {
  public:
    explicit WindowDriver(const qtp::QtBinding& binding) : binding_(binding) {}

    // The window of `form` takes the keyboard, as the window the user works in does.
    void TakeKeyboard(const ui::TForm& form) const;
    // Whether the window of `form` becomes the active window (the one the keyboard goes to): a
    // window system activates a window in its own time (offscreen at once, under X after a round
    // trip), which is waited for, bounded only to end a hang. A user's keys reach a window only
    // once it is active, where keys a test sends straight to a window may come before that.
    bool BecomesActive(const ui::TForm& form) const;

    // A left click at (x, y) of the control's widget, through the window system's path.
    void Click(const ui::TControl& control, int x = 4, int y = 4) const;
    // A left click in the middle of the control's widget.
    void ClickMiddle(const ui::TControl& control) const;
    // A click in the middle of entry `row` of a list box, through the window system's path.
    void ClickListEntry(const ui::TControl& list, int row) const;
    // A click into the text field of an editable combo box (or of an edit).
    void ClickTextField(const ui::TControl& control) const;
    // The control's widget takes the keyboard focus, as a click into it gives it.
    void Focus(const ui::TControl& control) const;
    // A key (a Qt key code) on the control's widget, or on the widget with the focus.
    void Key(const ui::TControl& control, int qtKey, bool withControlKey = false) const;
    void KeyToFocus(int qtKey, bool withControlKey = false) const;
    // A key with Alt held (a keyboard mnemonic), with Shift too if asked, on the widget with the
    // focus; it passes the window's shortcuts first, as a key from the window system does.
    void AltKeyToFocus(int qtKey, bool withShift = false) const;
    // Opens a menu of the window's menu bar with Alt and the menu's letter, then picks the item
    // with its letter, as a keyboard user does.
    void MenuByKeys(const ui::TForm& window, int menuKey, int itemKey) const;
    // Opens a menu of the window's menu bar with Alt and the menu's letter, then walks down to the
    // item captioned `caption` (Windows-1252, its '&' left out) and chooses it with Enter, as a
    // keyboard user does where the item has no letter of its own.
    void MenuItemByKeys(const ui::TForm& window, int menuKey, const std::string& caption) const;
    // Gives an edit or spin box the focus, selects its text and types `text` (Windows-1252) in its
    // place.
    void Retype(const ui::TControl& control, const std::string& text) const;
    // Types `text` (Windows-1252) key by key into the widget that has the focus, where its caret
    // and selection stand; through the window that has the focus, as the window system delivers a
    // key, where there is one.
    void TypeToFocus(const std::string& text) const;
    // A click on the right arrow of the control's horizontal scroll bar; false when it shows
    // none.
    bool ClickScrollRight(const ui::TControl& control) const;
    // Turns of the mouse wheel over the middle of the control's widget, one event a notch:
    // `notches` above 0 towards the user (down), below 0 away (up). Delivered to the widget under
    // the pointer (the text field of a combo box that takes free text), passed on to its parents
    // as the window system's turns are; false when no widget took a turn.
    bool Wheel(const ui::TControl& control, int notches) const;
    // The same over the point (x, y) of the control's widget.
    bool Wheel(const ui::TControl& control, int notches, int x, int y) const;
    // The user opens a combo box's list with a click on its arrow and clicks the entry `entry`
    // (Windows-1252) there.
    void ChooseListEntry(const ui::TControl& combo, const std::string& entry) const;

    // The entry the open list of a combo box stands on; empty when its list is not open.
    std::string OpenListEntry(const ui::TControl& combo) const;
    // Whether the control has a widget and it is shown on screen.
    bool Shown(const ui::TControl& control) const;
    // Whether the form's window is the active window (the one the keyboard goes to).
    bool Active(const ui::TForm& form) const;
    // Whether the control's widget is shown and holds the keyboard focus.
    bool HasFocus(const ui::TControl& control) const;
    // Whether the keyboard focus is on a control of the form (not on its frame, nor elsewhere).
    bool FocusOnAControlOf(const ui::TForm& form) const;
    // Whether the focus the form's window keeps for its activation is on its menu bar.
    bool MenuBarHoldsTheFocus(const ui::TForm& form) const;
    // The text the edit shown for the control (or the field of its combo box) holds, in
    // Windows-1252.
    std::string FieldText(const ui::TControl& control) const;
    // The control's widget in its parent's coordinates.
    gfx::TRect Geometry(const ui::TControl& control) const;
    // The texts shown by the window's labels (Windows-1252), each with its place in the window.
    struct ShownLabel {
        gfx::TRect where;
        std::string text;
    };
    std::vector<ShownLabel> Labels(const ui::TForm& form) const;
    // Where a list's item texts begin, in its window's coordinates (the first column; tab stops
    // count from there).
    int ListTextLeft(const ui::TControl& list) const;
    // The MDI area of an MDI parent in its client's coordinates, and the size its children
    // live in.
    gfx::TRect MdiArea(const ui::TForm& frame) const;
    gfx::TSize MdiAreaRoom(const ui::TForm& frame) const;
    // How far an MDI child's client lies below the top of its frame (its caption bar).
    int CaptionBar(const ui::TForm& child) const;
    // The children of an MDI parent that are shown, in the frame's order (the active one last).
    std::vector<const ui::TForm*> ShownMdiChildren(const ui::TForm& frame) const;

    // The user activates, minimises or drags an MDI child in its frame.
    void Activate(const ui::TForm& child) const;
    void Minimize(const ui::TForm& child) const;
    void Move(const ui::TForm& child, int x, int y) const;

    // The modal window that is up, if any: whether one is, a key on it (false when none is up),
    // and the request to close that its close box makes.
    static bool ModalWindowShown();
    static bool KeyToModalWindow(int qtKey);
    static void CloseModalWindow();

  private:
    const qtp::QtBinding& binding_;
};

}  // namespace qttest
