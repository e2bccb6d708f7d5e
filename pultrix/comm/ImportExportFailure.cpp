#include "pultrix/comm/ImportExportFailure.h"

#include "pultrix/comm/Sequencer.h"

namespace comm {

bool ImportExportFailure::Handles(int code) const {
    return code == kImport || code == kExport || code == kExportSingle;
}

void ImportExportFailure::Fail(int code) {
    if (code == kExportSingle)
        return FailSingle();
    FailBlock(code);
    // The switch to single registers runs that block's failure step in the same call.
    if (s_.State.PendingCommand == kExportSingle)
        FailSingle();
}

void ImportExportFailure::FailBlock(int code) {
    SequencerState& state = s_.State;
    SequencerHost& host = s_.Host();
    if (s_.CountAttempt()) {
        s_.SlowDown();
        if (code == kExport && state.RetryCount >= 5)
            state.PendingCommand = kExportSingle;
        s_.MarkSkip();
        s_.Rearm();
        return;
    }
    if (!host.Options().ContinueDespiteFault)
        return s_.GiveUp(code);
    if (code == kImport || state.ExportPass == 1)
        ++state.SkippedCount;
    s_.ResetAttempts();
    // The reply side moves on as after a reply; it re-arms the timer while the job goes on. The
    // log line names the request that failed, so it is composed first.
    const CurrentRequestTexts failed = state.CurrentRequest;
    const char letter = state.ParameterSetLetter ? state.ParameterSetLetter : 'A';
    s_.HandleReply(s_.Master().ResultValues);
    const std::string gap = CommLog::kGap;
    if (code == kImport) {
        s_.LogFailure(host.MessageText(kMsgErrorReadMenu) + failed.menu + gap +
                      host.MessageText(kMsgNumberOfRegisters) + failed.registers + gap +
                      host.MessageText(kMsgParameterSet) + letter);
    } else if (state.ExportPass == 1) {
        s_.LogFailure(host.MessageText(kMsgErrorWriteMenu) + failed.menu + gap +
                      host.MessageText(kMsgData) + failed.data + gap +
                      host.MessageText(kMsgParameterSet) + letter);
    }
}

void ImportExportFailure::FailSingle() {
    SequencerState& state = s_.State;
    SequencerHost& host = s_.Host();
    if (s_.CountAttempt()) {
        s_.SlowDown();
    } else {
        if (state.ExportPass == 1)
            ++state.SkippedCount;
        const CurrentRequestTexts failed = state.CurrentRequest;
        const char letter = state.ParameterSetLetter ? state.ParameterSetLetter : 'A';
        state.PendingCommand = kExport;
        s_.HandleReply(s_.Master().ResultValues);
        if (state.ExportPass == 1) {
            const std::string gap = CommLog::kGap;
            s_.Log.Add(host.MessageText(kMsgErrorWriteMenu) + failed.menu + gap +
                       host.MessageText(kMsgData) + failed.data + gap +
                       host.MessageText(kMsgParameterSet) + letter);
        }
        s_.ResetAttempts();
    }
    s_.Rearm();
}

}  // namespace comm
