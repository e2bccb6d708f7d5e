#pragma once
// The register map of the drive that the connect fixtures describe (device code 17, QTRV4.10.csv).

#include <stdexcept>
#include <string>

#include "tools/drivesim/DescribedDrive.h"
#include "tools/drivesim/RegisterMap.h"

namespace commtest {

inline drivesim::RegisterMap ConnectFixtureDriveMap() {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;
    const std::string folder = SUITE_FIXTURES "/connect/";
    const std::string error =
        drivesim::DescribeDrive(folder + "general.csv", folder + "QTRV4.10.csv", identity, map);
    if (!error.empty())
        throw std::runtime_error(error);
    return map;
}

}  // namespace commtest
