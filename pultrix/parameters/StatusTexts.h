#pragma once
// The short texts that name the sources in a drive status word ("Rem", "Key", "Com", ...), read by
// index 0 to 7. The connected unit starts with the three texts below until a device file brings
// its own; the parameter file's list starts empty.

#include <string>
#include <vector>

namespace pultrix {

struct StatusTexts {
    std::vector<std::string> entries;

    static StatusTexts ConnectedUnitDefault() { return StatusTexts{{"Rem", "Key", "Com"}}; }
};

}  // namespace pultrix
