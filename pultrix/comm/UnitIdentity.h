#pragma once
// What the connect handshake learned about the unit on one channel. Every field is a text, as
// the windows show it.

#include <string>

namespace comm {

struct UnitIdentity {
    // The device-code register as decimal text: the key of the device's rows in general.csv.
    std::string DeviceCode = "1";
    std::string DeviceName;
    // Channel 1 only: the register distance between consecutive parameter sets.
    std::string SetIncrement = "0";
    std::string VersionText;
    // Full path of the unit's device description file.
    std::string DeviceFile;
    // "0" not yet read; "-" the device file names no current register; else the rated current.
    std::string RatedCurrent = "0";
    // Channel 1 only.
    std::string RatedPower = "0";
    // The unit's size and type designation.
    std::string TypeText;
    // Channel 1 only: the number of parameter sets the printout offers.
    std::string PrintSets = "4";
};

}  // namespace comm
