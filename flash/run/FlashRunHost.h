#pragma once
// What a flashing run needs of the window that started it: the status line and its detail
// line, message boxes, the Flash menu and the expert options that change how it flashes.

#include <string>

namespace flash {

// The expert menu's ticks as they stand when the run asks.
struct ExpertOptions {
    bool skipFileCheck = false;
    bool alwaysSlow = false;
    bool alwaysFast = false;
};

class FlashRunHost {
  public:
    virtual ~FlashRunHost() = default;
    // Shows `status` in the status line and `detail` beside it.
    virtual void ShowStatus(const std::string& status, const std::string& detail) = 0;
    // Shows a message box and returns its result (rt::IDOK, rt::IDYES, rt::IDNO, ...).
    virtual int ShowMessage(const std::string& text, const std::string& caption,
                            unsigned style) = 0;
    // The Flash menu is usable between runs only.
    virtual void EnableFlashMenu(bool enabled) = 0;
    virtual ExpertOptions Options() const = 0;
};

}  // namespace flash
