// The curve recorder's read of one value: a logical variable by name on a 208x drive, an
// address text on a 207x drive; and the five values read before a recording.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/LogicalVariableAccess.h"
#include "korvane/drive/TComThread.h"
#include "korvane/drive/TextExchange.h"
#include "korvane/drive/VariableNames.h"
#include "platform/runtime/EventLoop.h"

namespace korvane {

namespace {

using namespace status;

constexpr int kCurveFirstWait = 16;
constexpr int kCurveReplyWindow = 40;
constexpr int kCurveReplyEnough = 10;
constexpr int kFailurePause = 10;
constexpr std::size_t kReplyDigits = 5;
constexpr std::size_t kWideReplyDigits = 10;
constexpr const char* kSpecialAddresses[] = {"0x1ce", "0xe30", "0xe32", "0x1d0", "0x1d2"};

}  // namespace

DriveResult LogicalVariableAccess::ReadVariable(VariableDesignator& designator, int* value) {
    int result = 0;
    if (Is208x()) {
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
    reply[19] = '\0';
    // "(l:", the sign ('+', '-' or a blank), five digits (a 32-bit value: up to ten), ")".
    const char* start = std::strstr(reply, "(l:");
    if (!start)
        return false;
    const char sign = start[3];
    std::size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(start[4 + digits])))
        ++digits;
    if ((sign != '+' && sign != '-' && sign != ' ') || digits < kReplyDigits ||
        digits > (is32Bit ? kWideReplyDigits : kReplyDigits) || start[4 + digits] != ')')
        return false;
    // Ten digits hold more than a 32-bit value: such a number is refused, not wrapped.
    const long long parsed = std::strtoll(start + 4, nullptr, 10);
    const long long signedValue = sign == '-' ? -parsed : parsed;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return false;
    *value = static_cast<int>(signedValue);
    return true;
}

void LogicalVariableAccess::ReadSpecialValues(std::array<std::int32_t, 5>& values) {
    values.fill(1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        VariableDesignator designator{kSpecialAddresses[i]};
        ReadVariable(designator, &values[i]);
    }
}

}  // namespace korvane
