#pragma once
// The recorder cycle, command 6 of the sequencer: every tick of the send timer reads one
// register block of the read plan from one unit or one power module; the reply is decoded into
// the unit's channel rows or the module's register rows, the cursor moves on, and when every
// block has been read once the sample's data lines are appended to the working recording file.
// A failed block is handled by the recorder's failure block and read again.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/RecorderFailure.h"
#include "pultrix/comm/RecorderHost.h"

namespace comm {

class Sequencer;

// The time stamp of a sample completed at `wallMs` (ms since the epoch): the local time of day
// in `longTimeFormat`, ',' and the milliseconds without leading zeros ("12:00:05,5").
std::string SampleTimeStamp(std::int64_t wallMs, const std::string& longTimeFormat);

// Where the cyclic read is in the read plan: block row 1 to 15 (or more for units), and the
// address column 1, 3, 5, 7 of unit 1 to 4, 9 of the power modules, 11 past the last column
// (the sample is complete) or 0 when no unit was identified.
struct RecorderCursor {
    int row = 1;
    int column = 1;
};

class RecorderCycle : public CommandFamily {
  public:
    static constexpr int kModuleColumn = 9;
    static constexpr int kPastLastColumn = 11;

    RecorderCycle(Sequencer& sequencer, RecorderHost& host);

    bool Handles(int code) const override;
    // ReadRecorderBlock.
    bool SendRequest(int code) override;
    void HandleReply(int code, const ResultValues& values) override;
    // RecorderBlockFailed.
    void HandleFailure(int code) override;

    // What "Start" sets: the cursor on row 1 of the first identified unit's column (0 when no
    // unit is identified), the late-answer mark cleared and the warnings of the last recording
    // forgotten.
    void PrepareStart();
    // The column of the first unit 1 to 4 with a type text; `none` when no unit has one.
    int FirstUnitColumn(int none) const;

    // Decodes the `received` values of a block at register reference `address` into unit 1 to
    // 4's channel rows (DecodeUnitBlock) or module 1 to 15's register rows (DecodeModuleBlock).
    void DecodeUnitBlock(int unit, int address, int received, const ResultValues& values);
    void DecodeModuleBlock(int module, int address, int received, const ResultValues& values);
    // Moves the cursor to the next block; true when the sample is complete.
    bool AdvanceRecorderCursor();
    // The data lines of the sample just completed, all with `timeStamp`.
    std::vector<std::string> SampleLines(const std::string& timeStamp) const;
    // Appends the sample's data lines to the working file; false (with the recording stopped, a
    // log line and a message) when they could not be written.
    bool AppendSampleLines();

    RecorderCursor Cursor;

  private:
    // The block the last request read: reference and length.
    struct Block {
        int address = 0;
        int length = 0;
    };
    // Reads the block at the cursor; false, with a log line, when its cells hold no block that
    // can be read.
    bool BlockAtCursor(Block& block);
    // Skips a block that sends nothing: the cursor moves on as after a decoded block.
    bool SkipBlock(const std::string& why);
    // The cursor moved on: a complete sample is appended and plotted and the next one begins;
    // the timer is re-armed while the recording goes on.
    void Continue();
    // Ends a recording that cannot go on.
    void EndRecording(const std::string& why);
    // Logs `what` once per recording for the row `key`.
    void WarnOnce(const std::string& key, const std::string& what);

    Sequencer& s_;
    RecorderHost& host_;
    RecorderFailure failure_;
    Block sent_;
    std::set<std::string> warned_;
};

}  // namespace comm
