#pragma once
// The frame shared by the general description file "general.csv" and the device description
// files: ';'-separated lines, sections that begin at a line whose field 1 is the bracketed
// section name, line limits of the readers, and the row search of the lookups.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TextFile.h"

namespace pultrix {

inline constexpr const char* kGeneralFileName = "general.csv";

// The readers' line limits. A longer line is cut to the limit; the lines after it are read as
// usual (see txt::TextFileReader).
inline constexpr std::size_t kGeneralLineLimit = 1999;
inline constexpr std::size_t kDeviceLineLimit = 999;

// The largest description file read (general.csv, a device file): they hold kilobytes, the
// largest a few megabytes.
inline constexpr std::uintmax_t kLargestDescriptionFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kDescriptionFiles{"description file", kLargestDescriptionFile};

// Where a device file named in a description, a parameter file or a setting is opened: a name
// without a folder lies in the program directory, a name with one is taken as it stands.
std::string DeviceFilePath(const std::string& name, const std::string& programDirectory);

// Section names of general.csv by the digit '1' to '5' of GeneralLookup; "" for another digit.
std::string_view GeneralSectionName(char digit);

// Section names of a device file by the digit '1' to '9' of DeviceLookup; "" for another digit.
std::string_view DeviceSectionName(char digit);

// Reads on from the current position to the line whose field 1 is `section`, then on to the
// first following line whose field `keyField` is `key`. The search does not stop at the end of
// the section, so a key that the section lacks matches a row of a later section. Nothing when
// the end of the file comes first.
std::optional<std::string> FindRowAfterSection(txt::TextFileReader& reader,
                                               std::string_view section, std::string_view key,
                                               int keyField = 1);

}  // namespace pultrix
