#pragma once
// The parameter import and export as a command family of the sequencer: command 4 reads every
// row of the connected unit's request list, set by set, into its parameter table; command 5
// writes the shown source's table in two passes (only the second counts and logs its failures);
// command 51 writes an export request one register at a time after its block write failed five
// times, or when some of its registers belong to factory parameters the export leaves out. Each
// tick sends one request; the reply side stores or confirms it, moves the progress gauge and
// re-arms the send timer until the job ends with its finished line in the log.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/ImportExportFailure.h"
#include "pultrix/comm/ImportExportHost.h"
#include "pultrix/comm/SequencerState.h"

namespace comm {

class Sequencer;

// The export request being written one register at a time.
struct SingleSendState {
    std::int32_t reference = 0;
    std::int32_t registers = 0;
    std::string data;
    int index = 0;                // the register in progress, from 0
    std::uint16_t sentValue = 0;  // the last value written
    // The registers not to write (factory parameters the export leaves out), by index.
    std::vector<bool> passed;
    bool Passes(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < passed.size() &&
               passed[static_cast<std::size_t>(i)];
    }
};

// The value text of register `index` (from 0) of an export request: the data text's items in
// order, or in reverse order when the data text holds ':' and the request has 6 or 12 registers.
std::string ExportRegisterText(const std::string& data, std::int32_t registers, int index);

class ImportExport : public CommandFamily {
  public:
    ImportExport(Sequencer& sequencer, ImportExportHost& host);

    // The "Import" and "Export" buttons: set the job's counters and send the first request.
    // False, with nothing changed, while a transfer runs; an export with nothing to write is not
    // started either, and its log line says why.
    bool StartImport();
    bool StartExport();
    // True from a job's start until its finished line, its give-up or a reset of channel 1.
    bool Running() const;
    SingleSendState Single;

    bool Handles(int code) const override;
    bool SendRequest(int code) override;
    void HandleReply(int code, const ResultValues& values) override;
    void HandleFailure(int code) override { failure_.Fail(code); }

    // The reply side's move to the next set or row, without storing anything (a skipped row).
    void Advance(int code);
    // One register at a time: on to the next register that is written; after the request's
    // last one the row is done and the export goes on with the next.
    void NextSingleRegister();
    // The log line of a failed row: import or export by `code`, with the request's texts.
    std::string FailureLine(int code, const CurrentRequestTexts& request, char setLetter) const;
    ImportExportHost& Host() { return host_; }
    std::int32_t CurrentSetOffset() const;

  private:
    bool SendImport();
    bool SendExport();
    // The write request of the current export row, set up for the single writes; nothing when
    // the row sends nothing (past the list, passed over, or skipped).
    std::optional<TransferStep> ExportRequest();
    // Marks the registers of the request that are not written: those `text` passes over and
    // those of its refused values, which are named.
    void LeaveOutPassedRegisters(const ExportText& text);
    // Writes the request's `count` holding registers or coils from their values in `data`;
    // false when one is no register value: the row is then skipped.
    bool WriteRegisters(std::int32_t reference, const std::string& data, int count);
    bool WriteCoils(std::int32_t reference, const std::string& data, int count);
    bool SendSingle();
    void ImportReply(const ResultValues& values);
    // Moves the single writes past the registers they pass over; true when one is left.
    bool SkipPassedRegisters();
    void PrepareLink(bool closeFirst);
    // Gives up the current row without a request: counted and logged like exhausted retries
    // (for the export only in its second pass), then the reply side moves on.
    void SkipRow(int code, const std::string& reason);
    void Finish(int messageEntry);
    // Counts and logs a value that holds no register value (the second pass only).
    void NameRefusedValue(const RefusedValue& refused);
    std::optional<std::uint16_t> RegisterValue(const std::string& data, std::int32_t registers,
                                               int index) const;

    Sequencer& s_;
    ImportExportHost& host_;
    ImportExportFailure failure_;
    bool running_ = false;
    std::int32_t registers_ = 0;  // of the import request in flight
};

}  // namespace comm
