// The drive object's composite operations: the identity read at connection and the
// preparation of transfers.
#include <cstdlib>
#include <string>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/VariableNames.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

namespace {

// Logical variable numbers of the identity values read below.
constexpr int kVariableConfig = 0;
constexpr int kVariableRatedCurrent = 1;
constexpr int kVariableFirmware = 4;
constexpr int kVariableRatedVoltage = 43;
using namespace status;

}  // namespace

// Family 1 skips the whole read. Values are read in a fixed order: config, rated-current code,
// current, voltage and firmware. The first failure returns, and the values stored before it stay
// in the session.
DriveResult TQLT::ReadDriveIdentity() {
    if (settings_.Session.DriveFamily == 1)
        return kOk;
    // A negative link rate marks a link that failed at construction.
    if (settings_.Session.LinkBaudRate < 0)
        return kTextTooLongOrNoLink;
    int config = 0;
    if (const DriveStatus status = ReadLogicalInt(kVariableConfig, 0, &config); status != 0)
        return status;
    int code = -1;
    if (const DriveStatus status = ReadLogicalInt(kVariableRatedCurrent, 0, &code); status != 0)
        return status;
    settings_.Session.TakeRatedCurrentCode(code);
    // Model 2075 with code 12 looks in section "QLT2075" under key "12"; the default "-1.0" marks
    // a missing entry.
    const std::string entry =
        os::ReadProfileString(settings_.Profile.DataFilePath,
                              "QLT" + std::to_string(settings_.Session.ModelNumber),
                              std::to_string(code), "-1.0")
            .substr(0, 80);
    // Text that does not parse gives 0, not -1, so only a missing key or a literal -1 reports
    // unknown.
    const float current = std::strtof(entry.c_str(), nullptr);
    if (current == -1.0f)
        return kRatedCurrentUnknown;
    settings_.Session.TakeRatedCurrent(current);
    int voltageIndex = -1;
    if (const DriveStatus status = ReadLogicalInt(kVariableRatedVoltage, 0, &voltageIndex);
        status != 0)
        return status;
    // A voltage index outside the table is refused before it is used to index it.
    if (voltageIndex < 0 || voltageIndex >= static_cast<int>(std::size(kRatedVoltages)))
        return kVariantRefused;
    settings_.Session.TakeRatedVoltage(kRatedVoltages[voltageIndex]);
    char firmware[kLogicalTextSize] = {};
    if (const DriveStatus status = ReadLogicalText(kVariableFirmware, 0, firmware); status != 0)
        return status;
    settings_.Session.TakeFirmwareText(firmware);
    return kOk;
}

// Link test, digital mode ("B0") and control off ("A"), in that order. A failure reports the
// step's message number with its code and returns the code.
DriveStatus TQLT::PrepareTransfer(ProgressSink* progress) {
    const auto step = [progress](int text) {
        if (progress)
            progress->SetText(text);
    };
    // The returned code is the status of the failed step, or kLinkTestFailed for the link test.
    const auto fail = [this](PrepareFailure failed, DriveStatus code) {
        Report(host_, CoreMessage::Status(static_cast<int>(failed), code));
        return code;
    };
    step(13205);
    if (!TestLink())
        return fail(PrepareFailure::LinkTest, kLinkTestFailed);
    step(13207);
    if (const DriveStatus status = SendModeCommand("B0"); status != 0)
        return fail(PrepareFailure::DigitalMode, status);
    step(13208);
    if (const DriveStatus status = SendModeCommand("A"); status != 0)
        return fail(PrepareFailure::ControlOff, status);
    return kOk;
}

// Unlike PrepareTransfer, it first shows text 13203, reports nothing and drops the status codes.
TQLT::PrepareFailure TQLT::PrepareBlockTransfer(bool showProgress) {
    ProgressSink* progress = showProgress ? ProgressDialog() : nullptr;
    if (progress) {
        progress->SetText(13203);
        progress->SetText(13205);
    }
    if (!TestLink())
        return PrepareFailure::LinkTest;
    if (progress)
        progress->SetText(13207);
    if (SendModeCommand("B0") != kOk)
        return PrepareFailure::DigitalMode;
    if (progress)
        progress->SetText(13208);
    if (SendModeCommand("A") != kOk)
        return PrepareFailure::ControlOff;
    return PrepareFailure::None;
}

}  // namespace korvane
