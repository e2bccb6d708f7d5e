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
    // The value of every parameter and recorder register. Without it the recorder registers
    // hold 0 and each parameter register a value of its own (see ParameterRegisterValue).
    std::optional<std::uint16_t> fillValue;
};

// The version words of a version text: "V4.10" or "V4.10-01.02" (release letter V, P, B or A).
std::optional<std::pair<std::uint16_t, std::uint16_t>> VersionWords(const std::string& text);

// The value a parameter register holds without a fill value, distinct from register to register
// and from set to set and never 0: for a time of three registers (field 20 "T", field 25 3) the
// hours, minutes and seconds of a valid time; for a number (field 4 "0") its default (fields 9 to
// 12 for sets A to D, or set A's) times its gain (field 13) when that is a whole number from 1 to
// 60000, plus the set and register index; for a list (field 4 its size) an entry of the list from
// its minimum (field 7) but not 0, another in each set where the list allows; otherwise a value
// made of the reference.
std::uint16_t ParameterRegisterValue(const std::string& line, std::int32_t reference, int set,
                                     int index);

// The controller build text of every present power module of a described drive.
inline constexpr const char* kModuleBuildText = "V1.07";

// Adds the drive's registers to `map`. Without a fill value the power modules answer as a drive
// with the number of modules its "PEBB_Nr" parameter holds: the "Build_Info" parameter of a module
// "P<k>D" holds kModuleBuildText (two characters to a register, the first in the low byte, blanks
// after), and the "Build_Info" and "S" (size code) parameters of a module beyond that number are 0.
// Returns "" on success, otherwise what is wrong.
std::string DescribeDrive(const std::string& generalPath, const std::string& devicePath,
                          const DriveIdentity& identity, RegisterMap& map);

}  // namespace drivesim
