#pragma once
// A simulated drive described by the program's own files: general.csv gives the device-code,
// version and parameter-set registers, the device description file the size and current
// registers, the parameters and the recorder blocks. The drive answers the connect of the
// service program as a real one of that device and version would.

#include <cstdint>
#include <optional>
#include <string>

#include "RegisterMap.h"

namespace drivesim {

struct DriveIdentity {
    // The device code; by default the [DEVICE CODE] row whose name begins the file's name.
    std::optional<int> deviceCode;
    // The version words; by default read from the file's name ("QTRV4.10-01.02.csv").
    std::optional<std::uint16_t> version1;
    std::optional<std::uint16_t> version2;
    std::uint16_t sizeCode = 1;
    std::uint16_t ratedCurrentTenths = 455;
    // The value of every parameter and recorder register.
    std::uint16_t fillValue = 0;
};

// The version words of a version text: "V4.10" or "V4.10-01.02" (release letter V, P, B or A).
std::optional<std::pair<std::uint16_t, std::uint16_t>> VersionWords(const std::string& text);

// Adds the drive's registers to `map`. Returns "" on success, otherwise what is wrong.
std::string DescribeDrive(const std::string& generalPath, const std::string& devicePath,
                          const DriveIdentity& identity, RegisterMap& map);

}  // namespace drivesim
