#pragma once
// What the oscilloscope window's recorder controls reach outside the window: the program
// directory, the identity of each unit for the recording's header, the windows a recording
// locks, and the date and time formats of the recording.

#include <string>

#include "platform/runtime/LocalTime.h"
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
};

}  // namespace pultrix
