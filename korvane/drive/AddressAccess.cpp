// The address access of both drive series: the 208x through one request of the worker of the
// communication thread, the 207x by its "l=" read.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/ReplyNumbers.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread.h"
#include "korvane/drive/TextExchange.h"

namespace korvane {

namespace {

using namespace status;

// The pause after the worker is started and before its first poll. It is not counted against
// kWorkerPollLimit.
constexpr int kWorkerStartWait = 50;
constexpr int kWorkerPollWait = 10;
// The worker's device exchange ends on its own time-outs; the window thread polls this long
// before it waits for the end outright.
constexpr int kWorkerPollLimit = 10000;
constexpr int kReadReply = 19;

}  // namespace

// Family 0 is the 208x. Every other value takes the 207x paths of ReadAddress, WorkerWrite, Word
// and Long.
bool LogicalVariableAccess::Is208x() const {
    return settings_.Session.DriveFamily == 0;
}

void LogicalVariableAccess::Sleep(int ms) {
    exchange_.Sleep(ms);
}

// The worker reads RequestOperation, RequestAddress and RequestValue, so callers set them before
// this call. Polling stops once 10000 ms of 10 ms sleeps have passed, and WaitFor then blocks
// until the worker ends.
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

// The result depends on the series. On the 208x it is kOk or kRequestFailed. On the 207x it is 1
// for a value read and 0 otherwise. Without a thread it is kRequestFailed for both.
DriveResult LogicalVariableAccess::ReadAddress(std::uint16_t address, int* value, bool is32Bit) {
    if (!thread_)
        return kRequestFailed;
    // A 32-bit value is two 16-bit reads, at `address` and `address + 2`. The first failed read is
    // returned and `*value` is left untouched.
    if (is32Bit) {
        int first = 0;
        int second = 0;
        const DriveResult status = ReadAddress(address, &first, false);
        if (Is208x() ? status != 0 : status != 1)
            return status;
        const DriveResult last =
            ReadAddress(static_cast<std::uint16_t>(address + 2), &second, false);
        if (Is208x() ? last != 0 : last != 1)
            return last;
        // The word order differs by series. With words 0x0001 then 0x2345, the 208x gives
        // 0x00012345 and the 207x gives 0x23450001.
        const std::uint32_t high = static_cast<std::uint32_t>(Is208x() ? first : second);
        const std::uint32_t low = static_cast<std::uint32_t>(Is208x() ? second : first);
        *value = static_cast<int>((high << 16) | (low & 0xFFFF));
        return last;
    }
    if (Is208x()) {
        // Operation 1 asks the worker to read; WorkerWrite uses 0 to write.
        thread_->RequestOperation = 1;
        thread_->RequestAddress = address;
        const DriveStatus status = RunWorker();
        if (status == kOk)
            *value = thread_->RequestValue;
        return status == kOk ? kOk : kRequestFailed;
    }
    char command[16];
    // For example, address 0x0B30 is sent as "l=0b30\r".
    std::snprintf(command, sizeof command, "l=%04x\r", address);
    // "(l:", the number, ")": one value read, else none.
    const std::string reply = exchange_.Exchange(command, ReplyEnd::ClosedBy(')'), kReadReply);
    const std::string_view text(reply);
    // The number must follow "(l:" and end at ')' within the int32 range. Any other reply gives 0
    // and leaves `*value` unchanged.
    const auto number = text.starts_with("(l:")
                            ? ReplyNumber(text.substr(3), ')', INT32_MIN, INT32_MAX)
                            : std::nullopt;
    if (!number)
        return 0;
    *value = static_cast<int>(*number);
    return 1;
}

// Writing goes only through the 208x worker. The high word goes to `address` and the low word to
// `address + 2`, matching the read order. A failed high write stops before the low word.
DriveStatus LogicalVariableAccess::WorkerWrite(std::uint16_t address, int value, bool is32Bit) {
    if (!Is208x() || !thread_)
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

// The read result becomes a DriveStatus. On the 207x, 1 gives kOk and stores only the low 16 bits;
// anything else gives kNoReply.
DriveStatus LogicalVariableAccess::Word(std::uint16_t address, int* value) {
    int word = 0;
    const DriveResult status = ReadAddress(address, &word, false);
    if (Is208x()) {
        if (status == kOk)
            *value = word;
        return status.Status();
    }
    if (status != 1)
        return kNoReply;
    *value = word & 0xFFFF;
    return kOk;
}

DriveStatus LogicalVariableAccess::Long(std::uint16_t address, int* value) {
    // ReadAddress writes `*value` only after both reads succeed.
    const DriveResult read = ReadAddress(address, value, true);
    if (Is208x())
        return read.Status();
    return read == 1 ? kOk : kNoReply;
}

}  // namespace korvane
