#pragma once
// What the recorder's commands reach beyond the shared host: the oscilloscope window's state
// (recording running, "Start" usable, "PEBB view"), the record tables, the working file, the
// live plot and the window's "Stop".

#include <string>

#include "pultrix/description/RecordTables.h"

namespace comm {

class RecorderHost {
  public:
    virtual ~RecorderHost() = default;

    // True from "Start" to "Stop".
    virtual bool RecordingRunning() const = 0;
    // True while "Start" can be used: a channel is active and no recording runs.
    virtual bool StartAvailable() const = 0;
    // The oscilloscope window's "PEBB view": power modules are read and written.
    virtual bool PebbView() const = 0;
    virtual pultrix::RecordTables& RecordTables() = 0;
    // Full path of the working recording file.
    virtual std::string WorkingFilePath() const = 0;
    // The long time format (strftime) of the sample time stamps.
    virtual std::string LongTimeFormat() const = 0;
    // Draws every drawn channel's newest segment after a complete sample.
    virtual void PlotLiveTraces() {}
    // The oscilloscope window's "Stop" (which toggles its file panel).
    virtual void StopRecording() = 0;
    // The file-panel toggle alone.
    virtual void ToggleFilePanel() {}
};

}  // namespace comm
