#pragma once
// A window: a top-level form, an MDI parent with its MDI children, or a dialog shown modal or
// not. Left, Top, Width and Height are the outer frame (an MDI child's relative to its parent's
// client area); the client area is what the frame, caption and menu bar leave.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class TMainMenu;
class TForm;

enum class TFormStyle { Normal, MdiForm, MdiChild };
enum class TWindowState { Normal, Minimized, Maximized };
enum class TFormBorderStyle { None, Single, Sizeable, Dialog };
enum class TPosition { Designed, ScreenCenter };
enum class TCloseAction { None, Hide, Free, Minimize };

enum BorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// Modal results, the numbers callers compare.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
              mrNo = 7;

// Gives a top-level form its window when it is shown before anybody attached it (the binding of
// the window thread implements it).
class FormBinder {
  public:
    virtual ~FormBinder() = default;
    // `form` has no observer and is about to show.
    virtual void BindForm(TForm& form) = 0;
};

// The binder asked when such a form is shown; null (the default) for none, as in headless runs.
void SetFormBinder(FormBinder* binder);
FormBinder* CurrentFormBinder();

class TForm : public TControl {
  public:
    // An MDI child needs its MDI parent; other forms take none.
    explicit TForm(std::string name, TFormStyle style = TFormStyle::Normal,
                   TForm* mdiParent = nullptr);
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    std::string AccessibleText() const override { return caption_; }

    TFormStyle FormStyle() const { return style_; }
    TForm* MdiParent() const { return mdiParent_; }
    // The MDI children, in creation order.
    const std::vector<TForm*>& MdiChildren() const { return mdiChildren_; }
    // The MDI child brought to the front last, or null.
    TForm* ActiveMdiChild() const { return activeMdiChild_; }

    TFormBorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(TFormBorderStyle border);
    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // A top-level form whose window stays in front of `owner`'s window, as a tool window stays
    // over the program's main window (null, the default: none). Set before the form gets its
    // window; the owner outlives the form.
    TForm* PopupParent() const { return popupParent_; }
    void SetPopupParent(TForm* owner) { popupParent_ = owner; }

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // The outer size left over by frame, caption and menu bar.
    int FrameWidth() const;
    int CaptionHeight() const;
    int MenuHeight() const;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    // Minimised, normal or maximised. Maximising keeps the normal place to return to.
    TWindowState WindowState() const { return state_; }
    void SetWindowState(TWindowState state);

    // Shows the form (OnShow when it becomes visible) and brings it to the front. A top-level
    // form without an observer is first handed to the form binder.
    void SetVisible(bool visible) override;
    void BringToFront() override;
    // Shows the form modal: pumps the window thread's messages until ModalResult is set or
    // the form is hidden; hides it again and returns the result (mrCancel when just hidden).
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // Closes as the old library did: OnCloseQuery may refuse; OnClose gets the default action
    // (Minimize for an MDI child, Hide otherwise) and may change it. A main form that closes
    // ends the program (quits the window thread's loop). Returns whether the form closed.
    bool Close();
    bool IsMainForm() const { return mainForm_; }
    void SetMainForm(bool main) { mainForm_ = main; }

    // MDI parent: arrange the visible, not minimised children within the MDI client area.
    void Cascade();
    void Tile();
    // MDI parent: lines the minimised children up along the bottom of the MDI client area. They
    // have no place of their own in the model; the window lines them up when it places its
    // client area again.
    void ArrangeIcons();
    // MDI parent: the strips along the top and the bottom of the client area that controls
    // docked there take (a tool bar, a status bar, a log); the MDI client area (where children
    // are arranged, maximised and drawn, in its own coordinates) is the client area between them.
    int MdiClientTopStrip() const { return mdiTopStrip_; }
    void SetMdiClientTopStrip(int height);
    int MdiClientBottomStrip() const { return mdiBottomStrip_; }
    void SetMdiClientBottomStrip(int height);
    int MdiClientHeight() const;

    TControl* ActiveControl() const { return activeControl_; }
    // Moves the focus: the new control takes it first (its window shows it there), then the old
    // one runs OnExit and the new one OnEnter. An exit handler that hides its control thus
    // leaves the focus where it went, not on the control after it.
    void SetActiveControl(TControl* control);

    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::function<void()> OnResize;
    std::function<void()> OnActivate;
    // The window lost the activation: another MDI child was activated, it was hidden while
    // active, or (a top-level window) another window took the input.
    std::function<void()> OnDeactivate;
    std::function<void(TCloseAction& action)> OnClose;
    std::function<void(bool& canClose)> OnCloseQuery;

    // A key pressed anywhere in the window (or in an MDI child of it), before the control with
    // the focus sees it; the handler sets `key` to 0 to take it.
    std::function<void(int& key, bool shift)> OnPreviewKey;
    // Runs OnPreviewKey, then the MDI parent's for a child; true when a handler took the key.
    bool UserPreviewKey(int key, bool shift);

    // The user asked to close the window (the frame's close box).
    void UserClose();
    // Enter or Escape that no control took: Escape presses the cancel button, Enter the focused
    // button (each only when enabled and showing); what no button takes goes to the window's
    // EnterCommand or EscapeCommand, and Enter then to the default button. Returns whether the
    // key was taken.
    bool UserDialogKey(int key);
    void UserSetWindowState(TWindowState state);
    // The user activated this MDI child in its frame; another top-level window took the input.
    void UserActivate();
    void UserDeactivate();

  protected:
    void BoundsChanged() override;
    // Enter or Escape that no button took, as a command of the window (a dialog's OK or
    // Cancel); true when the window took it. A plain form takes neither.
    virtual bool EnterCommand() { return false; }
    virtual bool EscapeCommand() { return false; }

  private:
    friend class TControl;
    friend class TMainMenu;
    friend class TMenuItem;
    void ForgetActiveControl() { activeControl_ = nullptr; }
    void MenuChanged() { Notify(Change::Items); }
    void AddMdiChild(TForm* child);
    void RemoveMdiChild(TForm* child);
    void Activate(TForm* child);

    std::string caption_;
    TFormStyle style_;
    TForm* mdiParent_ = nullptr;
    std::vector<TForm*> mdiChildren_;
    TForm* activeMdiChild_ = nullptr;
    TFormBorderStyle border_ = TFormBorderStyle::Sizeable;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = TPosition::Designed;
    TForm* popupParent_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TWindowState state_ = TWindowState::Normal;
    TRect normalBounds_;
    int mdiTopStrip_ = 0;
    int mdiBottomStrip_ = 0;
    bool modal_ = false;
    int modalResult_ = mrNone;
    bool mainForm_ = false;
    TControl* activeControl_ = nullptr;
};

}  // namespace ui
