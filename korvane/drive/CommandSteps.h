#pragma once
// Steps that the command-file run and the command-buffer load share, and how their failures
// travel: a step throws a StepFailure that names the message and the drive's status code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/CommandFileParts.h"

namespace korvane {

class TArrayString;
class TXResId;
class TQLT;
class TSprache;
class CoreHost;
class ProgressSink;

struct StepFailure {
    int message = 0;
    int code = 0;
    // A language text shown instead of the status text (0: the status text of `code`).
    int textId = 0;
    // A text shown unchanged in a box with an empty caption (a refused load).
    std::string text;
    // Shown under the message's text: what the failure stopped at.
    std::string detail;
};

// Shows `failure` through `host`.
void ReportStepFailure(CoreHost* host, const StepFailure& failure);

// Shows `text` as the newest line of `progress` (null: nothing is shown).
void ShowProgress(ProgressSink* progress, const TXResId& text);

// The lines of `lines` in order.
std::vector<std::string> LinesOf(TArrayString& lines);
// The block number of a block text as read from a command file.
int BlockOf(const std::string& blockText);

// What a run or a load has had the drive store in its EEPROM: the last variable line that
// stored its variables ("U1"), its command buffer ("U4") or its parameters (BEL), as the drive
// took it, and the stores after the lines and the blocks. A failure after the first change of
// the drive names every store they made.
class EepromStores {
  public:
    // A variable line the drive took; `source` says where it stands.
    void LineTaken(const std::string& line, const SourceLine& source);
    void VariablesStored() { variables_ = true; }
    void ParametersStored() { parameters_ = true; }
    void CommandBufferStored() { buffer_ = true; }
    // The detail of `failure` with what was stored in the EEPROM, or that nothing was, behind
    // it (nothing without a language).
    void Tell(TSprache* language, StepFailure& failure) const;

  private:
    std::optional<SourceLine> variablesLine_;
    std::optional<SourceLine> parametersLine_;
    std::optional<SourceLine> bufferLine_;
    bool variables_ = false;
    bool parameters_ = false;
    bool buffer_ = false;
};

// Runs `steps`, which change the drive; a StepFailure they throw goes on with what `stores` holds
// by then told in its detail.
void TellingTheStores(TSprache* language, const EepromStores& stores,
                      const std::function<void()>& steps);

// Sends the variable lines in two passes between the guard writes at 0x008E (255 before, only
// with `setGuard`; 0 after), then stores them ("U1", BEL), noting in `stores` what was stored.
// Each line must come back as its echo and be taken by the drive: an answer that it cannot
// interpret the line (">Syntax ?"), or a value it confirms after '=' other than the value sent,
// is a line the drive did not take. A failure after the guard was set resets it to 0 before the
// StepFailure goes on, and the stores after the lines are not made: 946, 947, 948, 949, or -10
// for a line that was not echoed or not taken, named with where `sources` says it stands and the
// drive's answer.
void SendVariableLines(TQLT& drive, const std::vector<std::string>& lines,
                       const std::vector<SourceLine>& sources, bool setGuard,
                       ProgressSink* progress, EepromStores& stores);

// A command file read for a run or a load: its variable lines with where each stands, its block
// texts and the highest block number (-1 without a block).
struct CommandFileContent {
    std::vector<std::string> lines;
    std::vector<SourceLine> sources;
    std::vector<std::string> programs;
    int highest = -1;
};

// Reads the command file `source` (a path, or with `fromText` the file's text) before anything is
// sent, and with `checkLines` its variable lines (CheckVariableLines). A file the reader refuses,
// or a line the drive cannot take as it stands, throws a StepFailure for message 943 with the
// reader's status; the line it names, where it names one, under the status text.
CommandFileContent ReadForSending(TSprache* language, const std::string& source, bool fromText,
                                  bool checkLines);

}  // namespace korvane
