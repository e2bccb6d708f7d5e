/*
 * Decides what follows a failed recorder block read; the cursor is not moved, so every re-armed
 * tick reads the same block again.
 */
#include "pultrix/comm/RecorderFailure.h"

#include "pultrix/comm/Sequencer.h"

namespace comm {

void RecorderFailure::Fail() {
    SequencerHost& shared = s_.Host();
    s_.MarkSkip();
    if (shared.Options().ContinueDespiteFault) {
        s_.LogFailure(shared.MessageText(kMsgErrorReadOscilloscope) +
                      s_.State().CurrentRequest.menu + CommLog::kGap +
                      shared.MessageText(kMsgNumberOfRegisters) +
                      s_.State().CurrentRequest.registers);
        if (host_.RecordingRunning())
            s_.Rearm();
        return;
    }
    // Counted retries: with three retries allowed, the fourth failure in a row stops the recording
    // and gives up.
    if (s_.CountAttempt())
        return s_.Rearm();
    host_.StopRecording();
    s_.Loop().ProcessMessages();
    host_.ToggleFilePanel();
    s_.GiveUp(kRecord);
}

}  // namespace comm
