// Address access for both drive series, the curve recorder's single-value read and the
// decoders of the logical variables.
#include "korvane/core/LogicalVariableAccess.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "korvane/core/DriveStatus.h"
#include "korvane/core/SystemSettings.h"
#include "korvane/core/TComThread.h"
#include "korvane/core/TextExchange.h"
#include "korvane/core/VariableNames.h"
#include "platform/runtime/EventLoop.h"

namespace korvane {

namespace {

using namespace status;

// Delay after Start before the first IsRunning poll.
constexpr int kWorkerStartWait = 50;
constexpr int kWorkerPollWait = 10;
// The worker's device exchange ends on its own time-outs; the window thread polls this long
// before it waits for the end outright.
constexpr int kWorkerPollLimit = 10000;
// Fixed pause between sending a 207x read command and taking its reply.
constexpr int kReadWait = 100;
// Curve read: a first pause of 16 ms, then polling until 10 characters have arrived or 40 ms have
// passed since the send.
constexpr int kCurveFirstWait = 16;
constexpr int kCurveReplyWindow = 40;
constexpr int kCurveReplyEnough = 10;
// Pause after a failed ReadVariable, before the receive buffer is cleared.
constexpr int kFailurePause = 10;
// The address texts ReadSpecialValues reads in this order; there are five to match its array. Each
// has five characters, so ReadVariable207x reads them as 16-bit values.
constexpr const char* kSpecialAddresses[] = {"0x1ce", "0xe30", "0xe32", "0x1d0", "0x1d2"};

// Only DriveFamily 0 takes the worker path; every other family uses the text commands.
bool Is208x(const TSystemSettings& settings) {
    return settings.DriveFamily == 0;
}

}  // namespace

LogicalVariableAccess::LogicalVariableAccess(const TSystemSettings& settings, TComThread* thread,
                                             rt::EventLoop* clock, TextExchange& exchange,
                                             int& configCode)
    : settings_(settings),
      thread_(thread),
      clock_(clock),
      exchange_(exchange),
      configCode_(configCode) {}

void LogicalVariableAccess::Sleep(int ms) {
    exchange_.Sleep(ms);
}

// RequestResult is preset so that a worker that never reports leaves kRequestFailed. Polling stops
// after kWorkerPollLimit ms (1000 steps of 10 ms), but WaitFor still blocks until the worker ends.
// A worker done after 37 ms is seen finished at the first poll after the 50 ms start wait.
DriveStatus LogicalVariableAccess::RunWorker() {
    thread_->RequestResult = kRequestFailed;  // only a worker that carried it out clears it
    thread_->Start();
    Sleep(kWorkerStartWait);
    for (int waited = 0; thread_->IsRunning() && waited < kWorkerPollLimit;
         waited += kWorkerPollWait)
        Sleep(kWorkerPollWait);
    thread_->WaitFor();
    return static_cast<DriveStatus>(thread_->RequestResult);
}

// The result means different things per series. For 208x it is a status where 0 is success. For
// 207x it is the sscanf field count, where 1 is success. A 32-bit read takes address and
// address+2. On 208x the first word is high, so 0x0001 and 0x2345 give 0x00012345; on 207x the
// second word is high.
DriveResult LogicalVariableAccess::ReadAddress(std::uint16_t address, int* value, bool is32Bit) {
    // Without a worker thread both series fail with kRequestFailed.
    if (!thread_)
        return kRequestFailed;
    if (is32Bit) {
        int first = 0;
        int second = 0;
        const DriveResult status = ReadAddress(address, &first, false);
        if (Is208x(settings_) ? status != 0 : status != 1)
            return status;
        const DriveResult last =
            ReadAddress(static_cast<std::uint16_t>(address + 2), &second, false);
        if (Is208x(settings_) ? last != 0 : last != 1)
            return last;
        const std::uint32_t high = static_cast<std::uint32_t>(Is208x(settings_) ? first : second);
        const std::uint32_t low = static_cast<std::uint32_t>(Is208x(settings_) ? second : first);
        *value = static_cast<int>((high << 16) | (low & 0xFFFF));
        return last;
    }
    if (Is208x(settings_)) {
        thread_->RequestOperation = 1;
        thread_->RequestAddress = address;
        const DriveStatus status = RunWorker();
        if (status == kOk)
            *value = thread_->RequestValue;
        // Any worker failure is collapsed into kRequestFailed.
        return status == kOk ? kOk : kRequestFailed;
    }
    char command[16];
    // Four lowercase hex digits and CR, e.g. address 0x1CE gives "l=01ce\r". The reply is read
    // once after kReadWait into a zero-filled buffer. The return value is sscanf's count: 1 when
    // parsed, otherwise 0 or EOF.
    std::snprintf(command, sizeof command, "l=%04x\r", address);
    exchange_.SendRaw(command, static_cast<int>(std::strlen(command)));
    Sleep(kReadWait);
    char reply[20] = {};
    thread_->GetReceived(reply, sizeof reply);
    int parsed = 0;
    const int fields = std::sscanf(reply, "(l:%d)", &parsed);
    if (fields == 1)
        *value = parsed;
    return fields;
}

// Only 208x with a thread can write. A 32-bit value goes high word first at address, then low word
// at address+2, matching the read order. A failure of the low write leaves the high word already
// written.
DriveStatus LogicalVariableAccess::WorkerWrite(std::uint16_t address, int value, bool is32Bit) {
    if (!Is208x(settings_) || !thread_)
        return kTextTooLongOrNoLink;
    if (is32Bit) {
        const DriveStatus status = WorkerWrite(address, (value >> 16) & 0xFFFF, false);
        if (status != kOk)
            return status;
        return WorkerWrite(static_cast<std::uint16_t>(address + 2), value & 0xFFFF, false);
    }
    thread_->RequestOperation = 0;
    thread_->RequestAddress = address;
    thread_->RequestValue = value & 0xFFFF;
    return RunWorker() == kOk ? kOk : kRequestFailed;
}

// On 207x, field count 1 maps to kOk and anything else to kNoReply, and the value is cut to 16
// bits: a reply of -1 gives 65535.
DriveStatus LogicalVariableAccess::Word(std::uint16_t address, int* value) {
    int word = 0;
    const DriveResult status = ReadAddress(address, &word, false);
    if (Is208x(settings_)) {
        if (status == kOk)
            *value = word;
        return status.Status();
    }
    if (status != 1)
        return kNoReply;
    *value = word & 0xFFFF;
    return kOk;
}

// The 207x count is mapped the same way; the 32-bit value is stored by ReadAddress itself.
DriveStatus LogicalVariableAccess::Long(std::uint16_t address, int* value) {
    const DriveResult read = ReadAddress(address, value, true);
    if (Is208x(settings_))
        return read.Status();
    return read == 1 ? kOk : kNoReply;
}

// Returns 2 on success and 0 otherwise, not a status code. On 208x the name is resolved once: the
// id is kept in the designator and the text cleared, so later calls skip the lookup. The float's
// bits are copied into the int unchanged. The receive buffer is cleared after every read.
DriveResult LogicalVariableAccess::ReadVariable(VariableDesignator& designator, int* value) {
    int result = 0;
    if (Is208x(settings_)) {
        if (designator.id < 0) {
            designator.id = FindVariableId(designator.text);
            if (designator.id >= 0)
                designator.text.clear();
        }
        float read = 0.0f;
        if (designator.id >= 0 && AccessValue(designator.id, 0, kTypeFloat, &read, true) == kOk) {
            std::memcpy(value, &read, sizeof read);
            result = 2;
        }
    } else {
        result = ReadVariable207x(designator, value) ? 2 : 0;
    }
    if (result != 2)
        Sleep(kFailurePause);
    if (thread_)
        thread_->ClearReceive();
    return result;
}

// The text is parsed as a hex address, and strtoul with base 16 accepts a leading "0x". A sixth
// character 'l' or 'L' selects the 32-bit command: "0x1cel" is 32-bit, while "0x1ce" is 16-bit.
bool LogicalVariableAccess::ReadVariable207x(VariableDesignator& designator, int* value) {
    if (!thread_ || !clock_)
        return false;
    const std::string& text = designator.text;
    const bool is32Bit = text.size() > 5 && (text[5] == 'l' || text[5] == 'L');
    const unsigned address = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
    char command[16];
    std::snprintf(command, sizeof command, is32Bit ? "l=%04xL\r" : "l=%04x\r", address & 0xFFFF);
    const rt::Millis sent = clock_->Now();
    exchange_.SendRaw(command, static_cast<int>(std::strlen(command)));
    Sleep(kCurveFirstWait);
    char reply[21] = {};
    // Polled in steps of 1 ms on the clock: the wait stays bounded on any clock.
    while (thread_->GetReceived(reply, sizeof reply) < kCurveReplyEnough &&
           clock_->Now() - sent < kCurveReplyWindow)
        Sleep(1);
    // Cut at 19 characters whatever GetReceived delivered.
    reply[19] = '\0';
    const char* start = std::strstr(reply, "(l:");
    if (!start)
        return false;
    // Offset 3 is taken as the sign, and offsets 4 to 8 must be digits. "(l:+00123)" passes;
    // "(l:123)" fails.
    for (int i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(start[i])))
            return false;
    }
    char sign = 0;
    long long parsed = 0;
    // The digit count is limited to 5 for 16-bit and 10 for 32-bit. Only '-' negates; any other
    // sign character leaves the value positive.
    if (std::sscanf(start, is32Bit ? "(l:%c%10lld)" : "(l:%c%5lld)", &sign, &parsed) != 2)
        return false;
    *value = static_cast<int>(sign == '-' ? -parsed : parsed);
    return true;
}

void LogicalVariableAccess::ReadSpecialValues(std::array<std::int32_t, 5>& values) {
    // A failed read leaves its slot at 1, because ReadVariable writes the value only on success.
    values.fill(1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        VariableDesignator designator{kSpecialAddresses[i]};
        ReadVariable(designator, &values[i]);
    }
}

// The code is decoded per ModelNumber. 2081 uses the low 4 bits as an index below 15. 2082 uses
// the low 5 bits below 19, so 0x25 gives index 5, which is 17. 2083 uses a sparse table. Other
// models and codes give kRatedCurrentCodeUnknown and leave `amperes` untouched.
DriveStatus LogicalVariableAccess::DecodeRatedCurrent(int configCode, int* amperes) const {
    static constexpr int kSeries[] = {2,  4,  8,  10,  13,  17,  23,  31,  43, 46,
                                      57, 71, 86, 110, 130, 150, 200, 227, 275};
    int result = -1;
    switch (settings_.ModelNumber) {
        case 2081:
            if ((configCode & 0x0F) < 15)
                result = kSeries[configCode & 0x0F];
            break;
        case 2082:
            if ((configCode & 0x1F) < 19)
                result = kSeries[configCode & 0x1F];
            break;
        case 2083:
            switch (configCode & 0x0F) {
                case 3:
                    result = 10;
                    break;
                case 6:
                    result = 20;
                    break;
                case 7:
                    result = 30;
                    break;
                case 8:
                    result = 40;
                    break;
                case 10:
                    result = 60;
                    break;
                case 12:
                    result = 80;
                    break;
                case 14:
                    result = 120;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (result < 0)
        return kRatedCurrentCodeUnknown;
    *amperes = result;
    return kOk;
}

// Data sets 1 to 3 add a fixed offset, so base 0x100 with set 2 gives 0x1E0. Any other number, 0
// included, returns the base unchanged.
std::uint16_t LogicalVariableAccess::DataSetAddress(std::uint16_t base, int dataSet) {
    switch (dataSet) {
        case 1:
            return static_cast<std::uint16_t>(base + 0x150);
        case 2:
            return static_cast<std::uint16_t>(base + 0xE0);
        case 3:
            return static_cast<std::uint16_t>(base + 0x70);
        default:
            return base;
    }
}

// Read-only blocks only writes and is checked before the type; reads of read-only values pass.
DriveStatus LogicalVariableAccess::CheckAccess(bool read, bool readOnly, bool typeMatches) {
    if (!read && readOnly)
        return kReadOnly;
    return typeMatches ? kOk : kWrongType;
}

// The shift is chosen by FrequencyScale, and other scales fail. With scale 4 (shift 8), 0xC30FF
// gives 0xC30 = 3120, so the magnitude is 1.0. Its low byte 0xFF is direction +1, so the result is
// 1.0 Hz.
DriveStatus LogicalVariableAccess::DecodeFrequency(std::uint32_t value, float* frequency) const {
    int shift = 0;
    switch (settings_.MotorData.FrequencyScale) {
        case 2:
        case 3:
            shift = 9;
            break;
        case 4:
        case 6:
            shift = 8;
            break;
        case 8:
        case 12:
            shift = 7;
            break;
        default:
            return kFrequencyCode;
    }
    // The low byte is the direction, coded as the direction word's.
    int direction = 0;
    if (DecodeDirection(static_cast<int>(value & 0xFF), &direction) != kOk)
        return kFrequencyCode;
    const float magnitude = static_cast<float>(value >> shift) / 3120.0f;
    *frequency = direction == 0 ? 0.0f : static_cast<float>(direction) * magnitude;
    return kOk;
}

// 0 is stop, 1 is -1 and 0xFF is +1; other bytes fail and leave `direction` unchanged.
DriveStatus LogicalVariableAccess::DecodeDirection(int word, int* direction) {
    switch (word & 0xFF) {
        case 0:
            *direction = 0;
            return kOk;
        case 1:
            *direction = -1;
            return kOk;
        case 0xFF:
            *direction = 1;
            return kOk;
        default:
            return kDirectionCode;
    }
}

// Each reader and writer goes through AccessValue with its type tag and the read flag; writers
// pass the address of their own parameter copy.
DriveStatus LogicalVariableAccess::ReadLogicalBool(int id, int dataSet, std::uint8_t* value) {
    return AccessValue(id, dataSet, kTypeByte, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalInt(int id, int dataSet, int* value) {
    return AccessValue(id, dataSet, kTypeInt, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalFloat(int id, int dataSet, float* value) {
    return AccessValue(id, dataSet, kTypeFloat, value, true);
}
DriveStatus LogicalVariableAccess::ReadLogicalText(int id, int dataSet, char* text) {
    return AccessValue(id, dataSet, kTypeText, text, true);
}
DriveStatus LogicalVariableAccess::WriteLogicalBool(int id, int dataSet, std::uint8_t value) {
    return AccessValue(id, dataSet, kTypeByte, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalInt(int id, int dataSet, int value) {
    return AccessValue(id, dataSet, kTypeInt, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalFloat(int id, int dataSet, float value) {
    return AccessValue(id, dataSet, kTypeFloat, &value, false);
}
DriveStatus LogicalVariableAccess::WriteLogicalText(int id, int dataSet, const char* text) {
    // The const is cast away because AccessValue takes the same non-const pointer for reads and
    // writes; here it is called as a write.
    return AccessValue(id, dataSet, kTypeText, const_cast<char*>(text), false);
}

}  // namespace korvane
