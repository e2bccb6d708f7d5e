/*
 * Derives the whole power-module presentation from a single count, with no state kept between
 * calls.
 */
#include "pultrix/description/PowerModuleLayout.h"

#include <algorithm>

namespace pultrix {

PowerModuleLayout LayoutPowerModules(std::int32_t count, bool viewerOffered) {
    PowerModuleLayout layout;
    layout.moduleCount = count;
    layout.showPebbViewBox = count > 0 && viewerOffered;
    layout.viewerHeight = count < 9 ? kPebbViewerHeightFew : kPebbViewerHeightMany;
    for (int module = 1; module <= kPowerModuleSlots; ++module) {
        // Module 1 stays shown even at a count of 0.
        layout.moduleShown[module - 1] = module == 1 || count >= module;
    }
    layout.secondCaptionColumnShown = count >= 10;
    // Clamping keeps the row within 1 to 16: a count of 20 gives 16, which clears none, and -2
    // gives 1.
    layout.firstClearedBlockRow = std::clamp(count, 0, kPowerModuleSlots) + 1;
    return layout;
}

}  // namespace pultrix
