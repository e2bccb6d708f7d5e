#pragma once
// What the recorder's commands reach beyond the shared host: whether a recording runs, and the
// recorder's "Stop" when a recording gives up.

namespace comm {

class RecorderHost {
  public:
    virtual ~RecorderHost() = default;

    virtual bool RecordingRunning() const { return false; }
    // The recorder's "Stop" and file-panel toggle, run when a recording gives up.
    virtual void StopRecording() {}
};

}  // namespace comm
