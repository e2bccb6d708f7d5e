/*
 * Opens COM ports on termios serial devices. OpenSerialComPort maps the name to a device path,
 * opens the device and wraps it in SerialComPort. That class builds the UART register view over
 * the same device and applies line settings in Configure.
 */
#include "ComPort.h"

#include <cerrno>

#include "platform/os/LineSettings.h"
#include "platform/os/PortNames.h"
#include "platform/os/SerialDevice.h"
#include "platform/os/TermiosUart.h"

namespace qlt2082 {

namespace {

class SerialComPort : public ComPort {
  public:
    explicit SerialComPort(std::unique_ptr<os::SerialDevice> device)
        : device_(std::move(device)), registers_(os::MakeTermiosUart(*device_)) {}

    int Configure(int baudRate) override {
        // A zero or negative rate is refused before the device is touched.
        if (baudRate <= 0)
            return EINVAL;
        os::LineSettings settings;
        settings.baudRate = static_cast<std::uint32_t>(baudRate);
        if (!device_->Apply(settings))
            return errno != 0 ? errno : EINVAL;
        device_->SetModemLines(true, true);  // a pseudo-terminal has none: no error
        return 0;
    }

    os::UartRegisters& Registers() override { return *registers_; }

    // A serial device has no handle a driver on this system could use.
    std::uint32_t Handle() const override { return 0; }

  private:
    std::unique_ptr<os::SerialDevice> device_;
    std::unique_ptr<os::UartRegisters> registers_;
};

}  // namespace

std::unique_ptr<ComPort> OpenSerialComPort(const std::string& portName, int& errorCode) {
    const auto path = os::PortDevicePath(portName);
    if (!path) {
        // A name without a device path reports ENOENT.
        errorCode = ENOENT;
        return nullptr;
    }
    // Cleared so that a stale errno is not reported; an open that fails without setting errno
    // gives EBUSY.
    errno = 0;
    auto device = os::OpenTermiosDevice(*path);
    if (!device) {
        errorCode = errno != 0 ? errno : EBUSY;
        return nullptr;
    }
    return std::make_unique<SerialComPort>(std::move(device));
}

}  // namespace qlt2082
