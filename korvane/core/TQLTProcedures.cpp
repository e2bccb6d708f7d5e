// The drive object's composite operations: the memory write test, the identity read at
// connection and the preparation of transfers.
#include <cstdlib>
#include <string>

#include "korvane/core/CoreHost.h"
#include "korvane/core/DriveStatus.h"
#include "korvane/core/SystemSettings.h"
#include "korvane/core/TQLT.h"
#include "korvane/core/TSprache.h"
#include "korvane/core/VariableNames.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

namespace {

// The low byte of the word at this address selects which memory address the write test uses.
constexpr std::uint16_t kDriveTypeAddress = 0x8000;
constexpr int kVariableConfig = 0;
constexpr int kVariableRatedCurrent = 1;
constexpr int kVariableFirmware = 4;
constexpr int kVariableRatedVoltage = 43;
// Variable 43 holds an index into this list, and an index outside 0..2 gives kVariantRefused.
constexpr int kRatedVoltages[] = {230, 400, 440};
using namespace status;

}  // namespace

// The test writes the inverted low byte of the test address and reads it back. For example, 0x5A
// is written as 0xA5. Only after a matching read-back is the original byte written again and true
// returned.
bool TQLT::CheckMemoryWritable() {
    TestLink();
    int driveType = 0;
    ReadWord(kDriveTypeAddress, &driveType);
    const std::uint16_t testAddress = (driveType & 0xFF) == 0x2B ? 0x9FFF : 0x8FFE;
    int original = 0;
    ReadWord(testAddress, &original);
    const int v = original & 0xFF;
    const int inverted = ~v & 0xFF;
    WriteMemoryWord(testAddress, inverted, true);
    int readBack = ~inverted;  // a failed read must not pass for the written value
    ReadWord(testAddress, &readBack);
    if ((readBack & 0xFF) != inverted)
        return false;
    WriteMemoryWord(testAddress, v, true);
    return true;
}

// Family 1 returns 0 without reading anything, and a negative baud rate means no link. Each step
// stops at the first failing read, and settings already updated by earlier steps keep their new
// values.
int TQLT::ReadDriveIdentity() {
    if (settings_.DriveFamily == 1)
        return 0;
    if (settings_.LinkBaudRate < 0)
        return kTextTooLongOrNoLink;
    int config = 0;
    if (const int status = ReadLogicalInt(kVariableConfig, 0, &config); status != 0)
        return status;
    int code = -1;
    if (const int status = ReadLogicalInt(kVariableRatedCurrent, 0, &code); status != 0)
        return status;
    settings_.MotorData.RatedCurrentCode = code;
    // The rated current is looked up in section "QLT" plus the model number, under the code as
    // key. For example, model 2082 with code 5 uses section "QLT2082", key "5". The default "-1.0"
    // marks a missing entry.
    const std::string entry =
        os::ReadProfileString(settings_.DataFilePath, "QLT" + std::to_string(settings_.ModelNumber),
                              std::to_string(code), "-1.0")
            .substr(0, 80);
    const float current = std::strtof(entry.c_str(), nullptr);
    if (current == -1.0f)
        return kRatedCurrentUnknown;
    settings_.MotorData.RatedCurrent = current;
    int voltageIndex = -1;
    if (const int status = ReadLogicalInt(kVariableRatedVoltage, 0, &voltageIndex); status != 0)
        return status;
    if (voltageIndex < 0 || voltageIndex >= static_cast<int>(std::size(kRatedVoltages)))
        return kVariantRefused;
    settings_.MotorData.RatedVoltage = kRatedVoltages[voltageIndex];
    char firmware[kLogicalTextSize] = {};
    if (const int status = ReadLogicalText(kVariableFirmware, 0, firmware); status != 0)
        return status;
    settings_.FirmwareText = firmware;
    return 0;
}

// The steps run in a fixed order: link test, "B0", then "A". The first failure is reported to the
// host with its stage and code and ends the run, so later commands are not sent. Each step first
// shows its text id when a progress sink is given.
int TQLT::PrepareTransfer(ProgressSink* progress) {
    const auto step = [progress](int text) {
        if (progress)
            progress->SetText(text);
    };
    const auto fail = [this](PrepareFailure failed, int code) {
        Report(host_, CoreMessage::Status(static_cast<int>(failed), code));
        return code;
    };
    step(13205);
    if (!TestLink())
        return fail(PrepareFailure::LinkTest, kLinkTestFailed);
    step(13207);
    if (const int status = SendModeCommand("B0"); status != 0)
        return fail(PrepareFailure::DigitalMode, status);
    step(13208);
    if (const int status = SendModeCommand("A"); status != 0)
        return fail(PrepareFailure::ControlOff, status);
    return 0;
}

// This runs the same sequence as PrepareTransfer, but it only returns the failing stage and
// reports nothing to the host. Progress texts appear only when showProgress is set and
// ProgressDialog is not null.
TQLT::PrepareFailure TQLT::PrepareBlockTransfer(bool showProgress) {
    ProgressSink* progress = showProgress ? ProgressDialog : nullptr;
    if (progress) {
        progress->SetText(13203);
        progress->SetText(13205);
    }
    if (!TestLink())
        return PrepareFailure::LinkTest;
    if (progress)
        progress->SetText(13207);
    if (SendModeCommand("B0") != 0)
        return PrepareFailure::DigitalMode;
    if (progress)
        progress->SetText(13208);
    if (SendModeCommand("A") != 0)
        return PrepareFailure::ControlOff;
    return PrepareFailure::None;
}

}  // namespace korvane
