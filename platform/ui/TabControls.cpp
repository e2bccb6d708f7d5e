/*
 * Keeps a tab strip's captions and selected index, where -1 means none, and a page control's
 * active page, found by its index among the child controls that are tab sheets. Changes made by
 * code only notify; selections made by the user also run OnChange through RunGuarded. A user
 * selection that is refused or repeats the current one still notifies State and runs no OnChange.
 */
#include "platform/ui/TabControls.h"

#include <algorithm>

namespace ui {

void TTabControl::SetTabs(std::vector<std::string> tabs) {
    tabs_ = std::move(tabs);
    // The index survives when still in range; otherwise it becomes 0, or -1 when there are no
    // tabs. Example: index 3 with two new tabs gives 0.
    if (tabIndex_ >= static_cast<int>(tabs_.size()))
        tabIndex_ = tabs_.empty() ? -1 : 0;
    if (tabIndex_ < 0 && !tabs_.empty())
        tabIndex_ = 0;
    Notify(Change::Items);
}

void TTabControl::SetTabPosition(TTabPosition position) {
    if (position == tabPosition_)
        return;
    tabPosition_ = position;
    Notify(Change::Style);
}

void TTabControl::SetTabWidth(int width) {
    width = std::max(width, 0);
    if (width == tabWidth_)
        return;
    tabWidth_ = width;
    Notify(Change::Style);
}

void TTabControl::SetTabIndex(int index) {
    // Any index out of range, below -1 included, means no tab.
    if (index < -1 || index >= static_cast<int>(tabs_.size()))
        index = -1;
    if (index == tabIndex_)
        return;
    tabIndex_ = index;
    Notify(Change::State);
}

void TTabControl::UserSelectTab(int index) {
    if (!Enabled() || index < 0 || index >= static_cast<int>(tabs_.size()) || index == tabIndex_) {
        Notify(Change::State);
        return;
    }
    tabIndex_ = index;
    Notify(Change::State);
    if (OnChange)
        RunGuarded(OnChange);
}

TTabSheet::TTabSheet(TPageControl* pageControl, std::string name, std::string caption)
    : TCaptionControl(pageControl, std::move(name), std::move(caption)) {}

std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    for (TControl* c : Controls())
        if (auto* sheet = dynamic_cast<TTabSheet*>(c))
            pages.push_back(sheet);
    return pages;
}

TTabSheet* TPageControl::ActivePage() const {
    const auto pages = Pages();
    // Pages are gathered again on each call, so the index follows the current order of the child
    // sheets.
    return active_ >= 0 && active_ < static_cast<int>(pages.size()) ? pages[active_] : nullptr;
}

void TPageControl::SetActivePageIndex(int index) {
    // Invalid indexes are ignored; unlike a tab control, a page control cannot be set to none.
    if (index < 0 || index >= static_cast<int>(Pages().size()) || index == active_)
        return;
    active_ = index;
    Notify(Change::State);
}

void TPageControl::UserSelectPage(int index) {
    if (!Enabled() || index < 0 || index >= static_cast<int>(Pages().size()) || index == active_) {
        Notify(Change::State);
        return;
    }
    active_ = index;
    Notify(Change::State);
    if (OnChange)
        RunGuarded(OnChange);
}

}  // namespace ui
