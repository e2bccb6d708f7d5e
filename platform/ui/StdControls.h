#pragma once
// Buttons, labels, edits, tick boxes, radio buttons, group boxes and panels.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

// A control with a caption, which is also its accessible name.
class TCaptionControl : public TControl {
  public:
    TCaptionControl(TControl* parent, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    std::string AccessibleText() const override { return caption_; }

  private:
    std::string caption_;
};

class TButton : public TCaptionControl {
  public:
    TButton(TControl* parent, std::string name, std::string caption = {});

    // A button with a modal result sets it on its form when clicked, which ends ShowModal.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // Enter presses the default button of a dialog, Escape the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    std::function<void()> OnClick;

    // A click by code (no matter whether enabled).
    void Click();
    // The user pressed the button: only when it is enabled and showing.
    void UserClick();

  private:
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

enum class TBorderKind { None, Single, Sunken };

// A label; also the old static text, which differs only by its border.
class TLabel : public TCaptionControl {
  public:
    TLabel(TControl* parent, std::string name, std::string caption = {});
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBorderKind BorderKind() const { return border_; }
    void SetBorderKind(TBorderKind border);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    void UserMouseDown(TMouseButton button, int x, int y) override;
    // The second press of a double click runs OnDblClick instead of OnClick.
    void UserDblClick(TMouseButton button, int x, int y) override;

  private:
    TAlignment alignment_ = TAlignment::LeftJustify;
    TBorderKind border_ = TBorderKind::None;
    bool wordWrap_ = false;
    bool transparent_ = true;
};
using TStaticText = TLabel;

class TEdit : public TControl {
  public:
    TEdit(TControl* parent, std::string name, std::string text = {});

    const std::string& Text() const { return text_; }
    // Runs OnChange when the text changes, by code too (unless code-change events are off).
    void SetText(std::string text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    // 0 for no limit; a longer text from the user is cut.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    // Shown in place of every character when not 0 (password fields).
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);

    std::function<void()> OnChange;
    // The character typed; a handler may set it to 0 to drop it.
    std::function<void(char& key)> OnKeyPress;

    // The user edited the text.
    void UserSetText(std::string text);

  private:
    std::string text_;
    bool readOnly_ = false;
    int maxLength_ = 0;
    char passwordChar_ = 0;
};

// A multi-line text field; lines end in CR LF (a bare CR or LF ends a line too). New text goes
// in at the end, where the caret of an output field stands.
class TMemo : public TControl {
  public:
    TMemo(TControl* parent, std::string name);

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    void Append(const std::string& text);
    // The lines of the text, without their ends.
    std::vector<std::string> Lines() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);

  private:
    std::string text_;
    bool readOnly_ = false;
};

class TCheckBox : public TCaptionControl {
  public:
    using TCaptionControl::TCaptionControl;

    bool Checked() const { return checked_; }
    // A change by code runs OnClick as the user's click does (unless code-change events are
    // off); setting the same state runs nothing.
    void SetChecked(bool checked);
    // Where the caption stands: RightJustify (the default) right of the box, LeftJustify left
    // of it, with the box at the control's right edge.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    std::function<void()> OnClick;

    // The user clicked: the tick flips and OnClick runs.
    void UserClick();

  private:
    bool checked_ = false;
    TAlignment alignment_ = TAlignment::RightJustify;
};

class TRadioButton : public TCaptionControl {
  public:
    using TCaptionControl::TCaptionControl;

    bool Checked() const { return checked_; }
    // Checking unchecks the other radio buttons of the same parent. OnClick runs only when
    // the button becomes checked.
    void SetChecked(bool checked);

    std::function<void()> OnClick;

    // The user clicked: the button becomes checked; OnClick runs when it was not.
    void UserClick();

  private:
    bool StoreChecked(bool checked);
    bool checked_ = false;
};

enum class TBevelKind { None, Lowered, Raised };

class TGroupBox : public TCaptionControl {
  public:
    using TCaptionControl::TCaptionControl;
};

class TPanel : public TCaptionControl {
  public:
    TPanel(TControl* parent, std::string name, std::string caption = {});
    TBevelKind BevelOuter() const { return bevel_; }
    void SetBevelOuter(TBevelKind bevel);
    std::function<void()> OnClick;
    void UserMouseDown(TMouseButton button, int x, int y) override;

  private:
    TBevelKind bevel_ = TBevelKind::Raised;
};

// A framed area without events (the old bevel). A lowered bevel frames the controls on it and
// lies beneath them; a raised one stands over its siblings, as a rubber band does.
class TBevel : public TControl {
  public:
    using TControl::TControl;
    TBevelKind Style() const { return style_; }
    void SetStyle(TBevelKind style);

  private:
    TBevelKind style_ = TBevelKind::Lowered;
};

}  // namespace ui
