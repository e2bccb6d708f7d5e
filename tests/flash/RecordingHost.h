#pragma once
// The host of a flashing run in tests, in place of the window: it keeps the status line and its
// detail line as the window's labels would, every status shown and the Flash menu's state, shows
// message boxes on scripted dialogs and gives the expert options the test sets.

#include <string>
#include <vector>

#include "ShownBoxes.h"
#include "flash/run/FlashRunHost.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace flashtest {

class RecordingHost : public flash::FlashRunHost {
  public:
    void ShowStatus(const std::string& shownStatus, const std::string& shownDetail) override {
        status = shownStatus;
        detail = shownDetail;
        statuses.push_back(status + "|" + detail);
    }
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
        return dialogs.MessageBox(text, caption, style);
    }
    void EnableFlashMenu(bool enabled) override { menuEnabled.push_back(enabled); }
    flash::ExpertOptions Options() const override { return options; }

    // The message boxes shown so far, as "caption: text".
    std::vector<std::string> Boxes() const { return ShownBoxes(dialogs); }
    // The Flash menu is usable: the run never disabled it, or handed it back.
    bool MenuEnabled() const { return menuEnabled.empty() || menuEnabled.back(); }

    // The status line and its detail line as they stand.
    std::string status;
    std::string detail;
    // Every status shown, as "status|detail".
    std::vector<std::string> statuses;
    std::vector<bool> menuEnabled;
    flash::ExpertOptions options;
    rt::ScriptedInteraction dialogs;
};

}  // namespace flashtest
