#pragma once
// Tabs: the tab control (a row of tabs over one area whose contents the handler switches) and
// the page control (one sheet of controls per tab).

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StdControls.h"

namespace ui {

// The edge of a tab control that its tabs stand on.
enum class TTabPosition { Top, Bottom, Left, Right };

class TTabControl : public TControl {
  public:
    using TControl::TControl;
    const std::vector<std::string>& Tabs() const { return tabs_; }
    void SetTabs(std::vector<std::string> tabs);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition position);
    // The length of every tab along its edge; 0 lets each tab fit its text.
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    int TabIndex() const { return tabIndex_; }
    // By code: no OnChange.
    void SetTabIndex(int index);

    // The user chose another tab.
    std::function<void()> OnChange;
    void UserSelectTab(int index);

  private:
    std::vector<std::string> tabs_;
    int tabIndex_ = -1;
    TTabPosition tabPosition_ = TTabPosition::Top;
    int tabWidth_ = 0;
};

class TPageControl;

// One page: its caption is the tab's text; its controls show while it is the active page.
class TTabSheet : public TCaptionControl {
  public:
    TTabSheet(TPageControl* pageControl, std::string name, std::string caption = {});
};

class TPageControl : public TControl {
  public:
    using TControl::TControl;
    std::vector<TTabSheet*> Pages() const;
    int ActivePageIndex() const { return active_; }
    TTabSheet* ActivePage() const;
    // By code: no OnChange.
    void SetActivePageIndex(int index);

    std::function<void()> OnChange;
    void UserSelectPage(int index);

  private:
    int active_ = 0;
};

}  // namespace ui
