#pragma once
// The base of every control model: name, parent, geometry (relative to the parent's client
// area), visibility, enabled state, colour, font, keyboard focus and the mouse and key events.
//
// A change of a property notifies the control's observer (the Qt binding), which mirrors it
// into the widget. User input arrives through the User* operations; they run the events inside
// the error guard. Changes made by code run the events the old class library ran, unless the
// control (or its form, or any parent) has code-change events switched off, as the lift tool's
// dialogs need, whose controls notify nothing on programmatic changes.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

namespace ui {

using gfx::TColor;
using gfx::TFont;
using gfx::TRect;

class TControl;
class TForm;

// The mouse pointer over a control: the system's arrow, or the context-help pointer.
enum class TCursor { Default, Help };

// What changed, so the binding updates only that aspect of the widget.
enum class Change {
    Bounds,  // position or size
    Visible,
    Enabled,
    Text,  // caption or text
    Color,
    Font,
    Items,     // list entries, tabs, menu structure
    State,     // checked, selection, value, window state, scroll position
    Cells,     // grid texts or layout
    Picture,   // image contents
    Children,  // a child control or MDI child was added or removed
    Order,     // brought to front or sent to back
    Focus,
    Style,  // border, alignment, read-only and other appearance flags
};

class ControlObserver {
  public:
    virtual ~ControlObserver() = default;
    virtual void ControlChanged(TControl& control, Change change) = 0;
    virtual void ControlDestroyed(TControl& control) = 0;
};

enum class TMouseButton { Left, Right, Middle };
enum class TAlignment { LeftJustify, RightJustify, Center };

// Virtual key codes the models interpret.
namespace keys {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0d, Escape = 0x1b, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
              Delete = 0x2e, Shift = 0x10, Control = 0x11, Menu = 0x12;
// The function keys F1 to F12 follow F1's code in order.
constexpr int F1 = 0x70, F2 = 0x71;
// The keypad's digit keys have codes of their own, apart from the main row's "0" to "9".
constexpr int Numpad0 = 0x60;
}  // namespace keys

class TControl {
  public:
    // The control joins `parent`'s children (when given). Neither owns the other: a window class
    // holds its controls as members; whichever goes first detaches itself.
    TControl(TControl* parent, std::string name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent);
    const std::vector<TControl*>& Controls() const { return children_; }
    // The form the control lies on (itself for a form), or null.
    TForm* ParentForm();

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    TRect BoundsRect() const { return bounds_; }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible together with all its parents.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Colour and font follow the parent's until set on the control itself (ParentColor and
    // ParentFont of the old library). Controls follow their parent's font by default; the
    // label, tick box, radio button and group controls follow its colour too.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    // The pointer over the control and its children that set none of their own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    int Tag = 0;

    // Caption or text, as assistive technology reads it; empty when the control has none.
    virtual std::string AccessibleText() const { return {}; }
    // What assistive technology reads for the control in place of its caption or the label
    // before it, where neither says what it is (a tick captioned only "1" under the heading
    // "Activate", a field without a label); empty for none.
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::string name);
    // The label that names the control where that is not the label before it (a column heading
    // outside the field's group box): the control is read by the label's caption, and assistive
    // tools are told that the label labels it. Null for none; the label must outlive the control.
    const TControl* AccessibleLabel() const { return accessibleLabel_; }
    void SetAccessibleLabel(const TControl* label);
    // What assistive technology says of the control after its name and value: a field's range
    // ("0,0 to 500,0"); empty for nothing.
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleDescription(std::string description);

    // Moves the control above or below its siblings.
    virtual void BringToFront();
    virtual void SendToBack();

    // The order in which the Tab key moves through the children; children not named follow in
    // their own order. The binding applies it when it creates the children's widgets.
    void SetTabOrder(std::vector<TControl*> order) { tabOrder_ = std::move(order); }
    std::vector<TControl*> TabOrder() const;

    // Keyboard focus within the form: the control that loses it runs OnExit, the one that
    // gets it OnEnter. Hiding or disabling the focused control takes the focus away.
    void SetFocus();
    bool Focused() const;

    // Code-change events: switched on by default; a control without its own setting follows
    // its parent (and a form follows nobody).
    void SetCodeChangeEvents(bool on) { codeEvents_ = on; }
    bool CodeChangeEvents() const;

    void SetObserver(ControlObserver* observer) { observer_ = observer; }
    ControlObserver* Observer() const { return observer_; }

    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(TMouseButton button, int x, int y)> OnMouseDown;
    std::function<void(TMouseButton button, int x, int y)> OnMouseUp;
    // The pointer moved over the control, or anywhere while a button pressed on it is held
    // (then x and y may lie outside the control).
    std::function<void(int x, int y)> OnMouseMove;
    // `key` is a virtual key code; a handler may set it to 0 to swallow the key.
    std::function<void(int& key)> OnKeyDown;
    // A key was released; `key` is its virtual key code, 0 for a key the models do not know.
    std::function<void(int key)> OnKeyUp;

    // User input, from the binding or from tests that play the user.
    virtual void UserMouseDown(TMouseButton button, int x, int y);
    void UserMouseUp(TMouseButton button, int x, int y);
    void UserMouseMove(int x, int y);
    virtual void UserKeyDown(int key);
    void UserKeyUp(int key);
    // A double click: OnMouseDown runs, and the control's own OnDblClick where it has one.
    virtual void UserDblClick(TMouseButton button, int x, int y);
    void UserFocus();
    // The user moved or resized the window or control.
    void UserSetBounds(int left, int top, int width, int height);

  protected:
    void Notify(Change change);
    // Stores `value` in `field` and tells the observer, when the value really changes. Returns
    // whether it changed.
    template <typename T, typename V>
    bool Assign(T& field, V&& value, Change change) {
        if (field == value)
            return false;
        field = std::forward<V>(value);
        Notify(change);
        return true;
    }
    // Runs an event caused by code: directly, so an exception goes to the caller as it did.
    static void Fire(const std::function<void()>& handler) {
        if (handler)
            handler();
    }
    // Whether a change made by code runs its event.
    bool FiresOnCode() const { return CodeChangeEvents(); }
    // Runs OnKeyDown guarded and gives back the key it left (0 when swallowed).
    int RunKeyDown(int key);
    // Called after the bounds changed, by code or by the user.
    virtual void BoundsChanged() {}

  private:
    friend class TForm;
    void AddChild(TControl* child);
    void RemoveChild(TControl* child);
    // Takes the focus from this control or a child of it; `runExit` runs OnExit.
    void DropFocusIfInside(bool runExit);
    // Tells the children that follow this control's colour or font about a change.
    void NotifyFollowers(Change change);
    bool Contains(const TControl* other) const;

    std::string name_;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    std::vector<TControl*> tabOrder_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = gfx::clBtnFace;
    TFont font_;
    bool parentColor_ = false;
    bool parentFont_ = true;
    std::string hint_;
    std::string accessibleName_;
    std::string accessibleDescription_;
    const TControl* accessibleLabel_ = nullptr;
    TCursor cursor_ = TCursor::Default;
    std::optional<bool> codeEvents_;
    ControlObserver* observer_ = nullptr;
};

// Runs a user-caused handler inside the error guard; false when an exception escaped.
bool RunGuarded(const std::function<void()>& action);
bool RunGuarded(const std::function<void(int&)>& handler, int& key);

}  // namespace ui
