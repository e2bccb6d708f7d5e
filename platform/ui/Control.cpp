/*
 * Implements the base control model: a tree of controls linked by plain parent and child pointers,
 * whose setters store a value and tell the observer which aspect changed only when it really
 * changes. Colour and font can be inherited down the tree, so a change walks on to every child
 * that follows it. Keyboard focus lives on the parent form; leaving the tree, hiding or disabling
 * first takes the focus from this control or anything inside it. User-caused events run inside the
 * runtime error guard, which reports through its result whether an exception escaped.
 */
#include "platform/ui/Control.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/ErrorGuard.h"
#include "platform/ui/Form.h"

namespace ui {

bool RunGuarded(const std::function<void()>& action) {
    return rt::Guarded(action);
}

// The key goes by reference, so a change the handler makes to it is seen by the caller once the
// guard returns.
bool RunGuarded(const std::function<void(int&)>& handler, int& key) {
    return rt::Guarded([&] { handler(key); });
}

TControl::TControl(TControl* parent, std::string name) : name_(std::move(name)) {
    if (parent)
        SetParent(parent);
}

// Focus is forgotten without OnExit while parent_ still leads to the form, so the form keeps no
// pointer to a control being destroyed. Children only have parent_ cleared, so their later
// destruction does not call RemoveChild on this object; they themselves stay alive.
TControl::~TControl() {
    DropFocusIfInside(false);
    if (observer_)
        observer_->ControlDestroyed(*this);
    for (TControl* child : children_)
        child->parent_ = nullptr;
    if (parent_)
        parent_->RemoveChild(this);
}

// Focus inside this control is dropped while parent_ still leads to the old form, because after
// the move ParentForm finds the new one. Setting the current parent again does nothing.
void TControl::SetParent(TControl* parent) {
    if (parent == parent_)
        return;
    DropFocusIfInside(false);
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_)
        parent_->AddChild(this);
}

void TControl::AddChild(TControl* child) {
    children_.push_back(child);
    Notify(Change::Children);
}

void TControl::RemoveChild(TControl* child) {
    std::erase(children_, child);
    // A removed child also leaves tabOrder_, so the tab order keeps no pointer to a control that
    // has left.
    std::erase(tabOrder_, child);
    Notify(Change::Children);
}

// Walks parent_ links up to the root; the dynamic_cast gives null when the root is not a form.
TForm* TControl::ParentForm() {
    TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(c);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A negative size counts as zero: SetBounds(10, 10, -5, 20) stores the rectangle 10,10 to
    // 10,30.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The far edges must be coordinates too: a place too far right or down moves back so that
    // they are, keeping the size.
    left = std::min(left, std::numeric_limits<int>::max() - width);
    top = std::min(top, std::numeric_limits<int>::max() - height);
    const TRect next{left, top, left + width, top + height};
    if (next == bounds_)
        return;
    // The observer sees the new bounds before the subclass hook runs; an unchanged rectangle
    // triggers neither.
    bounds_ = next;
    Notify(Change::Bounds);
    BoundsChanged();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    // Focus is taken, with OnExit, while the control is still visible, before visible_ changes.
    if (!visible)
        DropFocusIfInside(true);
    visible_ = visible;
    Notify(Change::Visible);
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    if (!enabled)
        DropFocusIfInside(true);
    enabled_ = enabled;
    Notify(Change::Enabled);
}

TColor TControl::Color() const {
    // Follows the parent chain recursively; a control with ParentColor on but no parent answers
    // its own color_.
    return parentColor_ && parent_ ? parent_->Color() : color_;
}

void TControl::SetColor(TColor color) {
    // While following the parent, setting a value equal to color_ still counts as a change: it
    // ends the following, and the colour shown may differ from color_.
    if (!parentColor_ && color == color_)
        return;
    parentColor_ = false;
    color_ = color;
    Notify(Change::Color);
    NotifyFollowers(Change::Color);
}

void TControl::SetParentColor(bool on) {
    if (on == parentColor_)
        return;
    parentColor_ = on;
    Notify(Change::Color);
    NotifyFollowers(Change::Color);
}

const TFont& TControl::Font() const {
    return parentFont_ && parent_ ? parent_->Font() : font_;
}

void TControl::SetFont(const TFont& font) {
    if (!parentFont_ && font == font_)
        return;
    parentFont_ = false;
    font_ = font;
    Notify(Change::Font);
    NotifyFollowers(Change::Font);
}

void TControl::SetParentFont(bool on) {
    if (on == parentFont_)
        return;
    // Font() must be read before parentFont_ changes: turning ParentFont off copies the inherited
    // font, so the control keeps showing the font it showed.
    if (!on)
        font_ = Font();
    parentFont_ = on;
    Notify(Change::Font);
    NotifyFollowers(Change::Font);
}

void TControl::NotifyFollowers(Change change) {
    // Walks depth-first; a child with its own value is skipped with its whole subtree, since its
    // followers inherit that child's unchanged value.
    for (TControl* child : children_) {
        const bool follows = change == Change::Color ? child->parentColor_ : child->parentFont_;
        if (!follows)
            continue;
        child->Notify(change);
        child->NotifyFollowers(change);
    }
}

void TControl::SetHint(std::string hint) {
    Assign(hint_, std::move(hint), Change::Style);
}

void TControl::SetAccessibleName(std::string name) {
    Assign(accessibleName_, std::move(name), Change::Text);
}

void TControl::SetAccessibleDescription(std::string description) {
    Assign(accessibleDescription_, std::move(description), Change::Text);
}

void TControl::SetAccessibleLabel(const TControl* label) {
    Assign(accessibleLabel_, label, Change::Text);
}

void TControl::SetCursor(TCursor cursor) {
    Assign(cursor_, cursor, Change::Style);
}

void TControl::BringToFront() {
    if (!parent_) {
        Notify(Change::Order);
        return;
    }
    // As these two methods use it, the end of children_ is the front and its start the back.
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.push_back(this);
    Notify(Change::Order);
}

void TControl::SendToBack() {
    if (!parent_) {
        Notify(Change::Order);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.insert(siblings.begin(), this);
    Notify(Change::Order);
}

bool TControl::Contains(const TControl* other) const {
    // Walks up from other, so a control contains itself and all its descendants.
    for (const TControl* c = other; c; c = c->parent_)
        if (c == this)
            return true;
    return false;
}

void TControl::SetFocus() {
    if (TForm* form = ParentForm())
        form->SetActiveControl(this);
}

bool TControl::Focused() const {
    // ParentForm is not const, so const is cast away only to find the form.
    TControl* self = const_cast<TControl*>(this);
    TForm* form = self->ParentForm();
    return form && form->ActiveControl() == this;
}

void TControl::DropFocusIfInside(bool runExit) {
    TForm* form = ParentForm();
    if (!form || !form->ActiveControl() || !Contains(form->ActiveControl()))
        return;
    // SetActiveControl(nullptr) runs the exit event; ForgetActiveControl is used where none may
    // run, as in the destructor and SetParent.
    if (runExit)
        form->SetActiveControl(nullptr);
    else
        form->ForgetActiveControl();
}

bool TControl::CodeChangeEvents() const {
    // The nearest control on the parent chain with its own setting decides: a dialog set to false
    // silences a child with no setting, while a child set to true inside it still runs its events.
    // With no setting anywhere the answer is true.
    for (const TControl* c = this; c; c = c->parent_)
        if (c->codeEvents_)
            return *c->codeEvents_;
    return true;
}

void TControl::Notify(Change change) {
    if (observer_)
        observer_->ControlChanged(*this, change);
}

void TControl::UserMouseDown(TMouseButton button, int x, int y) {
    if (OnMouseDown)
        RunGuarded([&] { OnMouseDown(button, x, y); });
}

void TControl::UserMouseUp(TMouseButton button, int x, int y) {
    if (OnMouseUp)
        RunGuarded([&] { OnMouseUp(button, x, y); });
}

void TControl::UserMouseMove(int x, int y) {
    if (OnMouseMove)
        RunGuarded([&] { OnMouseMove(x, y); });
}

int TControl::RunKeyDown(int key) {
    if (OnKeyDown) {
        // An exception from the handler counts as swallowing the key, so the caller gets 0.
        if (!RunGuarded(OnKeyDown, key))
            return 0;
    }
    return key;
}

void TControl::UserKeyDown(int key) {
    RunKeyDown(key);
}

void TControl::UserKeyUp(int key) {
    if (OnKeyUp)
        RunGuarded([&] { OnKeyUp(key); });
}

void TControl::UserDblClick(TMouseButton button, int x, int y) {
    // The qualified call skips overrides of UserMouseDown, so a double click runs OnMouseDown
    // without a subclass's own press handling.
    TControl::UserMouseDown(button, x, y);
}

std::vector<TControl*> TControl::TabOrder() const {
    std::vector<TControl*> order;
    // Example: children A, B, C and tab order C, X where X has left: C comes first, X is dropped,
    // then A and B in child order.
    for (TControl* named : tabOrder_)
        if (std::find(children_.begin(), children_.end(), named) != children_.end())
            order.push_back(named);
    for (TControl* child : children_)
        if (std::find(order.begin(), order.end(), child) == order.end())
            order.push_back(child);
    return order;
}

void TControl::UserFocus() {
    RunGuarded([&] { SetFocus(); });
}

void TControl::UserSetBounds(int left, int top, int width, int height) {
    // An exception from a BoundsChanged override, or from the observer, stays inside the guard.
    RunGuarded([&] { SetBounds(left, top, width, height); });
}

}  // namespace ui
