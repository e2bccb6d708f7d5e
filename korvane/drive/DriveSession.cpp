/*
 * Carries out the named steps that alone write the session's fields: the start dialog's choice,
 * the state of the link, and the ratings read from a drive or from a file header. Most steps set
 * their fields as given; the frequency scale and the rated voltage after a write are worked out by
 * a small rule. AfterRatedVoltageWrite applies a step to a copy, so callers can foresee ratings
 * without changing the live session.
 */
#include "korvane/drive/DriveSession.h"

#include <iterator>
#include <utility>

#include "korvane/drive/LogicalVariableTable.h"

namespace korvane {

namespace {

constexpr int kBaudRaisingTheFrequencyScale = 14400;

}  // namespace

void DriveSession::SelectFamilyOf(int model) {
    if (model >= 2080 && model <= 2088)
        DriveFamily.Set(0);
    else if (model >= 2070 && model <= 2079)
        DriveFamily.Set(1);
}

void DriveSession::ClearChoice() {
    ComPortNumber.Set(-1);
    ModelNumber.Set(-1);
}

void DriveSession::Choose(int port, int model) {
    OfflineFlag.Set(port == 0 ? 1 : 0);
    ComPortNumber.Set(port);
    ModelNumber.Set(model);
}

void DriveSession::RunOffLine() {
    ComPortNumber.Set(0);
    OfflineFlag.Set(1);
}

void DriveSession::TakeLinkBaudRate(int baudRate) {
    LinkBaudRate.Set(baudRate);
}

void DriveSession::LinkFailed() {
    ComPortNumber.Set(-1);
    LinkBaudRate.Set(-1);
}

void DriveSession::TakeFrequencyCode(int code) {
    if (code < 0 || code > 2)
        return;
    // Codes 0, 1 and 2 shift to 2, 4 and 8; at 14400 baud code 1 gives 4, then 4 + 4 / 2 = 6.
    FrequencyScale.Set(2 << code);
    if (LinkBaudRate == kBaudRaisingTheFrequencyScale)
        FrequencyScale.Set(FrequencyScale + FrequencyScale / 2);
}

void DriveSession::TakeRatedVoltage(int volts) {
    RatedVoltage.Set(volts);
}

void DriveSession::TakeDriveVoltage(int volts) {
    DriveVoltage.Set(volts);
}

int DriveSession::RatedVoltageAfterWrite(int step) const {
    // On a converting model step 1 gives 400; step 3 or -1 keeps the present rated voltage.
    if (!ConvertsVoltage(ModelNumber) || step < 0 ||
        step >= static_cast<int>(std::size(kRatedVoltages)))
        return RatedVoltage;
    return kRatedVoltages[step];
}

DriveSession DriveSession::AfterRatedVoltageWrite(int step) const {
    // A copy, so the session itself keeps its ratings until the write has really been taken.
    DriveSession rated = *this;
    rated.TakeRatedVoltageWrite(step);
    return rated;
}

void DriveSession::TakeRatedVoltageWrite(int step) {
    RatedVoltage.Set(RatedVoltageAfterWrite(step));
}

void DriveSession::TakeRatedCurrentCode(int code) {
    RatedCurrentCode.Set(code);
}

void DriveSession::TakeChosenRatedCurrentCode(int code) {
    RatedCurrentCode.Set(code);
    // Code 4, for instance, gives a rated current of 6.0 A.
    RatedCurrent.Set(static_cast<float>(code) * 1.5f);
}

void DriveSession::ForgetRatedCurrentCode() {
    RatedCurrentCode.Set(-1);
}

void DriveSession::TakeRatedCurrent(float amperes) {
    RatedCurrent.Set(amperes);
}

void DriveSession::ForgetRatedCurrent() {
    RatedCurrentCode.Set(-1);
    RatedCurrent.Set(-1.0f);
}

void DriveSession::TakeFirmwareText(std::string text) {
    FirmwareText.Set(std::move(text));
}

void DriveSession::TakeParHeader(int model, int volts, int currentCode, int baudRate,
                                 std::optional<float> current, std::string firmware) {
    ModelNumber.Set(model);
    RatedVoltage.Set(volts);
    RatedCurrentCode.Set(currentCode);
    LinkBaudRate.Set(baudRate);
    // A header without a rated current leaves the one already held.
    if (current)
        RatedCurrent.Set(*current);
    FirmwareText.Set(std::move(firmware));
}

}  // namespace korvane
