#include "korvane/drive/DriveSession.h"

namespace korvane {

namespace {

constexpr int kBaudRaisingTheFrequencyScale = 14400;

}  // namespace

void DriveSession::SelectFamilyOf(int model) {
    if (model >= 2080 && model <= 2088)
        DriveFamily = 0;
    else if (model >= 2070 && model <= 2079)
        DriveFamily = 1;
}

void DriveSession::ClearChoice() {
    ComPortNumber = -1;
    ModelNumber = -1;
}

void DriveSession::Choose(int port, int model) {
    OfflineFlag = port == 0 ? 1 : 0;
    ComPortNumber = port;
    ModelNumber = model;
}

void DriveSession::RunOffLine() {
    ComPortNumber = 0;
    OfflineFlag = 1;
}

void DriveSession::TakeLinkBaudRate(int baudRate) {
    LinkBaudRate = baudRate;
}

void DriveSession::LinkFailed() {
    ComPortNumber = -1;
    LinkBaudRate = -1;
}

void DriveSession::TakeFrequencyCode(int code) {
    if (code < 0 || code > 2)
        return;
    FrequencyScale = 2 << code;
    if (LinkBaudRate == kBaudRaisingTheFrequencyScale)
        FrequencyScale += FrequencyScale / 2;
}

void DriveSession::TakeRatedVoltage(int volts) {
    RatedVoltage = volts;
}

void DriveSession::TakeRatedCurrentCode(int code) {
    RatedCurrentCode = code;
}

void DriveSession::TakeChosenRatedCurrentCode(int code) {
    RatedCurrentCode = code;
    RatedCurrent = static_cast<float>(code) * 1.5f;
}

void DriveSession::ForgetRatedCurrentCode() {
    RatedCurrentCode = -1;
}

}  // namespace korvane
