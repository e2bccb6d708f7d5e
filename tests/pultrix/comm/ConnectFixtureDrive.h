#pragma once
// The register map of the drive that the connect fixtures describe (device code 17, QTRV4.10.csv),
// or with `folder` "modules" the same drive with power modules.

#include <stdexcept>
#include <string>

#include "tools/drivesim/DescribedDrive.h"
#include "tools/drivesim/RegisterMap.h"

namespace commtest {

inline drivesim::RegisterMap ConnectFixtureDriveMap(const std::string& folder = "connect") {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;
    const std::string fixtures = SUITE_FIXTURES "/";
    const std::string error = drivesim::DescribeDrive(
        fixtures + "connect/general.csv", fixtures + folder + "/QTRV4.10.csv", identity, map);
    if (!error.empty())
        throw std::runtime_error(error);
    return map;
}

}  // namespace commtest
