#pragma once
// What the oscilloscope window reaches outside itself: the program directory, the identity of
// each unit for the recording's header, the windows a recording locks, the date and time formats
// of the recording, and what loading a recording does to the channels and the power modules.

#include <string>

#include "platform/runtime/LocalTime.h"
#include "pultrix/recorder/PowerModuleSource.h"
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

class RecorderWindowHost {
  public:
    virtual ~RecorderWindowHost() = default;

    virtual std::string ProgramDirectory() const = 0;
    // Unit 1 to 4 as the header names it; the device file is the channel's automatic or first
    // manual file, as its choice says.
    virtual RecordingUnit HeaderUnit(int unit) const = 0;
    // The setup and parameter windows are locked while a recording runs.
    virtual void SetRecordingLocks(bool locked) = 0;
    virtual rt::DateTimeFormat DateTimeFormat() const { return rt::UserDateTimeFormat(); }

    // The brand key of the company data ("ZEMA" shows a loaded unit's type alone).
    virtual std::string BrandKey() const = 0;
    // Forgets the unit on channel '1' to '4' (its tables, blocks and power modules) before a
    // loaded recording's unit takes its place.
    virtual void ResetChannelForRecording(char channel) = 0;
    // Loads the channel rows of unit 1 to 4 of the shown recording from the device file it
    // names; false when that file could not be read (the loader reported it).
    virtual bool LoadRecordedUnitDefinitions(int unit) = 0;
    // Shows the power modules of the record tables in the PEBB viewer, which `source` filled.
    virtual void ShowPowerModules(PowerModuleSource /*source*/) {}
};

}  // namespace pultrix
