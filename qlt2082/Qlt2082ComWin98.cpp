/*
 * Talks to the interface device by reading and writing the UART registers of the claimed port, at
 * offsets from uartBase_, which is nonzero only while the object is open. Every exchange starts in
 * ResetLink, which quiets the UART and drains old input. Each request byte then goes through
 * SendByte's DTR and ACK hand-shake. A read then takes the 18-byte reply in ReceiveReply and hands
 * it to CheckReply. Every wait for a byte goes through WaitForByte, which is bounded by both
 * limits_.pollsPerByte and limits_.waitPerByteMs.
 */
#include "Qlt2082ComWin98.h"

#include <chrono>

#include "ErrorTexts.h"
#include "platform/os/ThreadPriority.h"

namespace {

constexpr std::uint8_t kEnq = 0x05;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kAck = 0x06;
// Draining stops early at a zero byte.
constexpr std::uint8_t kEndOfStaleInput = 0x00;
// Each byte is written in every one of these passes, even after an earlier pass saw its ACK.
constexpr int kPassesPerByte = 3;
constexpr int kComPorts = 3;

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CQlt2082ComWin98::CQlt2082ComWin98(qlt2082::ComPortOpener opener, qlt2082::LinkLimits limits)
    : opener_(std::move(opener)), limits_(std::move(limits)) {
    // A LinkLimits without a clock falls back to the steady clock, so clockMs can be called
    // unchecked from here on.
    if (!limits_.clockMs)
        limits_.clockMs = SteadyMs;
}

CQlt2082ComWin98::~CQlt2082ComWin98() = default;

int CQlt2082ComWin98::Open(const char* portName, int baudRate) {
    return ClaimComPort(portName, baudRate, kComPorts, opener_);
}

int CQlt2082ComWin98::Close() {
    comPort_.reset();
    uartBase_ = 0;
    return kQltOk;
}

// Callers pass absolute register addresses; subtracting uartBase_ turns uartBase_ + os::kUartData
// into offset kUartData. This needs comPort_ to be set.
void CQlt2082ComWin98::PortOut(int port, std::uint8_t byte) {
    comPort_->Registers().Write(port - uartBase_, byte);
}

std::uint8_t CQlt2082ComWin98::PortIn(int port) {
    return comPort_->Registers().Read(port - uartBase_);
}

void CQlt2082ComWin98::RaiseDtr() {
    PortOut(uartBase_ + os::kUartModemControl, os::kModemControlDtr);
}

void CQlt2082ComWin98::DropDtr() {
    PortOut(uartBase_ + os::kUartModemControl, 0x00);
}

bool CQlt2082ComWin98::IsByteReady() {
    return (PortIn(uartBase_ + os::kUartLineStatus) & os::kLineStatusDataReady) != 0;
}

int CQlt2082ComWin98::WaitForByte() {
    const std::int64_t deadline = limits_.clockMs() + limits_.waitPerByteMs;
    // The deadline is checked after each poll, so the wait ends at whichever limit comes first;
    // with pollsPerByte 0 it fails at once.
    for (int poll = 0; poll < limits_.pollsPerByte; ++poll) {
        if (IsByteReady())
            return kQltOk;
        if (limits_.clockMs() >= deadline)
            break;
    }
    SetLastErrorText(kQltNoLink, qlt2082::kTextLinkBroken);
    return kQltNoLink;
}

int CQlt2082ComWin98::ResetLink() {
    PortOut(uartBase_ + os::kUartInterruptEnable, 0x00);
    PortOut(uartBase_ + os::kUartFifoControl, 0x00);
    RaiseDtr();
    // With staleBytes 2000, the loop reads 2000 nonzero bytes and fails if a 2001st is still
    // ready.
    for (int drained = 0; IsByteReady(); ++drained) {
        if (drained == limits_.staleBytes) {
            SetLastErrorText(kQltNoLink, qlt2082::kTextLinkBroken);
            return kQltNoLink;
        }
        if (PortIn(uartBase_ + os::kUartData) == kEndOfStaleInput)
            break;
    }
    return kQltOk;
}

// Each pass ends at the device's ACK or when the wait for it runs out; other bytes are stray
// and dropped, and a pass that meets more of them than the stale-input limit, or for longer than
// the wait for one byte, ends as well. A byte that no pass saw acknowledged never reached the
// device: the exchange fails with the time-out's status instead of going on as if it had.
int CQlt2082ComWin98::SendByte(std::uint8_t byte) {
    bool acknowledged = false;
    for (int pass = 0; pass < kPassesPerByte; ++pass) {
        DropDtr();
        PortOut(uartBase_ + os::kUartData, byte);
        RaiseDtr();
        const std::int64_t passEnd = limits_.clockMs() + limits_.waitPerByteMs;
        // Each pass reads at most staleBytes + 1 bytes. A byte other than ACK is dropped, and the
        // loop then waits for the next one.
        for (int stray = 0; stray <= limits_.staleBytes && limits_.clockMs() < passEnd; ++stray) {
            RaiseDtr();
            if (WaitForByte() != kQltOk)
                break;
            if (PortIn(uartBase_ + os::kUartData) == kAck) {
                // The flag survives later passes, so one ACK in any pass is enough.
                acknowledged = true;
                break;
            }
        }
    }
    if (acknowledged)
        return kQltOk;
    SetLastErrorText(kQltNoLink, qlt2082::kTextLinkBroken);
    return kQltNoLink;
}

int CQlt2082ComWin98::ReceiveReply(std::uint8_t (&reply)[18]) {
    // Each reply byte is read with DTR raised and answered with ACK. A time-out returns early,
    // leaving the rest of reply as it was.
    for (std::uint8_t& byte : reply) {
        RaiseDtr();
        if (const int status = WaitForByte(); status != kQltOk)
            return status;
        byte = PortIn(uartBase_ + os::kUartData);
        DropDtr();
        PortOut(uartBase_ + os::kUartData, kAck);
    }
    return kQltOk;
}

int CQlt2082ComWin98::SendRequest(const std::uint8_t* bytes, int count) {
    // The link is reset once per request, not per byte, and the first byte left without an ACK
    // ends the request.
    if (const int status = ResetLink(); status != kQltOk)
        return status;
    for (int i = 0; i < count; ++i) {
        if (const int status = SendByte(bytes[i]); status != kQltOk)
            return status;
    }
    return kQltOk;
}

int CQlt2082ComWin98::WriteValueOnce(int address, int value) {
    os::RaisedThreadPriority raised;
    if (uartBase_ == 0)
        return NotOpen();
    // Only the low 16 bits of address and value go out, high byte first; address 0x1234 with value
    // 0x0056 sends STX 12 34 00 56 ETX.
    const std::uint8_t request[] = {kStx,
                                    static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address),
                                    static_cast<std::uint8_t>(value >> 8),
                                    static_cast<std::uint8_t>(value),
                                    kEtx};
    return SendRequest(request, 6);
}

int CQlt2082ComWin98::ReadValueOnce(int address, int* value) {
    os::RaisedThreadPriority raised;
    std::uint8_t reply[18] = {};
    if (uartBase_ == 0)
        return NotOpen();
    // For address 0x1234 this sends ENQ 12 34 ETX.
    const std::uint8_t request[] = {kEnq, static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address), kEtx};
    if (const int status = SendRequest(request, 4); status != kQltOk)
        return status;
    if (const int status = ReceiveReply(reply); status != kQltOk)
        return status;
    return CheckReply(address, reply, value);
}
