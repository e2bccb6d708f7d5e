/*
 * Implements the part shared by every device object: retries, the last-error record, claiming and
 * configuring the COM port, and checking reply frames. A subclass's Open calls ClaimComPort, which
 * fills comPort_ and uartBase_. The subclass's single-attempt operations run inside Repeat.
 * Failures stay recorded until GetLastErrorText hands them out.
 */
#include "Qlt2082Com.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "ErrorTexts.h"
#include "PortTable.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kRepeatPauseMs = 100;
constexpr std::size_t kMaxErrorText = 1024;

}  // namespace

// The default pause blocks the calling thread; SetRetryPause replaces it.
CQlt2082Com::CQlt2082Com()
    : pause_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

CQlt2082Com::~CQlt2082Com() = default;

int CQlt2082Com::Repeat(const std::function<int()>& once) {
    int status = once();
    // At most six attempts with five pauses, about 500 ms of waiting when every attempt fails.
    for (int repeated = 0; status != kQltOk && repeated < kRepetitions; ++repeated) {
        pause_(kRepeatPauseMs);
        status = once();
    }
    return status;
}

int CQlt2082Com::WriteValue(int address, int value) {
    return Repeat([&] { return WriteValueOnce(address, value); });
}

int CQlt2082Com::ReadValue(int address, int* value) {
    return Repeat([&] { return ReadValueOnce(address, value); });
}

int CQlt2082Com::GetDriverVersion(int* version) {
    if (version)
        *version = 0;
    return kQltOk;
}

int CQlt2082Com::GetLastErrorText(char* buffer, int size) {
    const int code = lastErrorCode_;
    if (code != kQltOk && buffer && size > 0) {
        // size - 2 characters at most, as callers size their buffers for it; a buffer of one
        // byte gets the terminator only.
        const std::size_t room = size >= 2 ? static_cast<std::size_t>(size - 2) : 0;
        const std::size_t length = std::min(room, lastErrorText_.size());
        std::memcpy(buffer, lastErrorText_.data(), length);
        buffer[length] = '\0';
    }
    // Cleared even when no buffer was given, so each failure is handed out only once.
    lastErrorCode_ = kQltOk;
    lastErrorText_.clear();
    return code;
}

void CQlt2082Com::SetLastErrorText(int code, const std::string& text) {
    lastErrorCode_ = code;
    lastErrorText_ = text.substr(0, kMaxErrorText);
}

int CQlt2082Com::ConfigurePort(int baudRate) {
    // Without a claimed port the recorded text carries EBADF.
    const int error = comPort_ ? comPort_->Configure(baudRate) : EBADF;
    if (error == 0)
        return kQltOk;
    SetLastErrorText(kQltCannotConfigure, qlt2082::FillText(qlt2082::kTextCannotConfigure, error));
    return kQltCannotConfigure;
}

int CQlt2082Com::ClaimComPort(const char* portName, int baudRate, int acceptedPorts,
                              const qlt2082::ComPortOpener& opener) {
    const auto port = qlt2082::FindAcceptedPort(portName, acceptedPorts);
    if (!port) {
        SetLastErrorText(kQltPortNotSupported, qlt2082::kTextPortNotSupported);
        return kQltPortNotSupported;
    }
    // Set before opening so that the cannot-open text names the path; it stays set when opening
    // fails.
    portDevicePath_ = port->devicePath;
    int error = 0;
    auto claimed = opener(port->name, error);
    if (!claimed) {
        SetLastErrorText(kQltCannotOpen,
                         qlt2082::FillText(qlt2082::kTextCannotOpen, portDevicePath_, error));
        return kQltCannotOpen;
    }
    // The port is kept even when configuring fails; uartBase_ is set only after configuring
    // succeeds.
    comPort_ = std::move(claimed);
    if (const int status = ConfigurePort(baudRate); status != kQltOk)
        return status;
    uartBase_ = port->uartBase;
    return kQltOk;
}

int CQlt2082Com::NotOpen() {
    SetLastErrorText(kQltNoLink, qlt2082::kTextNotOpen);
    return kQltNoLink;
}

int CQlt2082Com::CheckReply(int address, const unsigned char* reply, int* value) {
    bool clean = true;
    // Each of the six fields arrives as three equal copies; one differing byte fails the whole
    // frame.
    for (int field = 0; field < 6; ++field) {
        const unsigned char* copies = reply + 3 * field;
        clean = clean && copies[0] == copies[1] && copies[1] == copies[2];
    }
    // High address byte from field 1, low from field 2: address 0x1234 needs 0x12 at offset 3 and
    // 0x34 at offset 6.
    const int echoed = reply[3] * 256 + reply[6];
    if (!clean || echoed != (address & 0xFFFF)) {
        SetLastErrorText(kQltBadReply, qlt2082::kTextBadReply);
        return kQltBadReply;
    }
    if (value)
        *value = reply[9] * 256 + reply[12];
    return kQltOk;
}
