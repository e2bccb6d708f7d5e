#pragma once
// Loads the record sections of a device description file ("[RECORD VALUES]", "[RECORD PEBB]",
// "[TRIP MESSAGES]", "[HCB MESSAGES]") into the recorder's tables, then puts back the unit's
// saved column choices from the settings file.

#include <string>

#include "pultrix/description/LookupContext.h"
#include "pultrix/description/RecordTables.h"

namespace pultrix {

// What a loaded recording tells of one of its units.
struct RecordedUnitFiles {
    std::string deviceType;
    std::string versionText;
    std::string deviceFileName;  // "" or " " when the recording names none
};

// What the loader reaches of the recorder: the loaded recording, the chosen settings file and the
// oscilloscope window's channel markers.
class RecordDefinitionsHost {
  public:
    virtual ~RecordDefinitionsHost() = default;

    // Unit 1 to 4 of the loaded recording.
    virtual RecordedUnitFiles RecordedUnit(int unit) const = 0;
    // The settings file last chosen with "Open Settings...", "" when none was chosen.
    virtual std::string OpenedSettingsPath() const = 0;
    // Repaints the markers beside the drawn channels of the shown unit.
    virtual void PaintChannelMarkers() = 0;
};

// The device file that `type` names: 1 to 4 the file of channel k (its automatic file, or the
// first file chosen by hand), 11 to 14 the file of unit k - 10 of the loaded recording in the
// program directory. "" for another type.
std::string RecordDefinitionsFile(int type, const LookupState& state,
                                  const RecordDefinitionsHost& host);

// Loads the record definitions of unit k for `type` 1 to 4 (channel k) or 11 to 14 (unit
// k - 10 of the loaded recording). True when the device file was read.
//
// The tables change only when the whole file was read: a file that does not open shows "File not
// found " and its name (types 1 to 4 also reset the channel), a number in it that cannot be read
// shows the conversion error and the file name; both return false. A section the file lacks
// leaves its tables as they were. "[RECORD PEBB]" is read for types 1 and 11 only; unit 1's trip
// texts for type 11 only (the parameter loader fills them for a connected unit 1).
bool LoadRecordDefinitions(int type, LookupContext& context, RecordDefinitionsHost& host,
                           RecordTables& tables);

}  // namespace pultrix
