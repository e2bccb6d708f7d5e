/*
 * Writes one edited value and then reads it back to confirm it, with both commands working on the
 * stored request_. The write's reply or failure calls WriteDone, which queues the read-back for
 * the next tick. Confirmed judges the read-back reply, and anything it does not confirm goes to
 * the failure block, which retries or restores the cell.
 */
#include "pultrix/comm/OnlineWrite.h"

#include "platform/text/ConvertError.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/DataText.h"
#include "pultrix/description/NumberFromText.h"

namespace comm {

namespace {

enum class Target { Holding, Coil, None };

// Above 40000 is a holding register and 1 to 29999 a coil; anything else, such as 30001 or 0,
// cannot be written.
Target TargetOf(std::int32_t reference) {
    if (reference > 40000)
        return Target::Holding;
    if (reference >= 1 && reference < 30000)
        return Target::Coil;
    return Target::None;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> OnlineRegisterValues(const std::string& value,
                                                               int registers) {
    // A negative value of a signed register goes out in two's complement.
    return pultrix::DataTextWords(value, registers);
}

// Example: wanted -5 and read 65531; -5 & 0xFFFF is 0xFFFB, which is 65531, so they match. A
// wanted value of 0 or above must equal read exactly.
bool ReadBackMatches(std::int32_t read, std::int32_t wanted) {
    return read == wanted || (wanted < 0 && (read & 0xFFFF) == (wanted & 0xFFFF));
}

OnlineWrite::OnlineWrite(Sequencer& sequencer, OnlineWriteHost& host)
    : s_(sequencer), host_(host), failure_(sequencer, *this) {}

bool OnlineWrite::Handles(int code) const {
    return code == kOnlineWrite || code == kOnlineReadBack;
}

void OnlineWrite::Start(const OnlineWriteRequest& request, std::optional<std::int32_t> gain) {
    request_ = request;
    // A gain of 0 is kept as 1; a call without a gain keeps the previous one.
    if (gain)
        gain_ = *gain == 0 ? 1 : *gain;
    s_.ResetAttempts();
    s_.Steering(StateKey{}).PendingCommand = kOnlineWrite;
    s_.SendCurrentRequest();
}

bool OnlineWrite::SendRequest(int code) {
    return code == kOnlineWrite ? SendWrite() : SendReadBack();
}

// Pending messages run on both sides of pointing the master at channel 1's unit.
void OnlineWrite::PrepareLink() {
    s_.Loop().ProcessMessages();
    if (s_.Host().Options().ReopenPortAtResendings)
        s_.OpenChannelPort('1');
    else
        s_.Master().SetSlaveAddress(static_cast<std::uint8_t>(s_.Host().Channel(1).UnitAddress));
    s_.Loop().ProcessMessages();
}

bool OnlineWrite::SendWrite() {
    PrepareLink();
    host_.ShowProgress(50);
    const Target target = TargetOf(request_.reference);
    // A reference with no write target is logged and the cell restored through the failure block;
    // nothing is sent.
    if (target == Target::None) {
        failure_.Abandon("register reference " + std::to_string(request_.reference) +
                         " cannot be written");
        return false;
    }
    if (target == Target::Coil) {
        // Any value text other than exactly "0" switches the coil on.
        s_.Master().WriteSingleCoil(request_.reference, request_.value != "0");
        s_.MarkSent();
        return true;
    }
    const std::optional<std::vector<std::uint16_t>> words =
        OnlineRegisterValues(request_.value, request_.registers);
    // An empty or unreadable value text ends the same way.
    if (!words || words->empty()) {
        failure_.Abandon("the value \"" + request_.value + "\" is no register value");
        return false;
    }
    s_.Master().WriteMultipleRegisters(request_.reference, request_.registers, words->data());
    s_.MarkSent();
    return true;
}

bool OnlineWrite::SendReadBack() {
    s_.Loop().ProcessMessages();
    host_.ReadBackStarted();
    PrepareLink();
    const Target target = TargetOf(request_.reference);
    if (target == Target::Holding)
        s_.Master().ReadHoldingRegisters(request_.reference, request_.registers);
    else if (target == Target::Coil)
        s_.Master().ReadCoils(request_.reference, request_.registers);
    else
        return false;
    s_.MarkSent();
    return true;
}

void OnlineWrite::WriteDone() {
    s_.Loop().ProcessMessages();
    // Both an answered write and a failed one come here, so the read-back, not the write reply,
    // decides success.
    s_.Steering(StateKey{}).PendingCommand = kOnlineReadBack;
    s_.Rearm();
}

bool OnlineWrite::Confirmed(const ResultValues& values) const {
    const bool coil = TargetOf(request_.reference) == Target::Coil;
    bool written = true;
    std::vector<std::uint16_t> read;
    // Register j is compared with item j of the value text, and a coil with 1 or 0. An item that
    // is no number ends the check unconfirmed, which HandleReply treats as a mismatch. The low
    // words collected here go to the host's second look.
    for (int j = 0; j < request_.registers && j < ModbusMaster::kResultCount; ++j) {
        const std::int32_t value = values[static_cast<std::size_t>(j)];
        std::int32_t wanted = 0;
        if (coil) {
            wanted = request_.value != "0" ? 1 : 0;
        } else {
            try {
                wanted = pultrix::NumberFromText(
                    pultrix::DataTextItem(request_.value, request_.registers, j));
            } catch (const txt::EConvertError&) {
                return false;
            }
        }
        written = written && ReadBackMatches(value, wanted);
        read.push_back(static_cast<std::uint16_t>(value & 0xFFFF));
    }
    // Registers other than those written confirm the value only where the row reads them as it.
    return written || (!coil && host_.ReadsAsWritten(request_, read));
}

void OnlineWrite::HandleReply(int code, const ResultValues& values) {
    if (code == kOnlineWrite)
        return WriteDone();
    if (!Confirmed(values))
        return failure_.Mismatch();
    // Once confirmed, the next edit starts with a fresh attempt count and an empty gauge.
    s_.ResetAttempts();
    host_.ShowProgress(0);
}

}  // namespace comm
