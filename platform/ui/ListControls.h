#pragma once
// Controls that offer a list of texts: combo box, list box and radio group.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StdControls.h"

namespace ui {

using TStrings = std::vector<std::string>;

// Shared list handling: the entries and the selected index (-1 for none).
class TListControl : public TControl {
  public:
    using TControl::TControl;
    const TStrings& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    void SetItems(TStrings items);
    void AddItem(std::string item);
    void SetItem(int index, std::string item);
    // Index of the first entry equal to `text`, or -1.
    int IndexOf(const std::string& text) const;
    // Empties the list; the selection goes with it.
    virtual void Clear();
    int ItemIndex() const { return itemIndex_; }

  protected:
    // Sets the index without events; out of range means none. Returns whether it changed.
    bool StoreIndex(int index);
    virtual void ItemsChanged() {}

  private:
    TStrings items_;
    int itemIndex_ = -1;
};

enum class TComboStyle { DropDown, DropDownList };

class TComboBox : public TListControl {
  public:
    TComboBox(TControl* parent, std::string name, TComboStyle style = TComboStyle::DropDown);

    TComboStyle Style() const { return style_; }
    void SetStyle(TComboStyle style);

    // The shown text: the selected entry, or in the DropDown style free text.
    const std::string& Text() const { return text_; }
    // By code: no OnChange. In the DropDownList style only an entry's text can be shown;
    // another text selects nothing and shows nothing.
    void SetText(std::string text);
    // By code: the text follows the entry; no OnChange.
    void SetItemIndex(int index);
    // Emptying the list also empties the shown text.
    void Clear() override;

    // Runs only on the user's changes.
    std::function<void()> OnChange;
    // The list is about to open; the handler may rebuild the entries.
    std::function<void()> OnDropDown;

    // How keys act on the closed list: the arrows, and the text typed into a DropDown list. By
    // default they choose, as a click on an entry does (OnChange runs). Without (`false`) they
    // only move the choice shown and OnChange waits: a typed text moves it to the entry it
    // names, or to none; a click on an entry then chooses it even when the keys had moved the
    // choice to it, and Enter is left to the window (OnKeyDown), which takes the choice or not.
    bool KeysChoose() const { return keysChoose_; }
    void SetKeysChoose(bool choose) { keysChoose_ = choose; }

    // The user chose entry `index` from the list.
    void UserSelect(int index);
    // The user moved the choice to entry `index` with the arrow keys in the closed list.
    void UserStep(int index);
    // The user typed `text` (DropDown style).
    void UserSetText(std::string text);
    // The user opened the list.
    void UserDropDown();

  protected:
    void ItemsChanged() override;

  private:
    TComboStyle style_;
    std::string text_;
    bool keysChoose_ = true;
    // The keys moved the choice shown and nothing has taken it yet.
    bool stepped_ = false;
};

class TListBox : public TListControl {
  public:
    TListBox(TControl* parent, std::string name);
    void SetItemIndex(int index);
    // The first entry shown at the top.
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);

    // Columns for entries that hold TAB characters: the text after a TAB starts at the first stop
    // right of the text before it. The stops are in dialog units of the list's font (four to an
    // average character width), counted from the left edge of the entry's text. A TAB past the
    // last stop, or in a list without stops, advances by the toolkit's own tab width.
    const std::vector<int>& TabStops() const { return tabStops_; }
    void SetTabStops(std::vector<int> dialogUnits);
    // The stops in pixels of the list's font, converted as dialog templates are.
    std::vector<int> TabStopPixels() const;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // The user clicked entry `index`.
    void UserSelect(int index);
    // The second press of a double click runs OnDblClick after OnMouseDown.
    void UserDblClick(TMouseButton button, int x, int y) override;

  private:
    int topIndex_ = 0;
    std::vector<int> tabStops_;
};

// A group of radio choices. OnClick runs only when an item becomes checked, by the user or by
// code (unless code-change events are off); clearing the choice runs nothing.
class TRadioGroup : public TListControl {
  public:
    TRadioGroup(TControl* parent, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    std::string AccessibleText() const override { return caption_; }
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    void SetItemIndex(int index);

    std::function<void()> OnClick;
    void UserSelect(int index);

  private:
    std::string caption_;
    int columns_ = 1;
};

}  // namespace ui
