#pragma once
// The main menu of a form and its items. A caption of "-" makes a separator. Checking a radio
// item unchecks the other radio items of its group (same GroupIndex, same parent item).

#include <functional>
#include <string>
#include <vector>

namespace ui {

class TForm;
class TMainMenu;

class TMenuItem {
  public:
    // The item joins `parent`'s items (when given); neither owns the other.
    TMenuItem(TMenuItem* parent, std::string name, std::string caption = {});
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    const std::string& Name() const { return name_; }
    TMenuItem* Parent() const { return parent_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool IsSeparator() const { return caption_ == "-"; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool RadioItem() const { return radio_; }
    void SetRadioItem(bool radio);
    int GroupIndex() const { return group_; }
    void SetGroupIndex(int group);
    // A key text such as "Ctrl+O"; shown beside the caption.
    const std::string& ShortCut() const { return shortcut_; }
    void SetShortCut(std::string shortcut);

    std::function<void()> OnClick;

    // Runs OnClick as a click by code does.
    void Click();
    // The user chose the item: OnClick inside the error guard, only when the item is
    // enabled and visible along with its parents.
    void UserClick();

    // The user moved onto the item in an open menu (the frame shows its hint).
    std::function<void()> OnHighlight;
    void UserHighlight();
    // The user pressed the help key (F1) while the item was highlighted in an open menu.
    std::function<void()> OnHelpKey;
    void UserHelpKey();
    // The item's own menu is about to open (its items' states are brought up to date).
    std::function<void()> OnPopup;
    void UserPopup();

  protected:
    void Changed();

  private:
    std::string name_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    std::string shortcut_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    bool radio_ = false;
    int group_ = 0;
};

class TMainMenu : public TMenuItem {
  public:
    explicit TMainMenu(std::string name) : TMenuItem(nullptr, std::move(name)) {}
    ~TMainMenu() override;
    TForm* Form() const { return form_; }

  private:
    friend class TForm;
    friend class TMenuItem;
    TForm* form_ = nullptr;
};

}  // namespace ui
