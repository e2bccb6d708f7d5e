/*
 * Runs the parameter import and export one request per send-timer tick, keeping its progress in
 * the sequencer's shared state (request row, set letter, pending command, skipped count, export
 * pass). The send side (SendImport, SendExport, SendSingle) builds a request from the host's list
 * row and the current set letter. The reply side (ImportReply, Advance, NextSingleRegister) stores
 * or confirms the request, then moves the row and set letter on. A row that cannot be sent is
 * given up through SkipRow, which advances just as a reply would, so the job still moves on. The
 * export walks its list twice and counts failures only while ExportPass is 1.
 */
#include "pultrix/comm/ImportExport.h"

#include <algorithm>
#include <vector>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/TextFields.h"

namespace comm {

namespace {

enum class RegisterKind { Holding, Input, Coil, None };

// The register kind of an import or export reference; None for 30000 and 10000 to 29999, which
// belong to no kind, and for references below 1.
RegisterKind KindOf(std::int32_t reference) {
    // The boundaries work out as follows: 40001 and up is Holding, 30001 to 40000 is Input, and 1
    // to 9999 is Coil.
    if (reference > 40000)
        return RegisterKind::Holding;
    if (reference > 30000)
        return RegisterKind::Input;
    if (reference >= 1 && reference < 10000)
        return RegisterKind::Coil;
    return RegisterKind::None;
}

char LetterOrA(char setLetter) {
    // A set letter of 0, the state before any set letter is taken, is logged as set A.
    return setLetter ? setLetter : 'A';
}

}  // namespace

std::string ExportRegisterText(const std::string& data, std::int32_t registers, int index) {
    return pultrix::DataTextItem(data, registers, index);
}

ImportExport::ImportExport(Sequencer& sequencer, ImportExportHost& host)
    : s_(sequencer), host_(host), failure_(sequencer, *this) {}

bool ImportExport::Handles(int code) const {
    return code == kImport || code == kExport || code == kExportSingle;
}

bool ImportExport::Running() const {
    // All three conditions must hold. Another pending command, or an inactive channel 1, makes
    // this false even while running_ is still set.
    return running_ && Handles(s_.State().PendingCommand) && s_.Host().Channel(1).Active;
}

bool ImportExport::StartImport() {
    if (Running())
        return false;
    // The first request goes out at once; the send timer clocks the rest.
    s_.StartJob({.command = kImport,
                 .requestRow = 1,
                 .parameterSetLetter = 0,
                 .skippedCount = 0,
                 .armTimer = false});
    s_.SendCurrentRequest();
    return true;
}

bool ImportExport::StartExport() {
    if (Running())
        return false;
    // An export with nothing to walk would end as a finished export of 0 errors.
    if (const std::string why = host_.NothingToExport(); !why.empty()) {
        s_.AddAndSelectLogLine("Nothing was exported: " + why);
        return false;
    }
    s_.StartJob({.command = kExport,
                 .requestRow = 1,
                 .parameterSetLetter = 0,
                 .skippedCount = 0,
                 .exportPass = 0,
                 .armTimer = false});
    // This is set before the first send so that the end-of-list Advance in ExportRequest and the
    // Finish call act for this job.
    running_ = true;
    s_.SendCurrentRequest();
    return true;
}

std::int32_t ImportExport::CurrentSetOffset() const {
    const char letter = s_.State().ParameterSetLetter;
    // Letters B to D give 1 to 3 set increments, and 0 or A give none. With an increment of 100,
    // set C adds an offset of 200.
    const int sets = letter >= 'B' && letter <= 'D' ? letter - 'A' : 0;
    return sets == 0 ? 0 : sets * pultrix::NumberFromText(s_.Units()[1].SetIncrement);
}

bool ImportExport::SendRequest(int code) {
    // A conversion error while building any request skips that row instead of leaving the timer
    // tick.
    try {
        if (code == kImport)
            return SendImport();
        if (code == kExport)
            return SendExport();
        return SendSingle();
    } catch (const txt::EConvertError& error) {
        SkipRow(code, error.what());
        return false;
    }
}

void ImportExport::PrepareLink(bool closeFirst) {
    const ChannelLink channel = s_.Host().Channel(1);
    // The port is reopened only for a serial channel 1 with the reopen option set. When closeFirst
    // is true, pending messages are processed between the close and the open.
    if (channel.Link == LinkKind::Serial && s_.Host().Options().ReopenPortAtResendings) {
        if (closeFirst) {
            s_.ClosePort();
            s_.Loop().ProcessMessages();
        }
        s_.OpenChannelPort('1');
    }
    // The slave address is set in every case, even when the port is left as it is.
    s_.Master().SetSlaveAddress(static_cast<std::uint8_t>(channel.UnitAddress));
}

bool ImportExport::SendImport() {
    SequencerState& state = s_.Steering(StateKey{});
    if (state.RequestRow == 1 && state.ParameterSetLetter == 0)
        running_ = true;  // a start by the button or by the connect's hand-over
    if (state.RequestRow == 1)
        PrepareLink(true);
    const std::optional<TransferStep> request =
        host_.NextRequest('R', state.RequestRow, state.ParameterSetLetter,
                          pultrix::NumberFromText(s_.Units()[1].SetIncrement));
    if (!request) {
        // An empty list: nothing to read.
        if (running_)
            Finish(kMsgImportFinished);
        return false;
    }
    // registers_ keeps the requested count so that ImportReply stores exactly that many result
    // words.
    state.CurrentRequest = {request->menu, std::to_string(request->registers), ""};
    registers_ = request->registers;
    // A reference with no register kind, or a count below 1, is counted and logged through SkipRow
    // instead of being read.
    if (KindOf(request->reference) == RegisterKind::None || request->registers < 1) {
        SkipRow(kImport, "no register kind for reference " + std::to_string(request->reference));
        return false;
    }
    s_.ReadByReference(request->reference, request->registers);
    s_.Loop().ProcessMessages();
    return true;
}

void ImportExport::HandleReply(int code, const ResultValues& values) {
    if (code == kImport)
        return ImportReply(values);
    if (code == kExport)
        return Advance(kExport);
    NextSingleRegister();
}

void ImportExport::ImportReply(const ResultValues& values) {
    SequencerState& state = s_.Steering(StateKey{});
    // The count is clamped to the result buffer. A count above kResultCount stores only
    // kResultCount words, and a negative count stores none.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int32_t>(registers_, 0, ModbusMaster::kResultCount));
    std::vector<std::string> refused;
    try {
        refused = host_.StoreImportedBlock(std::span<const std::int32_t>(values.data(), count),
                                           state.RequestRow, state.ParameterSetLetter);
    } catch (const txt::EConvertError& error) {
        return SkipRow(kImport, error.what());
    }
    // A parameter refused alone is an error of the import; the rest of its block is read.
    for (const std::string& reason : refused) {
        ++state.SkippedCount;
        s_.LogFailure(FailureLine(kImport, state.CurrentRequest, state.ParameterSetLetter) +
                      CommLog::kGap + reason);
    }
    Advance(kImport);
}

void ImportExport::Advance(int code) {
    SequencerState& state = s_.Steering(StateKey{});
    // Letters 'A' to 'C' step to the next letter on the same row. A letter of 'D', 0 or any other
    // value resets to 0 and moves to the next row.
    switch (state.ParameterSetLetter) {
        case 'A':
        case 'B':
        case 'C':
            ++state.ParameterSetLetter;
            break;
        default:
            state.ParameterSetLetter = 0;
            ++state.RequestRow;
    }
    if (code == kImport) {
        // The end is at least 1, so an empty list cannot divide by zero. For example, row 3 of 10
        // shows 30%.
        const int end = std::max(1, host_.ImportEndRow());
        host_.ShowProgress(std::min(100, state.RequestRow * 100 / end));
        if (state.RequestRow <= end)
            s_.Rearm();
        else
            Finish(kMsgImportFinished);
        return;
    }
    const int rows = host_.ListRows('W');
    // Each export pass fills half of the gauge. For example, row 5 of 20 in pass 1 shows 5 x 50 /
    // 20 + 50 = 62%.
    const int percent =
        state.RequestRow * 50 / std::max(1, rows) + (state.ExportPass == 1 ? 50 : 0);
    host_.ShowProgress(std::min(100, percent));
    if (state.RequestRow <= rows) {
        s_.Rearm();
    } else if (state.ExportPass == 1) {
        Finish(kMsgExportFinished);
    } else {
        // After pass 0 the list restarts from row 1 as pass 1. Only the end of pass 1 finishes the
        // export.
        state.PendingCommand = kExport;
        state.RequestRow = 1;
        state.ParameterSetLetter = 0;
        state.ExportPass = 1;
        s_.Rearm();
    }
}

void ImportExport::Finish(int messageEntry) {
    SequencerHost& host = s_.Host();
    host_.ShowProgress(0);
    host_.ShowStatusText("");
    // The log line joins the finished text, the skipped count and the errors text. The count
    // covers both skipped rows and refused parameters.
    s_.AddAndSelectLogLine(host.MessageText(messageEntry) +
                           std::to_string(s_.State().SkippedCount) + host.MessageText(kMsgErrors));
    running_ = false;
}

std::optional<std::uint16_t> ImportExport::RegisterValue(const std::string& data,
                                                         std::int32_t registers, int index) const {
    const std::optional<std::int32_t> value =
        txt::TryStrToInt(ExportRegisterText(data, registers, index));
    if (!value)
        return std::nullopt;
    // Values outside 16 bits keep only their low 16 bits, so "-1" is written as 65535.
    return static_cast<std::uint16_t>(*value);
}

std::optional<TransferStep> ImportExport::ExportRequest() {
    SequencerState& state = s_.Steering(StateKey{});
    const int rows = host_.ListRows('W');
    if (state.RequestRow < 1 || state.RequestRow > rows) {
        // Past the list (an empty list, or a stray tick after the job): the pass ends once.
        if (running_)
            Advance(kExport);
        return std::nullopt;
    }
    const std::optional<TransferStep> request =
        host_.NextRequest('W', state.RequestRow, state.ParameterSetLetter,
                          pultrix::NumberFromText(s_.Units()[1].SetIncrement));
    if (!request) {
        Advance(kExport);  // only unwritten rows were left
        return std::nullopt;
    }
    state.CurrentRequest = {request->menu, std::to_string(request->registers), ""};
    // These fields are filled for every request so that single writes can start from the same
    // reference, count and data.
    Single.reference = request->reference;
    Single.registers = request->registers;
    Single.passed.clear();
    const RegisterKind kind = KindOf(request->reference);
    // Rows without a write part and input registers are passed over without a word.
    if (request->reference == 0 || request->registers < 1 || kind == RegisterKind::Input) {
        Advance(kExport);
        return std::nullopt;
    }
    if (kind == RegisterKind::None) {
        SkipRow(kExport, "no register kind for reference " + std::to_string(request->reference));
        return std::nullopt;
    }
    return request;
}

bool ImportExport::SendExport() {
    SequencerState& state = s_.Steering(StateKey{});
    // Unlike the import, the export opens the port on row 1 without closing it first.
    if (state.RequestRow == 1)
        PrepareLink(false);
    const std::optional<TransferStep> request = ExportRequest();
    if (!request)
        return false;
    const ExportText text =
        host_.ExportDataText(*request, state.ParameterSetLetter, CurrentSetOffset());
    if (!text.complete) {
        SkipRow(kExport, "register " + std::to_string(text.missingRegister) +
                             " has no description or table row");
        return false;
    }
    state.CurrentRequest.data = text.data;
    Single.data = text.data;
    // This must run before the counting below, because it marks the refused values' registers as
    // passed as well.
    LeaveOutPassedRegisters(text);
    // Factory parameters (by the setting) are left out register by register: a request of
    // only such registers is passed over without a word; one that mixes them with others is
    // written one register at a time without them, from the next tick on.
    const int count = request->registers;
    const auto passedCount = std::count(Single.passed.begin(), Single.passed.end(), true);
    if (passedCount >= count) {
        Advance(kExport);
        return false;
    }
    // When only some registers are left out, the command switches to single writes from register
    // 0. They start on the next tick, and this tick sends nothing.
    if (passedCount > 0) {
        Single.index = 0;
        state.PendingCommand = kExportSingle;
        s_.Rearm();
        return false;
    }
    const bool sent = KindOf(request->reference) == RegisterKind::Holding
                          ? WriteRegisters(request->reference, text.data, count)
                          : WriteCoils(request->reference, text.data, count);
    // MarkSent runs only when a write went out. A row that failed here has already been skipped
    // and advanced.
    if (sent)
        s_.MarkSent();
    return sent;
}

void ImportExport::LeaveOutPassedRegisters(const ExportText& text) {
    Single.passed = text.passed;
    const int count = Single.registers;
    // A value that holds no register value is named, and its registers are left out like
    // those of a factory parameter: the rest of the request is written.
    Single.passed.resize(static_cast<std::size_t>(count), false);
    for (const RefusedValue& refused : text.refused) {
        // Indices past the request are ignored. For example, a refused value at register 2
        // spanning 2 registers, in a 3-register request, marks index 2 only.
        for (int i = refused.firstRegister;
             i < refused.firstRegister + refused.registers && i < count; ++i)
            Single.passed[static_cast<std::size_t>(i)] = true;
        NameRefusedValue(refused);
    }
}

bool ImportExport::WriteRegisters(std::int32_t reference, const std::string& data, int count) {
    std::vector<std::uint16_t> words(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        const std::optional<std::uint16_t> value = RegisterValue(data, count, j);
        if (!value) {
            SkipRow(kExport,
                    "'" + ExportRegisterText(data, count, j) + "' is not a valid integer value");
            return false;
        }
        words[static_cast<std::size_t>(j)] = *value;
    }
    s_.Master().WriteMultipleRegisters(reference, count, words.data());
    return true;
}

bool ImportExport::WriteCoils(std::int32_t reference, const std::string& data, int count) {
    // Coils are packed eight to a byte, lowest register in bit 0. Ten coils need (10 + 7) / 8 = 2
    // bytes, and coil 9 goes into bit 1 of byte 1.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>((count + 7) / 8));
    for (int j = 0; j < count; ++j) {
        const std::optional<std::int32_t> value =
            txt::TryStrToInt(pultrix::ValueField(data, j + 1));
        if (!value) {
            SkipRow(kExport,
                    "'" + pultrix::ValueField(data, j + 1) + "' is not a valid integer value");
            return false;
        }
        // Any non-zero value is written as an on coil.
        if (*value != 0)
            bits[static_cast<std::size_t>(j / 8)] |= static_cast<std::uint8_t>(1u << (j % 8));
    }
    s_.Master().WriteMultipleCoils(reference, count, bits.data());
    return true;
}

bool ImportExport::SkipPassedRegisters() {
    // Passes is false beyond the mask, so an index past the mask is written.
    while (Single.index < Single.registers && Single.Passes(Single.index))
        ++Single.index;
    return Single.index < Single.registers;
}

bool ImportExport::SendSingle() {
    if (!SkipPassedRegisters()) {
        // Only registers left out remain: the row is done.
        s_.Steering(StateKey{}).PendingCommand = kExport;
        Advance(kExport);
        return false;
    }
    const int k = Single.index;
    const std::int32_t reference = Single.reference + k;
    // Above 40000 a single holding register is written, from 1 to 29999 a single coil, and
    // anything else is stepped over.
    if (reference > 40000) {
        const std::optional<std::uint16_t> value = RegisterValue(Single.data, Single.registers, k);
        if (!value) {
            SkipRow(kExportSingle, "'" + ExportRegisterText(Single.data, Single.registers, k) +
                                       "' is not a valid integer value");
            return false;
        }
        Single.sentValue = *value;
        s_.Master().WriteSingleRegister(reference, *value);
    } else if (reference >= 1 && reference <= 29999) {
        const std::optional<std::int32_t> value =
            txt::TryStrToInt(pultrix::ValueField(Single.data, k + 1));
        if (!value) {
            SkipRow(kExportSingle, "'" + pultrix::ValueField(Single.data, k + 1) +
                                       "' is not a valid integer value");
            return false;
        }
        // The coil is recorded as 1 or 0, whatever non-zero value the data held.
        Single.sentValue = *value != 0 ? 1 : 0;
        s_.Master().WriteSingleCoil(reference, *value != 0);
    } else {
        NextSingleRegister();  // no register kind: nothing to write here
        return false;
    }
    s_.MarkSent();
    return true;
}

void ImportExport::NextSingleRegister() {
    // This is called after a single write's reply, so it first steps past the register just
    // written.
    ++Single.index;
    if (!SkipPassedRegisters()) {
        s_.Steering(StateKey{}).PendingCommand = kExport;
        Advance(kExport);
        return;
    }
    s_.Steering(StateKey{}).PendingCommand = kExportSingle;
    s_.Rearm();
}

void ImportExport::NameRefusedValue(const RefusedValue& refused) {
    SequencerState& state = s_.Steering(StateKey{});
    if (state.ExportPass != 1)
        return;
    ++state.SkippedCount;
    // The refused value's own text is logged as the data, and a default reason is used when the
    // host gave none.
    const CurrentRequestTexts texts{refused.menu, std::to_string(refused.registers), refused.value};
    s_.LogFailure(FailureLine(kExport, texts, state.ParameterSetLetter) + CommLog::kGap +
                  (refused.reason.empty() ? "the value holds no register value" : refused.reason));
}

void ImportExport::SkipRow(int code, const std::string& reason) {
    SequencerState& state = s_.Steering(StateKey{});
    // kExportSingle folds into kExport, so a failed single write is logged as an export row and
    // the next row goes out as a block write.
    const int family = code == kImport ? kImport : kExport;
    const bool counted = family == kImport || state.ExportPass == 1;
    if (counted)
        ++state.SkippedCount;
    // The line is built before Advance changes the set letter, so it names the set that failed.
    const std::string line = FailureLine(family, state.CurrentRequest, state.ParameterSetLetter);
    state.PendingCommand = static_cast<CommandCode>(family);
    Advance(family);
    // Logging comes after Advance, so on the last row the finished line appears before this
    // failure line.
    if (counted)
        s_.LogFailure(line + CommLog::kGap + reason);
}

std::string ImportExport::FailureLine(int code, const CurrentRequestTexts& request,
                                      char setLetter) const {
    const SequencerHost& host = s_.Host();
    const std::string gap = CommLog::kGap;
    const std::string set = host.MessageText(kMsgParameterSet) + LetterOrA(setLetter);
    // Import lines show the register count, and export lines show the data text.
    if (code == kImport)
        return host.MessageText(kMsgErrorReadMenu) + request.menu + gap +
               host.MessageText(kMsgNumberOfRegisters) + request.registers + gap + set;
    return host.MessageText(kMsgErrorWriteMenu) + request.menu + gap + host.MessageText(kMsgData) +
           request.data + gap + set;
}

}  // namespace comm
