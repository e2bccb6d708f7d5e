/*
 * Wraps one serial device for the Modbus master. Open parses the line definition, gets a device
 * through the replaceable opener and applies the settings, and keeps the device only when all
 * three succeed. Writes take their bytes from the fixed transmit area. Reads append to the fixed
 * receive area, with ReceiveCount giving how much of it holds reply bytes.
 */
#include "Comport.h"

#include <algorithm>

#include "platform/os/LineSettings.h"
#include "platform/os/PortNames.h"

namespace modbuslink {

std::unique_ptr<os::SerialDevice> OpenPortByName(const std::string& portName) {
    const auto path = os::PortDevicePath(portName);
    if (!path)
        return nullptr;
    return os::OpenTermiosDevice(*path);
}

SerialPort::SerialPort(ReceiveSettings settings) : receive_(settings), opener_(OpenPortByName) {}

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::SetDeviceOpener(DeviceOpener opener) {
    // An empty opener falls back to the name-based one, so opener_ is never empty.
    opener_ = opener ? std::move(opener) : DeviceOpener(OpenPortByName);
}

bool SerialPort::Open(const std::string& name, const std::string& definition) {
    if (open_)
        return true;
    // A definition that cannot be read fails the open instead of leaving the device on
    // whatever settings it had before.
    const auto settings = os::ParseLineDefinition(definition);
    if (!settings)
        return false;
    auto device = opener_(name);
    if (!device)
        return false;
    if (!device->Apply(*settings))
        return false;
    device_ = std::move(device);
    open_ = true;
    return true;
}

void SerialPort::Close() {
    device_.reset();
    open_ = false;
}

void SerialPort::Write(int n) {
    BytesWritten = 0;
    if (!open_ || n <= 0)
        return;
    // The byte count is cut to the area size, and the write's timeout grows with it: 8 bytes give
    // 500 + 2 * 8 = 516 ms.
    const auto size = std::min<std::uint32_t>(static_cast<std::uint32_t>(n), kAreaSize);
    const int timeout = kWriteBaseTimeoutMs + kWriteMsPerByte * static_cast<int>(size);
    BytesWritten = static_cast<std::uint32_t>(device_->Write(TransmitArea.data(), size, timeout));
}

std::uint32_t SerialPort::ReadAppend() {
    return ReadAppend(receive_.firstByteWaitMs);
}

std::uint32_t SerialPort::ReadAppend(int waitLimitMs) {
    if (!open_ || ReceiveCount >= kAreaSize)
        return ReceiveCount;
    // The caller's limit can only shorten the configured wait, never lengthen it; a negative limit
    // becomes 0.
    const int wait = std::clamp(waitLimitMs, 0, receive_.firstByteWaitMs);
    const std::size_t got =
        device_->Read(ReceiveArea.data() + ReceiveCount, kAreaSize - ReceiveCount, wait);
    // The min keeps the count within the free space even if the device reports more than was
    // asked.
    ReceiveCount +=
        static_cast<std::uint32_t>(std::min<std::size_t>(got, kAreaSize - ReceiveCount));
    return ReceiveCount;
}

void SerialPort::ClearReceive() {
    ReceiveCount = 0;
    const auto first = receive_.clearKeepsFirstByte ? ReceiveArea.begin() + 1 : ReceiveArea.begin();
    std::fill(first, ReceiveArea.end(), std::uint8_t{0});
}

void SerialPort::DiscardInput() {
    if (open_)
        device_->DiscardInput();
}

}  // namespace modbuslink
