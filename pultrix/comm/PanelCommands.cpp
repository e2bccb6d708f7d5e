/*
 * Sends operating-panel commands to a single unit's drive. A command code carries the unit and the
 * step. SendRequest selects that unit's link, takes the address from the unit's panel map and the
 * value from the map or the host, keeps the value in the sequencer's WriteValues and writes it
 * through the master. A command that cannot be built is refused with a log line and a message.
 * After a reply or a failure, ReturnToRecording sets recording as the next command unless the
 * host's start is available. A reference-source reply first sets a read-back of the reference,
 * whose word is shown as a percent of the maximum.
 */
#include "pultrix/comm/PanelCommands.h"

#include <optional>

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/NumberFromText.h"

namespace comm {

namespace {

// These are step numbers within a command code; Code adds the unit's hundreds.
constexpr int kForward = 7;
constexpr int kReverse = 8;
constexpr int kStop = 9;
constexpr int kReferenceSource = 10;
constexpr int kRunSource = 11;
constexpr int kSendReference = 12;
constexpr int kReadBack = 13;
// The request writes this many coils, one per data digit, the last digit first.
constexpr int kRunCoils = 4;

// Nothing when the text is no whole number.
std::optional<std::int32_t> Integer(const std::string& text) {
    return txt::TryStrToInt(text);
}

}  // namespace

// Codes below 100 are unit 1's steps themselves. Example: 311 is step 11 (run source) and 300 is
// step 10 (reference source). Code reverses this, with Code(3, 10) giving 300 and Code(1, s)
// giving s.
int PanelCommands::Step(int code) {
    if (code < 100)
        return code;
    return code % 100 == 0 ? kReferenceSource : code % 100;
}

int PanelCommands::Code(int unit, int step) {
    if (unit == 1)
        return step;
    return step == kReferenceSource ? 100 * unit : 100 * unit + step;
}

bool PanelCommands::Handles(int code) const {
    return IsPanelCode(code);
}

std::string PanelCommands::AddressText(int code) const {
    const PanelMap& map = s_.Panels()[static_cast<std::size_t>(PanelUnit(code))];
    switch (Step(code)) {
        case kForward:
            return map.ForwardAddress;
        case kReverse:
            return map.ReverseAddress;
        case kStop:
            return map.StopAddress;
        case kReferenceSource:
            return map.ReferenceSourceAddress;
        case kRunSource:
            return map.RunSourceAddress;
        // Any step without its own case, the reference write and its read-back among them, uses
        // the reference address.
        default:
            return map.ReferenceAddress;
    }
}

bool PanelCommands::SendRequest(int code) {
    const int unit = PanelUnit(code);
    // The command goes to its own unit's drive, whatever link channel 1 has.
    s_.SelectUnitLink(unit, true);
    switch (const int step = Step(code)) {
        case kForward:
        case kReverse:
        case kStop:
            return SendRunData(unit, step);
        case kReferenceSource:
            return SendReferenceSource(unit);
        case kRunSource:
            return SendRunSource(unit);
        case kSendReference:
            return SendReference(unit);
        // Step 13 and any unknown step read back the reference.
        default:
            return SendReadBack(unit);
    }
}

// Every refusal is logged, shown to the user and returns the sequencer to recording; the false
// result means no request was sent.
bool PanelCommands::Refuse(int unit, const std::string& why) {
    const std::string text = "Unit " + std::to_string(unit) + ": " + why + "; nothing was sent.";
    s_.LogFailure(text);
    s_.Host().ShowMessage(text);
    ReturnToRecording();
    return false;
}

bool PanelCommands::SendRunData(int unit, int step) {
    const PanelMap& map = s_.Panels()[static_cast<std::size_t>(unit)];
    const std::string& address = AddressText(Code(unit, step));
    const std::string& data = step == kForward   ? map.ForwardData
                              : step == kReverse ? map.ReverseData
                                                 : map.StopData;
    const auto reference = Integer(address);
    if (!reference)
        return Refuse(unit, "the run address \"" + address + "\" is no number");
    // One digit per coil, at most the four coils the request writes.
    bool digits = !data.empty() && data.size() <= kRunCoils;
    for (char c : data)
        digits = digits && c >= '0' && c <= '9';
    if (!digits)
        return Refuse(unit, "the run data \"" + data + "\" are not one to four digits");
    auto& values = s_.Steering(StateKey{}).WriteValues;
    // A stop starts from 1, 0, 0, 0 in the kept values before its digits are laid over them.
    if (step == kStop)
        values[0] = 1, values[1] = 0, values[2] = 0, values[3] = 0;
    std::uint8_t mask = 0;
    const std::size_t n = data.size();
    // The digits are taken from the end. Data "0101" puts its last digit on coil 0 and its second
    // on coil 2, giving mask 5. Any digit above 0 sets its bit, and coils beyond a shorter text
    // stay off.
    for (std::size_t i = 0; i < n; ++i) {
        const int digit = data[n - 1 - i] - '0';
        values[i] = static_cast<std::uint16_t>(digit);
        if (digit != 0)
            mask = static_cast<std::uint8_t>(mask | (1u << i));
    }
    // Four coils are always written from the one mask byte, whatever the length of the data.
    s_.Master().WriteMultipleCoils(*reference, kRunCoils, &mask);
    s_.MarkSent();
    return true;
}

bool PanelCommands::SendReferenceSource(int unit) {
    const std::string address = AddressText(Code(unit, kReferenceSource));
    const auto reference = Integer(address);
    if (!reference)
        return Refuse(unit, "the reference source address \"" + address + "\" is no number");
    const int choice = host_.ReferenceSourceChoice(unit);
    // A negative choice means none is chosen.
    if (choice < 0)
        return Refuse(unit, "no reference source is chosen");
    auto& values = s_.Steering(StateKey{}).WriteValues;
    values[0] = static_cast<std::uint16_t>(choice);
    s_.Master().WriteMultipleRegisters(*reference, 1, values.data());
    s_.MarkSent();
    return true;
}

bool PanelCommands::SendRunSource(int unit) {
    const PanelMap& map = s_.Panels()[static_cast<std::size_t>(unit)];
    const auto reference = Integer(map.RunSourceAddress);
    if (!reference)
        return Refuse(unit, "the run source address \"" + map.RunSourceAddress + "\" is no number");
    std::int32_t offset = 0;
    try {
        offset = pultrix::NumberFromText(map.RunSourceOffset);
    } catch (const txt::EConvertError&) {
        return Refuse(unit, "the run source offset \"" + map.RunSourceOffset + "\" is no number");
    }
    const int choice = host_.RunSourceChoice(unit);
    if (choice < 0)
        return Refuse(unit, "no start / stop source is chosen");
    // Example: offset 1 and choice 0 give 1, which goes out as 2 when no reference source group is
    // shown.
    auto value = static_cast<std::uint16_t>(offset + choice);
    // Without a reference source group the drive numbers the two sources the other way round.
    if (!map.ShowsReferenceSource() && (value == 1 || value == 2))
        value = value == 1 ? 2 : 1;
    auto& values = s_.Steering(StateKey{}).WriteValues;
    values[0] = value;
    values[1] = value;
    // The same value goes into two consecutive registers from the reference.
    s_.Master().WriteMultipleRegisters(*reference, 2, values.data());
    s_.MarkSent();
    return true;
}

bool PanelCommands::SendReference(int unit) {
    const PanelMap& map = s_.Panels()[static_cast<std::size_t>(unit)];
    const auto reference = Integer(map.ReferenceAddress);
    if (!reference)
        return Refuse(unit, "the reference address \"" + map.ReferenceAddress + "\" is no number");
    const auto maximum = Integer(map.ReferenceMaximum);
    if (!maximum)
        return Refuse(unit, "the reference maximum \"" + map.ReferenceMaximum + "\" is no number");
    const std::string field = host_.ReferenceField(unit);
    const auto percent = Integer(field);
    if (!percent)
        return Refuse(unit, "the reference \"" + field + "\" is no number");
    // The percent is scaled in 64 bits, so the product of two 32-bit numbers cannot overflow. A
    // field of 50 and a maximum of 5000 give 2500. Only the low 16 bits are sent, so a negative
    // result goes as its two's complement word.
    const auto product = static_cast<std::int64_t>(*percent) * *maximum / 100;
    auto& values = s_.Steering(StateKey{}).WriteValues;
    values[0] = static_cast<std::uint16_t>(product & 0xFFFF);
    s_.Master().WriteMultipleRegisters(*reference, 1, values.data());
    s_.MarkSent();
    return true;
}

bool PanelCommands::SendReadBack(int unit) {
    const PanelMap& map = s_.Panels()[static_cast<std::size_t>(unit)];
    const auto reference = Integer(map.ReferenceAddress);
    if (!reference)
        return Refuse(unit, "the reference address \"" + map.ReferenceAddress + "\" is no number");
    // Reads the one holding register the reference is written to.
    s_.Master().ReadHoldingRegisters(*reference, 1);
    s_.MarkSent();
    return true;
}

void PanelCommands::HandleReply(int code, const ResultValues& values) {
    const int unit = PanelUnit(code);
    const int step = Step(code);
    // A reference-source reply sets this unit's read-back, Code(unit, 13), as the next command.
    if (step == kReferenceSource) {
        s_.Steering(StateKey{}).PendingCommand = static_cast<CommandCode>(Code(unit, kReadBack));
        s_.Rearm();
    } else if (step == kReadBack) {
        const PanelMap& map = s_.Panels()[static_cast<std::size_t>(unit)];
        const auto maximum = Integer(map.ReferenceMaximum);
        // A maximum that is no number, zero or negative cannot divide, so only a log line is
        // written.
        if (!maximum || *maximum <= 0) {
            s_.LogFailure("Unit " + std::to_string(unit) + ": the reference maximum \"" +
                          map.ReferenceMaximum + "\" is no divisor; the reference is not shown");
        } else {
            // The word is read unsigned: 2500 with a maximum of 5000 shows 50, and the division
            // truncates.
            const auto word = static_cast<std::uint32_t>(values[0] & 0xFFFF);
            host_.ShowReference(unit,
                                std::to_string(word * 100u / static_cast<std::uint32_t>(*maximum)));
        }
    }
    ReturnToRecording();
}

void PanelCommands::HandleFailure(int code) {
    // Never repeated: the failure is logged with the address the command went to.
    s_.ResetAttempts();
    const SequencerHost& host = s_.Host();
    // Only the read-back is logged as a read failure; every other step is logged as a write.
    const int entry = Step(code) == kReadBack ? kMsgErrorReadMenu : kMsgErrorWriteMenu;
    s_.LogFailure(host.MessageText(entry) + AddressText(code));
    ReturnToRecording();
}

void PanelCommands::ReturnToRecording() {
    // While the host's start is available no command is set, and the sequencer's pending command
    // stays as it is.
    if (host_.StartAvailable())
        return;
    s_.Steering(StateKey{}).PendingCommand = kRecord;
    s_.Rearm();
}

}  // namespace comm
