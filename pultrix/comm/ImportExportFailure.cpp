#include "pultrix/comm/ImportExportFailure.h"

#include "pultrix/comm/ImportExport.h"
#include "pultrix/comm/Sequencer.h"

namespace comm {

void ImportExportFailure::Fail(int code) {
    if (code == kExportSingle)
        return FailSingle();
    FailBlock(code);
    // The switch to single registers runs that block's failure step in the same call.
    if (s_.State().PendingCommand == kExportSingle)
        FailSingle();
}

void ImportExportFailure::FailBlock(int code) {
    SequencerState& state = s_.Steering(StateKey{});
    if (s_.CountAttempt()) {
        s_.SlowDown();
        if (code == kExport && state.RetryCount >= 5) {
            family_.Single.index = 0;
            state.PendingCommand = kExportSingle;
        }
        s_.MarkSkip();
        s_.Rearm();
        return;
    }
    if (!s_.Host().Options().ContinueDespiteFault)
        return s_.GiveUp(code);
    const bool counted = code == kImport || state.ExportPass == 1;
    if (counted)
        ++state.SkippedCount;
    s_.ResetAttempts();
    // The reply side moves on (nothing is stored) and re-arms the timer while the job goes on.
    // The log line names the request that failed, so it is composed first.
    const std::string line =
        family_.FailureLine(code, state.CurrentRequest, state.ParameterSetLetter);
    family_.Advance(code);
    if (counted)
        s_.LogFailure(line);
}

void ImportExportFailure::FailSingle() {
    SequencerState& state = s_.Steering(StateKey{});
    if (s_.CountAttempt()) {
        s_.SlowDown();
        s_.Rearm();
        return;
    }
    const bool counted = state.ExportPass == 1;
    if (counted)
        ++state.SkippedCount;
    const SingleSendState& single = family_.Single;
    const std::int32_t registerNumber =
        single.reference + single.index - family_.CurrentSetOffset();
    std::string menu;
    std::string value;
    std::string unit;
    family_.Host().SingleWriteFailureTexts(registerNumber, state.ParameterSetLetter,
                                           single.sentValue, menu, value, unit);
    const char letter = state.ParameterSetLetter ? state.ParameterSetLetter : 'A';
    // This register is given up; the request's other registers are still written.
    s_.ResetAttempts();
    family_.NextSingleRegister();
    if (counted) {
        SequencerHost& host = s_.Host();
        const std::string gap = CommLog::kGap;
        s_.AddLogLine(host.MessageText(kMsgErrorWriteMenu) + menu + gap +
                      host.MessageText(kMsgData) + value + " " + unit + gap +
                      host.MessageText(kMsgParameterSet) + letter);
    }
}

}  // namespace comm
