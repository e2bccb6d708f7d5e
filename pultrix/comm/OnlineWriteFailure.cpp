/*
 * Decides what follows an on-line write that got no valid reply, or a read-back that did not
 * confirm it, by the sequencer's attempt counter. Every way of giving up logs the menu and
 * restores the cell through Restore.
 */
#include "pultrix/comm/OnlineWriteFailure.h"

#include "pultrix/comm/OnlineWrite.h"
#include "pultrix/comm/Sequencer.h"

namespace comm {

namespace {

// Columns 5 to 7 give B to D (6 gives 'A' + 2, which is C); column 4 and any other column give A.
char SetLetter(int setColumn) {
    return setColumn >= 5 && setColumn <= 7 ? static_cast<char>('A' + setColumn - 4) : 'A';
}

}  // namespace

void OnlineWriteFailure::Fail(int code) {
    // Pending messages run first, as after any request that found no valid reply.
    s_.Loop().ProcessMessages();
    if (code == kOnlineWrite)
        return family_.WriteDone();
    Mismatch();
}

void OnlineWriteFailure::Mismatch() {
    // While attempts remain, the same read-back goes again on a slower clock; the write itself is
    // not repeated.
    if (s_.CountAttempt()) {
        s_.SlowDown();
        s_.Steering(StateKey{}).PendingCommand = kOnlineReadBack;
        s_.Rearm();
        return;
    }
    s_.ResetAttempts();
    family_.Host().ShowProgress(0);
    const OnlineWriteRequest& request = family_.Current();
    SequencerHost& host = s_.Host();
    const std::string gap = CommLog::kGap;
    s_.LogFailure(host.MessageText(kMsgErrorWriteMenu) + request.menu + gap +
                  host.MessageText(kMsgData) + request.value + gap +
                  host.MessageText(kMsgParameterSet) + SetLetter(request.setColumn));
    Restore();
}

void OnlineWriteFailure::Abandon(const std::string& reason) {
    family_.Host().ShowProgress(0);
    // No read-back will run, so the time editor is released here.
    family_.Host().ReadBackStarted();
    s_.LogFailure(s_.Host().MessageText(kMsgErrorWriteMenu) + family_.Current().menu +
                  CommLog::kGap + reason);
    Restore();
}

void OnlineWriteFailure::Restore() {
    const OnlineWriteRequest& request = family_.Current();
    family_.Host().RestoreCell(request.row, request.setColumn, request.oldText, request.oldValue);
}

}  // namespace comm
