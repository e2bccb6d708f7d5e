#include "Qlt2082ComWin2000.h"

#include <cctype>

#include "ErrorTexts.h"

namespace {

constexpr int kComPorts = 2;
constexpr std::size_t kReplySize = 18;
constexpr std::size_t kVersionDigits = 5;

}  // namespace

CQlt2082ComWin2000::CQlt2082ComWin2000(qlt2082::ComPortOpener portOpener,
                                       qlt2082::DriverOpener driverOpener)
    : portOpener_(std::move(portOpener)), driverOpener_(std::move(driverOpener)) {}

CQlt2082ComWin2000::~CQlt2082ComWin2000() = default;

std::unique_ptr<qlt2082::DriverChannel> CQlt2082ComWin2000::OpenDriver() {
    int error = 0;
    auto channel = driverOpener_(driverDevicePath_, error);
    if (!channel)
        SetLastErrorText(kQltCannotOpen,
                         qlt2082::FillText(qlt2082::kTextCannotOpen, driverDevicePath_, error));
    return channel;
}

std::uint32_t CQlt2082ComWin2000::PortHandle() const {
    return comPort_ ? comPort_->Handle() : 0;
}

// A failure after the port was claimed leaves it claimed until Close, as callers close the
// object after a failed Open.
int CQlt2082ComWin2000::Open(const char* portName, int baudRate) {
    if (const int status = ClaimComPort(portName, baudRate, kComPorts, portOpener_);
        status != kQltOk)
        return status;
    driver_ = OpenDriver();
    return driver_ ? kQltOk : kQltCannotOpen;
}

int CQlt2082ComWin2000::Close() {
    driver_.reset();
    comPort_.reset();
    uartBase_ = 0;
    return kQltOk;
}

int CQlt2082ComWin2000::WriteValueOnce(int address, int value) {
    if (!driver_)
        return NotOpen();
    const auto request = qlt2082::DriverRequest(static_cast<std::uint32_t>(uartBase_),
                                                static_cast<std::uint32_t>(address),
                                                static_cast<std::uint32_t>(value), PortHandle());
    if (!driver_->Control(qlt2082::IoctlWriteValue, request, nullptr, 0)) {
        SetLastErrorText(kQltRequestFailed, qlt2082::kTextWriteFailed);
        return kQltRequestFailed;
    }
    return kQltOk;
}

// The frame check decides whether a reply is good; how many bytes the driver says it
// delivered is not consulted.
int CQlt2082ComWin2000::ReadValueOnce(int address, int* value) {
    if (!driver_)
        return NotOpen();
    unsigned char reply[kReplySize] = {};
    const auto request =
        qlt2082::DriverRequest(static_cast<std::uint32_t>(uartBase_),
                               static_cast<std::uint32_t>(address), 0, PortHandle());
    if (!driver_->Control(qlt2082::IoctlReadValue, request, reply, kReplySize))
        return NotOpen();  // a refused read counts as a link that is not open
    return CheckReply(address, reply, value);
}

// Works on a driver handle of its own, whether the object is open or not.
int CQlt2082ComWin2000::GetDriverVersion(int* version) {
    const auto channel = OpenDriver();
    if (!channel)
        return kQltCannotOpen;
    unsigned char digits[kVersionDigits] = {};
    if (!channel->Control(qlt2082::IoctlGetVersion, {}, digits, kVersionDigits)) {
        SetLastErrorText(kQltRequestFailed, qlt2082::kTextVersionFailed);
        if (version)
            *version = 0;
        return kQltRequestFailed;
    }
    int number = 0;
    for (std::size_t i = 0; i < kVersionDigits && std::isdigit(digits[i]); ++i)
        number = number * 10 + (digits[i] - '0');
    if (version)
        *version = number;
    return kQltOk;
}
