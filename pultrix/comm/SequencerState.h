#pragma once
// The data that steers the command sequencer: the command of the next request and its companions.
// The windows that start a job (setup, parameter, oscilloscope and control panel windows) set them
// through Sequencer::StartJob; the sequencer's request and reply sides read and advance them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pultrix/comm/CommandCodes.h"

namespace comm {

// The request of an import or export in progress, for the log lines.
struct CurrentRequestTexts {
    std::string menu;
    std::string registers;
    std::string data;
};

// What becomes of the next valid reply after a failed import, export or recorder request.
enum class LateAnswerMark {
    None,      // taken as usual
    Expected,  // the failed request's answer may still come: the next valid reply is dropped
    Dropped,   // such a reply was dropped; the next failure clears the mark
};

struct SequencerState {
    // The code of the next request. Kept when a job ends; never cleared.
    CommandCode PendingCommand = 0;
    // Row (from 1) of the request list or block-write list an import or export is at.
    std::int16_t RequestRow = 0;
    // Parameters skipped after exhausted retries in the running import or export.
    std::int16_t SkippedCount = 0;
    // 'A' to 'D', or 0 for none (treated as A).
    char ParameterSetLetter = 0;
    // 0 in an export's first pass, 1 in its second.
    std::int16_t ExportPass = 0;
    // The register values of a control-panel write request.
    std::array<std::uint16_t, 32> WriteValues{};
    // The attempt counter of the request in progress; 0 is the first attempt.
    int RetryCount = 0;
    LateAnswerMark SkipMark = LateAnswerMark::None;
    CurrentRequestTexts CurrentRequest;
};

// How a job starts: its first command and the companions it starts from, in the order they are
// set. A companion left empty keeps the value it has.
struct JobStart {
    CommandCode command = 0;
    std::optional<std::int16_t> requestRow;
    std::optional<char> parameterSetLetter;
    std::optional<std::int16_t> skippedCount;
    std::optional<std::int16_t> exportPass;
    // False sets the command and companions and leaves the send timer as it is: a control-panel
    // command while no channel is active (nothing is sent until one is) or while a recording
    // ticks (its next tick carries the command out), and a job whose first request the caller
    // sends at once.
    bool armTimer = true;
};

}  // namespace comm
