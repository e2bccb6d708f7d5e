/*
 * Builds the caption a loaded unit shows from its type and device name.
 */
#include "pultrix/recorder/RecordingLoad.h"

namespace pultrix {

std::string LoadedUnitCaption(const RecordingUnit& unit, const std::string& brandKey) {
    if (IsBlankField(unit.typeText))
        return {};
    // Compares the type's first three characters with the whole device name, so it matches only a
    // three-character device name.
    if (brandKey == "ZEMA" ||
        (unit.typeText.size() >= 3 && unit.typeText.compare(0, 3, unit.deviceName) == 0))
        return unit.typeText;
    return unit.deviceName + unit.typeText;
}

}  // namespace pultrix
