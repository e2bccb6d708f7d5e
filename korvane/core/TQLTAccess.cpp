// Address access for both drive series, the curve recorder's single-value read and the
// decoders of the logical variables.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "korvane/core/DriveStatus.h"
#include "korvane/core/SystemSettings.h"
#include "korvane/core/TQLT.h"
#include "korvane/core/VariableNames.h"
#include "platform/runtime/EventLoop.h"

namespace korvane {

namespace {

using namespace status;

// RunWorker sleeps this long after starting the worker before it polls, so the polling below
// starts at most 50 ms in.
constexpr int kWorkerStartWait = 50;
constexpr int kWorkerPollWait = 10;
// The worker's device exchange ends on its own time-outs; the window thread polls this long
// before it waits for the end outright.
constexpr int kWorkerPollLimit = 10000;
// The 207x single read sends its request, sleeps this long and then takes whatever reply has
// arrived.
constexpr int kReadWait = 100;
// The curve read sleeps 16 ms after sending, then polls until 10 characters have arrived or 40 ms
// have passed since the send.
constexpr int kCurveFirstWait = 16;
constexpr int kCurveReplyWindow = 40;
constexpr int kCurveReplyEnough = 10;
// ReadVariable sleeps this long after a read that did not return 2, before it clears the receive
// buffer.
constexpr int kFailurePause = 10;
// ReadSpecialValues reads these in order into SpecialValues[0..4]. On the 207x series the text is
// parsed as hexadecimal; with five characters it has no index 5, so each one is read as 16-bit. On
// the 208x series it is first resolved by FindVariableId.
constexpr const char* kSpecialAddresses[] = {"0x1ce", "0xe30", "0xe32", "0x1d0", "0x1d2"};

// Family 0 selects every 208x path in this file, and any other value selects the 207x one. The two
// series report success differently: the 208x series returns 0, the 207x single read returns the
// sscanf field count of 1.
bool Is208x(const TSystemSettings& settings) {
    return settings.DriveFamily == 0;
}

}  // namespace

// The caller sets RequestOperation, RequestAddress and RequestValue first. The thread is polled
// every 10 ms for at most 1000 polls.
int TQLT::RunWorker() {
    ComThread->RequestResult = kRequestFailed;  // only a worker that carried it out clears it
    ComThread->Start();
    Sleep(kWorkerStartWait);
    for (int waited = 0; ComThread->IsRunning() && waited < kWorkerPollLimit;
         waited += kWorkerPollWait)
        Sleep(kWorkerPollWait);
    // WaitFor is called even after the polling limit, so RequestResult is read only once the
    // worker has ended.
    ComThread->WaitFor();
    return ComThread->RequestResult;
}

// A missing worker gives kRequestFailed. Otherwise the result follows the series: 0 or
// kRequestFailed on 208x, or the sscanf field count on 207x (1 for success, 0 for a mismatch, EOF
// for an empty reply).
int TQLT::ReadAddress(std::uint16_t address, int* value, bool is32Bit) {
    if (!ComThread)
        return kRequestFailed;
    // A 32-bit value is built from two 16-bit reads at address and address+2. The 208x series puts
    // the high word first and the 207x series puts the low word first. For example, reads of
    // 0x0001 and then 0x2345 give 0x00012345 on 208x and 0x23450001 on 207x.
    if (is32Bit) {
        int first = 0;
        int second = 0;
        const int status = ReadAddress(address, &first, false);
        if (Is208x(settings_) ? status != 0 : status != 1)
            return status;
        const int last = ReadAddress(static_cast<std::uint16_t>(address + 2), &second, false);
        if (Is208x(settings_) ? last != 0 : last != 1)
            return last;
        const std::uint32_t high = static_cast<std::uint32_t>(Is208x(settings_) ? first : second);
        const std::uint32_t low = static_cast<std::uint32_t>(Is208x(settings_) ? second : first);
        *value = static_cast<int>((high << 16) | (low & 0xFFFF));
        // On success this returns the second read's status, which is that series' success value.
        return last;
    }
    // Operation 1 is what this read hands to the worker; WorkerWrite hands it 0. *value is changed
    // only when the worker returns 0.
    if (Is208x(settings_)) {
        ComThread->RequestOperation = 1;
        ComThread->RequestAddress = address;
        const int status = RunWorker();
        if (status == 0)
            *value = ComThread->RequestValue;
        return status == 0 ? 0 : kRequestFailed;
    }
    // The request is "l=" plus four hex digits and CR, so address 0x1ce is sent as "l=01ce\r".
    char command[16];
    std::snprintf(command, sizeof command, "l=%04x\r", address);
    SendRaw(command, static_cast<int>(std::strlen(command)));
    Sleep(kReadWait);
    char reply[20] = {};
    ComThread->GetReceived(reply, sizeof reply);
    int parsed = 0;
    // A reply of "(l:123)" yields 123 and a count of 1. Any other reply leaves *value unchanged.
    const int fields = std::sscanf(reply, "(l:%d)", &parsed);
    if (fields == 1)
        *value = parsed;
    return fields;
}

// This works only on the 208x series with a worker; otherwise it returns kTextTooLongOrNoLink. A
// 32-bit write sends the high word to address and the low word to address+2, matching the 208x
// read order. For example, 0x00012345 writes 0x0001 and then 0x2345. The second half is not sent
// if the first fails.
int TQLT::WorkerWrite(std::uint16_t address, int value, bool is32Bit) {
    if (!Is208x(settings_) || !ComThread)
        return kTextTooLongOrNoLink;
    if (is32Bit) {
        const int status = WorkerWrite(address, (value >> 16) & 0xFFFF, false);
        if (status != 0)
            return status;
        return WorkerWrite(static_cast<std::uint16_t>(address + 2), value & 0xFFFF, false);
    }
    ComThread->RequestOperation = 0;
    ComThread->RequestAddress = address;
    ComThread->RequestValue = value & 0xFFFF;
    return RunWorker() == 0 ? 0 : kRequestFailed;
}

// Word gives both series 0 for success. A 207x read that does not return 1 becomes kNoReply, and
// its value is cut to 16 bits, so 70000 becomes 4464.
int TQLT::Word(std::uint16_t address, int* value) {
    int word = 0;
    const int status = ReadAddress(address, &word, false);
    if (Is208x(settings_)) {
        if (status == 0)
            *value = word;
        return status;
    }
    if (status != 1)
        return kNoReply;
    *value = word & 0xFFFF;
    return 0;
}

// The result is 2 on success for both series, and 0 otherwise. On 208x the text is resolved to an
// id once; the id is kept in the designator and the text is cleared, so later calls skip the
// lookup.
int TQLT::ReadVariable(VariableDesignator& designator, int* value) {
    int result = 0;
    if (Is208x(settings_)) {
        if (designator.id < 0) {
            designator.id = FindVariableId(designator.text);
            if (designator.id >= 0)
                designator.text.clear();
        }
        float read = 0.0f;
        if (designator.id >= 0 && AccessValue(designator.id, 0, kTypeFloat, &read, true) == 0) {
            // The float's bits are stored in the int, so on 208x the caller must read *value as a
            // float.
            std::memcpy(value, &read, sizeof read);
            result = 2;
        }
    } else {
        result = ReadVariable207x(designator, value);
    }
    if (result != 2)
        Sleep(kFailurePause);
    // The receive buffer is cleared after every attempt, successful or not, so the next request
    // starts from an empty buffer.
    if (ComThread)
        ComThread->ClearReceive();
    return result;
}

// The text is a hex address; an 'l' or 'L' at index 5 asks for 32 bits. For example, "0x1cel" is
// sent as "l=01ceL\r". Text that is not hex parses as address 0. Without a worker or a clock the
// result is 0.
int TQLT::ReadVariable207x(VariableDesignator& designator, int* value) {
    if (!ComThread || !clock_)
        return 0;
    const std::string& text = designator.text;
    const bool is32Bit = text.size() > 5 && (text[5] == 'l' || text[5] == 'L');
    const unsigned address = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
    char command[16];
    std::snprintf(command, sizeof command, is32Bit ? "l=%04xL\r" : "l=%04x\r", address & 0xFFFF);
    // The send time starts the 40 ms reply window.
    const rt::Millis sent = clock_->Now();
    SendRaw(command, static_cast<int>(std::strlen(command)));
    Sleep(kCurveFirstWait);
    char reply[21] = {};
    // Polled in steps of 1 ms on the clock: the wait stays bounded on any clock.
    while (ComThread->GetReceived(reply, sizeof reply) < kCurveReplyEnough &&
           clock_->Now() - sent < kCurveReplyWindow)
        Sleep(1);
    // Index 19 is forced to a terminator whatever GetReceived wrote, so the searches below stop
    // inside the buffer.
    reply[19] = '\0';
    // The reply may start with other bytes, so the search looks for "(l:" anywhere in it.
    const char* start = std::strstr(reply, "(l:");
    if (!start)
        return 0;
    // start[3] holds the sign and start[4..8] must be digits. "(l:+00123)" passes, while "(l:+12)"
    // is rejected at start[6]; a terminator fails isdigit before the end of the buffer is reached.
    for (int i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(start[i])))
            return 0;
    }
    char sign = 0;
    long long parsed = 0;
    // The scan takes up to 5 digits for 16 bits or 10 for 32 bits. Only '-' negates, so
    // "(l:-00042)" gives -42 and any other sign character leaves the value positive.
    if (std::sscanf(start, is32Bit ? "(l:%c%10lld)" : "(l:%c%5lld)", &sign, &parsed) != 2)
        return 0;
    *value = static_cast<int>(sign == '-' ? -parsed : parsed);
    return 2;
}

// Each value is preset to 1. ReadVariable writes only on success, so a failed read leaves that
// entry at 1.
void TQLT::ReadSpecialValues() {
    for (auto& value : SpecialValues)
        value = 1;
    for (int i = 0; i < 5; ++i) {
        VariableDesignator designator{kSpecialAddresses[i]};
        ReadVariable(designator, &SpecialValues[i]);
    }
}

// The low bits of the code index a table chosen by model. Model 2081 uses 4 bits and accepts
// 0..14. Model 2082 uses 5 bits and accepts 0..18; for example, code 0x25 masks to 5, which gives
// 17. Model 2083 uses a sparse list. Other models, or unlisted codes, give
// kRatedCurrentCodeUnknown and leave *amperes unchanged.
int TQLT::DecodeRatedCurrent(int configCode, int* amperes) const {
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
    return 0;
}

// Data sets 1, 2 and 3 lie below base at fixed offsets, so base 0x1000 with set 2 gives 0x10E0.
// Any other set number, 0 included, returns base itself.
std::uint16_t TQLT::DataSetAddress(std::uint16_t base, int dataSet) {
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

// A write to a read-only item is reported ahead of a type mismatch. Reads ignore readOnly.
int TQLT::CheckAccess(bool read, bool readOnly, bool typeMatches) {
    if (!read && readOnly)
        return kReadOnly;
    return typeMatches ? kOk : kWrongType;
}

// The scale picks the shift applied before dividing by 3120, and the low byte gives the sign. For
// example, scale 4 (shift 8) with 0x000C30FF gives 0x0C30 = 3120, so +1.0. An unknown scale or low
// byte gives kFrequencyCode and leaves *frequency unchanged.
int TQLT::DecodeFrequency(std::uint32_t value, float* frequency) const {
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
    const float magnitude = static_cast<float>(value >> shift) / 3120.0f;
    switch (value & 0xFF) {
        case 0:
            *frequency = 0.0f;
            return 0;
        case 1:
            *frequency = -magnitude;
            return 0;
        case 0xFF:
            *frequency = magnitude;
            return 0;
        default:
            return kFrequencyCode;
    }
}

// This uses the same low-byte coding as DecodeFrequency: 0 means stopped, 1 means -1 and 0xFF
// means +1. Any other low byte gives kDirectionCode.
int TQLT::DecodeDirection(int word, int* direction) {
    switch (word & 0xFF) {
        case 0:
            *direction = 0;
            return 0;
        case 1:
            *direction = -1;
            return 0;
        case 0xFF:
            *direction = 1;
            return 0;
        default:
            return kDirectionCode;
    }
}

// Each read wrapper passes its type tag with the read flag set, and AccessValue fills the caller's
// storage.
int TQLT::ReadLogicalBool(int id, int dataSet, std::uint8_t* value) {
    return AccessValue(id, dataSet, kTypeByte, value, true);
}
int TQLT::ReadLogicalInt(int id, int dataSet, int* value) {
    return AccessValue(id, dataSet, kTypeInt, value, true);
}
int TQLT::ReadLogicalFloat(int id, int dataSet, float* value) {
    return AccessValue(id, dataSet, kTypeFloat, value, true);
}
int TQLT::ReadLogicalText(int id, int dataSet, char* text) {
    return AccessValue(id, dataSet, kTypeText, text, true);
}
// Each write wrapper passes the address of its own parameter copy, with the read flag cleared.
int TQLT::WriteLogicalBool(int id, int dataSet, std::uint8_t value) {
    return AccessValue(id, dataSet, kTypeByte, &value, false);
}
int TQLT::WriteLogicalInt(int id, int dataSet, int value) {
    return AccessValue(id, dataSet, kTypeInt, &value, false);
}
int TQLT::WriteLogicalFloat(int id, int dataSet, float value) {
    return AccessValue(id, dataSet, kTypeFloat, &value, false);
}
int TQLT::WriteLogicalText(int id, int dataSet, const char* text) {
    return AccessValue(id, dataSet, kTypeText, const_cast<char*>(text), false);
}

}  // namespace korvane
