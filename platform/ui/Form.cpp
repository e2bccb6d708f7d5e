/*
 * Implements the form model: a form's outer bounds and border give its client size, an MDI parent
 * keeps its children with the active one last and arranges them, and the window state keeps the
 * normal bounds to return to. Showing hands an unbound top-level form to the form binder. Hiding
 * fires OnHide, and also OnDeactivate when the form was the active MDI child. ShowModal pumps the
 * application loop until Close or a modal result ends it. Close runs the query and close handlers
 * and picks the action. UserDialogKey routes Enter and Escape to buttons or to the EnterCommand
 * and EscapeCommand overrides.
 */
#include "platform/ui/Form.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/EventLoop.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdControls.h"

namespace ui {

namespace {
// Pixel sizes used by CaptionHeight, MenuHeight and Cascade's offset between successive children.
constexpr int kCaptionHeight = 23;
constexpr int kMenuHeight = 20;
constexpr int kCascadeStep = 24;
}  // namespace

// One function-local instance, created on first use and shared by maximising and screen centring.
ScreenMetrics& Screen() {
    static ScreenMetrics screen;
    return screen;
}

namespace {
// Returns the pointer by reference so SetFormBinder can assign through it; it is null until a
// binder is set.
FormBinder*& Binder() {
    static FormBinder* binder = nullptr;
    return binder;
}
}  // namespace

void SetFormBinder(FormBinder* binder) {
    Binder() = binder;
}

FormBinder* CurrentFormBinder() {
    return Binder();
}

// Forms start hidden; only an MdiChild stores and registers with the MDI parent, so a parent
// passed with another style is ignored.
TForm::TForm(std::string name, TFormStyle style, TForm* mdiParent)
    : TControl(nullptr, std::move(name)), style_(style) {
    visible_ = false;
    if (style_ == TFormStyle::MdiChild) {
        mdiParent_ = mdiParent;
        if (mdiParent_)
            mdiParent_->AddMdiChild(this);
    }
}

// Unlinks in both directions so the menu, the children and the MDI parent keep no pointer to this
// form.
TForm::~TForm() {
    if (menu_)
        menu_->form_ = nullptr;
    for (TForm* child : mdiChildren_)
        child->mdiParent_ = nullptr;
    if (mdiParent_)
        mdiParent_->RemoveMdiChild(this);
}

void TForm::AddMdiChild(TForm* child) {
    mdiChildren_.push_back(child);
    Notify(Change::Children);
}

// Clearing activeMdiChild_ here keeps ActiveMdiChild from returning a removed child.
void TForm::RemoveMdiChild(TForm* child) {
    std::erase(mdiChildren_, child);
    if (activeMdiChild_ == child)
        activeMdiChild_ = nullptr;
    Notify(Change::Children);
}

void TForm::SetCaption(std::string caption) {
    Assign(caption_, std::move(caption), Change::Text);
}

void TForm::SetBorderStyle(TFormBorderStyle border) {
    if (border == border_)
        return;
    // The client area keeps its size, as a border change in the old library did not; the
    // outer size stays and the client area follows.
    border_ = border;
    Notify(Change::Style);
}

void TForm::SetBorderIcons(unsigned icons) {
    Assign(borderIcons_, icons, Change::Style);
}

// Example: a sizeable form 400 wide has a client width of 400 - 2*4 = 392; Single and Dialog
// borders take 3 a side.
int TForm::FrameWidth() const {
    switch (border_) {
        case TFormBorderStyle::None:
            return 0;
        case TFormBorderStyle::Sizeable:
            return 4;
        default:
            return 3;
    }
}

int TForm::CaptionHeight() const {
    return border_ == TFormBorderStyle::None ? 0 : kCaptionHeight;
}

// An MDI child's menu adds no height; only other forms count the menu bar.
int TForm::MenuHeight() const {
    return menu_ && style_ != TFormStyle::MdiChild ? kMenuHeight : 0;
}

int TForm::ClientWidth() const {
    return std::max(0, Width() - 2 * FrameWidth());
}

// Example: a sizeable form 300 high with a menu has a client height of 300 - 8 - 23 - 20 = 249,
// and never less than 0.
int TForm::ClientHeight() const {
    return std::max(0, Height() - 2 * FrameWidth() - CaptionHeight() - MenuHeight());
}

// The inverse of ClientWidth under the current border, so set the border before the client size.
void TForm::SetClientWidth(int width) {
    SetWidth(width + 2 * FrameWidth());
}

void TForm::SetClientHeight(int height) {
    SetHeight(height + 2 * FrameWidth() + CaptionHeight() + MenuHeight());
}

// The old menu's back pointer is cleared before the new one is linked, so a menu points only at
// the form that shows it.
void TForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_)
        return;
    if (menu_)
        menu_->form_ = nullptr;
    menu_ = menu;
    if (menu_)
        menu_->form_ = this;
    Notify(Change::Items);
}

void TForm::SetWindowState(TWindowState state) {
    if (state == state_)
        return;
    // The bounds are saved only when leaving Normal, so going from Minimized to Maximized keeps
    // the bounds from before the first change.
    if (state_ == TWindowState::Normal)
        normalBounds_ = BoundsRect();
    state_ = state;
    Notify(Change::State);
    if (state == TWindowState::Maximized) {
        // The frame and caption of a maximised MDI child lie outside the MDI client area: for a
        // sizeable child the left is -4, the top -27 and the width the parent's client width + 8.
        if (mdiParent_)
            SetBounds(-FrameWidth(), -FrameWidth() - CaptionHeight(),
                      mdiParent_->ClientWidth() + 2 * FrameWidth(),
                      mdiParent_->MdiClientHeight() + 2 * FrameWidth() + CaptionHeight());
        else
            SetBounds(0, 0, Screen().Width, Screen().Height);
    } else if (state == TWindowState::Normal) {
        const TRect r = normalBounds_;
        const bool sameBounds = r == BoundsRect();
        SetBounds(r.Left, r.Top, r.Width(), r.Height());
        // A window whose layout waited while it was minimised is laid out for its normal state
        // now, also when restoring leaves its bounds as they were.
        if (sameBounds)
            BoundsChanged();
    }
}

void TForm::UserSetWindowState(TWindowState state) {
    RunGuarded([&] { SetWindowState(state); });
}

void TForm::BoundsChanged() {
    if (OnResize)
        OnResize();
}

// The binder is asked before the early return below, so a form already marked visible but without
// an observer is still bound.
void TForm::SetVisible(bool visible) {
    // Shown without a window (a modal dialog nobody attached would wait for ever unseen).
    if (visible && !Observer() && !mdiParent_ && Binder())
        Binder()->BindForm(*this);
    if (visible == Visible()) {
        if (visible)
            BringToFront();
        return;
    }
    // Only a top-level form is centred. Example: a 1024-pixel-wide screen and a 400-wide form give
    // a left of 312.
    if (visible && position_ == TPosition::ScreenCenter && !mdiParent_)
        SetBounds((Screen().Width - Width()) / 2, (Screen().Height - Height()) / 2, Width(),
                  Height());
    TControl::SetVisible(visible);
    if (visible) {
        BringToFront();
        Fire(OnShow);
    } else {
        // This is read before activeMdiChild_ is cleared; OnDeactivate then follows OnHide only
        // for the active child.
        const bool wasActive = mdiParent_ && mdiParent_->activeMdiChild_ == this;
        if (wasActive)
            mdiParent_->activeMdiChild_ = nullptr;
        Fire(OnHide);
        if (wasActive)
            Fire(OnDeactivate);
    }
}

void TForm::BringToFront() {
    if (mdiParent_)
        mdiParent_->Activate(this);
    TControl::BringToFront();
}

// The activated child moves to the end of mdiChildren_. The previous child is deactivated before
// the new one is activated.
void TForm::Activate(TForm* child) {
    if (activeMdiChild_ == child)
        return;
    TForm* previous = activeMdiChild_;
    activeMdiChild_ = child;
    // Keep the children in their front-to-back order: the active one last.
    std::erase(mdiChildren_, child);
    mdiChildren_.push_back(child);
    if (previous)
        Fire(previous->OnDeactivate);
    Fire(child->OnActivate);
}

void TForm::UserActivate() {
    RunGuarded([&] {
        if (mdiParent_ && Visible())
            mdiParent_->Activate(this);
    });
}

void TForm::UserDeactivate() {
    RunGuarded([&] { Fire(OnDeactivate); });
}

// The loop ends on a modal result or on hiding; a plain hide yields mrCancel. The result is stored
// again after hiding, so ModalResult reads it once this returns.
int TForm::ShowModal() {
    modalResult_ = mrNone;
    modal_ = true;
    Notify(Change::Style);
    SetVisible(true);
    rt::Application().PumpUntil([&] { return modalResult_ != mrNone || !Visible(); });
    const int result = modalResult_ != mrNone ? modalResult_ : mrCancel;
    modal_ = false;
    Notify(Change::Style);
    SetVisible(false);
    modalResult_ = result;
    return result;
}

// OnCloseQuery may clear canClose to refuse. OnClose may change the action, and None also refuses.
// Hide or Free on a modal form without a result sets mrCancel, so ShowModal returns Cancel.
bool TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (!canClose)
        return false;
    TCloseAction action =
        style_ == TFormStyle::MdiChild ? TCloseAction::Minimize : TCloseAction::Hide;
    if (OnClose)
        OnClose(action);
    switch (action) {
        case TCloseAction::None:
            return false;
        case TCloseAction::Minimize:
            SetWindowState(TWindowState::Minimized);
            break;
        case TCloseAction::Hide:
        case TCloseAction::Free:
            if (modal_ && modalResult_ == mrNone)
                modalResult_ = mrCancel;
            SetVisible(false);
            break;
    }
    // A main form quits the application loop unless it was only minimised.
    if (mainForm_ && action != TCloseAction::Minimize && rt::HasApplication())
        rt::Application().Quit();
    return true;
}

// The walk goes from this form up the MDI parents. Each handler gets a fresh copy of `key`, so a
// handler that changes it to another nonzero key does not pass the change on.
bool TForm::UserPreviewKey(int key, bool shift) {
    for (TForm* window = this; window; window = window->mdiParent_) {
        if (!window->OnPreviewKey)
            continue;
        int left = key;
        RunGuarded([&] { window->OnPreviewKey(left, shift); });
        if (left == 0)
            return true;
    }
    return false;
}

void TForm::UserClose() {
    RunGuarded([&] { Close(); });
}

// The new control is notified before the old one, matching the focus order the header describes.
void TForm::SetActiveControl(TControl* control) {
    if (control == activeControl_)
        return;
    TControl* old = activeControl_;
    activeControl_ = control;
    if (control)
        control->Notify(Change::Focus);
    if (old) {
        old->Notify(Change::Focus);
        Fire(old->OnExit);
    }
    // This is checked again because OnExit may have moved the focus; the overtaken control then
    // gets no OnEnter.
    if (control && activeControl_ == control)
        Fire(control->OnEnter);
}

// Negative strip heights are stored as 0.
void TForm::SetMdiClientTopStrip(int height) {
    Assign(mdiTopStrip_, std::max(0, height), Change::Bounds);
}

void TForm::SetMdiClientBottomStrip(int height) {
    Assign(mdiBottomStrip_, std::max(0, height), Change::Bounds);
}

int TForm::MdiClientHeight() const {
    return std::max(0, ClientHeight() - mdiTopStrip_ - mdiBottomStrip_);
}

// Only children that are visible and not minimised take part in Cascade and Tile.
static std::vector<TForm*> ArrangeableChildren(const std::vector<TForm*>& children) {
    std::vector<TForm*> out;
    for (TForm* c : children)
        if (c->Visible() && c->WindowState() != TWindowState::Minimized)
            out.push_back(c);
    return out;
}

// Example: an 800x600 MDI client area gives each child 600x450 (at least 100x80), with the third
// at 48,48. The last child in the list is brought to the front last.
void TForm::Cascade() {
    const auto children = ArrangeableChildren(mdiChildren_);
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    const int w = std::max(100, ClientWidth() * 3 / 4);
    const int h = std::max(80, MdiClientHeight() * 3 / 4);
    for (int i = 0; i < n; ++i) {
        TForm* c = children[i];
        c->SetWindowState(TWindowState::Normal);
        c->SetBounds(i * kCascadeStep, i * kCascadeStep, w, h);
        c->BringToFront();
    }
}

void TForm::Tile() {
    const auto children = ArrangeableChildren(mdiChildren_);
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    // Example: 5 children give 3 columns and 2 rows; the second row holds 2 windows, each half the
    // width. The edges come from the same integer division, so neighbouring windows meet without
    // gaps.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + cols - 1) / cols;
    const int cw = ClientWidth();
    const int ch = MdiClientHeight();
    for (int i = 0; i < n; ++i) {
        const int col = i % cols;
        const int row = i / cols;
        // The last row may hold fewer windows; they share its width.
        const int inRow = row == rows - 1 ? n - row * cols : cols;
        const int x0 = cw * col / inRow;
        const int x1 = cw * (col + 1) / inRow;
        const int y0 = ch * row / rows;
        const int y1 = ch * (row + 1) / rows;
        children[i]->SetWindowState(TWindowState::Normal);
        children[i]->SetBounds(x0, y0, x1 - x0, y1 - y0);
    }
}

// Only notifies Bounds; the window places the icons itself.
void TForm::ArrangeIcons() {
    Notify(Change::Bounds);
}

namespace {
// A depth-first search in child order. It returns the first enabled, showing button whose flag
// (Cancel or Default, chosen by member pointer) is set, and it looks inside every child.
TButton* FindButton(TControl& parent, bool (TButton::*marked)() const) {
    for (TControl* child : parent.Controls()) {
        auto* button = dynamic_cast<TButton*>(child);
        if (button && (button->*marked)() && button->Enabled() && button->Showing())
            return button;
        if (TButton* inner = FindButton(*child, marked))
            return inner;
    }
    return nullptr;
}
}  // namespace

// Escape tries the cancel button and Enter the focused button. Failing that, the window's command
// override runs; only after that does Enter fall back to the default button.
bool TForm::UserDialogKey(int key) {
    if (key != keys::Escape && key != keys::Return)
        return false;
    TButton* button = key == keys::Escape ? FindButton(*this, &TButton::Cancel)
                                          : dynamic_cast<TButton*>(activeControl_);
    if (button && (!button->Enabled() || !button->Showing()))
        button = nullptr;
    if (!button) {
        bool taken = false;
        RunGuarded([&] { taken = key == keys::Escape ? EscapeCommand() : EnterCommand(); });
        if (taken)
            return true;
        if (key == keys::Return)
            button = FindButton(*this, &TButton::Default);
    }
    if (!button)
        return false;
    button->UserClick();
    return true;
}

}  // namespace ui
