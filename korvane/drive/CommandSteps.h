#pragma once
// Steps that the command-file run and the command-buffer load share, and how their failures
// travel: a step throws a StepFailure that names the message and the drive's status code.
#include <string>
#include <vector>

namespace korvane {

class TArrayString;
class TXResId;
class TQLT;
class CoreHost;
class ProgressSink;

struct StepFailure {
    int message = 0;
    int code = 0;
    // A language text shown instead of the status text (0: the status text of `code`).
    int textId = 0;
    // A text shown unchanged in a box with an empty caption (a refused load).
    std::string text;
};

// Shows `failure` through `host`.
void ReportStepFailure(CoreHost* host, const StepFailure& failure);

// Shows `text` as the newest line of `progress` (null: nothing is shown).
void ShowProgress(ProgressSink* progress, const TXResId& text);

// The lines of `lines` in order.
std::vector<std::string> LinesOf(TArrayString& lines);
// The block number of a block text as read from a command file.
int BlockOf(const std::string& blockText);

// Sends the variable lines, each echoed by the drive, in two passes between the guard writes
// at 0x008E (255 before, only with `setGuard`; 0 after), then stores them ("U1", BEL). A failure
// after the guard was set resets it to 0 before the StepFailure goes on: 946, 947, 948, 949, or
// -10 for a line that was not echoed.
void SendVariableLines(TQLT& drive, const std::vector<std::string>& lines, bool setGuard,
                       ProgressSink* progress);

}  // namespace korvane
