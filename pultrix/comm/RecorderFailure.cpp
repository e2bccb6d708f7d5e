#include "pultrix/comm/RecorderFailure.h"

#include "pultrix/comm/Sequencer.h"

namespace comm {

bool RecorderFailure::Handles(int code) const {
    return code == kRecord;
}

void RecorderFailure::Fail(int /*code*/) {
    SequencerHost& shared = s_.Host();
    s_.MarkSkip();
    if (shared.Options().ContinueDespiteFault) {
        if (!host_.RecordingRunning())
            return;
        s_.LogFailure(shared.MessageText(kMsgErrorReadOscilloscope) + s_.State.CurrentRequest.menu +
                      CommLog::kGap + shared.MessageText(kMsgNumberOfRegisters) +
                      s_.State.CurrentRequest.registers);
        s_.Rearm();
        return;
    }
    if (s_.CountAttempt())
        return s_.Rearm();
    host_.StopRecording();
    s_.Loop().ProcessMessages();
    s_.GiveUp(kRecord);
}

}  // namespace comm
