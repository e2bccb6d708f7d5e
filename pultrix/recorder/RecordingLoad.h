#pragma once
// What a recording says about itself: its date, its units, its power modules, the times of its
// first and last sample and its comment. The recording's reader (RecordingReader) gives it with
// the samples.

#include <array>
#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

struct RecordedModule {
    std::string typeText;
    std::string buildText;
};

struct RecordingIdentity {
    std::string date;
    // Fields 2 to 5 of the unit lines; a field the line lacks is " ". `deviceFile` is the data
    // file's name as the recording holds it.
    std::array<RecordingUnit, kUnitCount> units;
    // Whether the recording holds module lines, and the fields 2 and 3 of each.
    bool modules = false;
    std::array<RecordedModule, kPowerModuleCount> moduleTexts;
    // Field 1 of the first data line taken, and of the last data line taken whose field 1 is
    // not blank; empty without data lines.
    std::string startTime;
    std::string endTime;
    // The lines after "[COMMENT]".
    std::vector<std::string> comment;
};

// The unit type caption a loaded unit shows: the type alone when its first three characters are
// the device name (or under the brand "ZEMA"), else the device name followed by the type; empty
// when the type is blank.
std::string LoadedUnitCaption(const RecordingUnit& unit, const std::string& brandKey);

}  // namespace pultrix
