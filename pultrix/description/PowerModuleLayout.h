#pragma once
// How the windows present the power modules once the connected unit has told how many it has:
// the PEBB viewer's height and shown groups, the recorder's "PEBB view" box and the module blocks
// the recorder keeps in its read plan.

#include <array>
#include <cstdint>

namespace pultrix {

constexpr int kPowerModuleSlots = 15;
constexpr int kPebbViewerHeightFew = 470;     // up to 8 modules: one row of groups
constexpr int kPebbViewerHeightMany = 902;    // 9 modules and more: two rows
constexpr int kStartStopHeightWithPebb = 17;  // "Start" and "Stop" make room for "PEBB view"

struct PowerModuleLayout {
    std::int32_t moduleCount = 0;
    // The oscilloscope window shows its "PEBB view" box and gives "Start" and "Stop" the height
    // kStartStopHeightWithPebb; when false those controls stay as they are.
    bool showPebbViewBox = false;
    int viewerHeight = kPebbViewerHeightFew;
    // The viewer's groups " PEBB 1 " to " PEBB 15 "; module 1 and the first caption column are
    // always shown.
    std::array<bool, kPowerModuleSlots> moduleShown{};
    bool secondCaptionColumnShown = false;
    // Block rows from this one to 15 lose their module address and length, so the recorder reads
    // only the present modules; 16 clears none.
    int firstClearedBlockRow = kPowerModuleSlots + 1;
};

// The presentation for `count` modules (a register value, 0 and up) when the main window offers
// the "PEBB viewer" menu item (`viewerOffered`) or not.
PowerModuleLayout LayoutPowerModules(std::int32_t count, bool viewerOffered);

}  // namespace pultrix
