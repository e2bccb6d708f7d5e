#pragma once
// A resizable dialog's controls follow the window: the first layout remembers where the template
// put the window and each listed control; later layouts give every control its remembered bounds
// moved or stretched by how much the window has grown since.

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Dialog.h"

namespace korvane {

class GrowingLayout {
  public:
    // The new bounds of control `id` from its remembered bounds and the window's growth.
    using Placer = std::function<gfx::TRect(int id, const gfx::TRect& original, int dW, int dH)>;

    explicit GrowingLayout(std::vector<int> ids);

    // The next Arrange remembers the bounds again (the window was set up anew).
    void Forget() { window_.reset(); }
    // Does nothing while `dialog` is minimised.
    void Arrange(ui::TDialog& dialog, const Placer& place);

  private:
    std::vector<int> ids_;
    std::vector<gfx::TRect> originals_;
    std::optional<gfx::TRect> window_;
};

}  // namespace korvane
