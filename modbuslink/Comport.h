#pragma once
// The serial byte channel under the Modbus RTU master: one device opened by port name, a fixed
// transmit area from which a frame is written and a fixed receive area into which reply bytes
// are appended as they arrive. No thread and no framing of its own: the master decides when to
// write and when to read.
//
// How reads and clearing treat the receive area are settings the program gives at construction:
// by default a read returns at once and clearing empties the whole area.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/SerialDevice.h"

namespace modbuslink {

// How a port treats its receive area; the defaults suit a master that polls for its reply.
struct ReceiveSettings {
    // How long a read that finds nothing waits for the first byte, in ms; 0 returns at once.
    int firstByteWaitMs = 0;
    // Clearing the receive area leaves its first byte as it is.
    bool clearKeepsFirstByte = false;
};

class SerialPort {
  public:
    static constexpr std::uint32_t kAreaSize = 1024;
    // A write may take this long plus kWriteMsPerByte for every byte.
    static constexpr int kWriteBaseTimeoutMs = 500;
    static constexpr int kWriteMsPerByte = 2;

    // Opens the device that a port name stands for; nothing when it cannot be opened.
    using DeviceOpener =
        std::function<std::unique_ptr<os::SerialDevice>(const std::string& portName)>;

    explicit SerialPort(ReceiveSettings settings = {});
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port and applies the definition text ("9600,N,8,1"). On an open port it returns
    // true at once and applies nothing. False, with the port closed, when the device cannot be
    // opened or the definition cannot be read or applied.
    bool Open(const std::string& name, const std::string& definition);
    // Closes the device if it is open; the port is closed afterwards in any case.
    void Close();
    // Writes the first n bytes of the transmit area; BytesWritten holds what the device took.
    // Blocks at most kWriteBaseTimeoutMs + kWriteMsPerByte * n.
    void Write(int n);
    // Appends what has arrived to the receive area, at most up to its end; returns the new count.
    // Waits up to the settings' first-byte wait when nothing has arrived.
    std::uint32_t ReadAppend();
    // As ReadAppend, but waits no longer than `waitLimitMs` for the first byte (a caller whose
    // own wait ends sooner than the settings' wait).
    std::uint32_t ReadAppend(int waitLimitMs);
    // Empties the receive area (all but its first byte when the settings keep it).
    void ClearReceive();
    // Drops bytes the device has received but nobody has read yet.
    void DiscardInput();

    bool IsOpen() const { return open_; }
    const ReceiveSettings& Receive() const { return receive_; }

    // Replaces how port names become devices (tests map names to pseudo-terminals or fakes).
    void SetDeviceOpener(DeviceOpener opener);

    std::array<std::uint8_t, kAreaSize> TransmitArea{};
    std::array<std::uint8_t, kAreaSize> ReceiveArea{};
    std::uint32_t ReceiveCount = 0;
    std::uint32_t BytesWritten = 0;

  private:
    ReceiveSettings receive_;
    bool open_ = false;
    std::unique_ptr<os::SerialDevice> device_;
    DeviceOpener opener_;
};

// The usual opener: the port table of the settings store names the device path.
std::unique_ptr<os::SerialDevice> OpenPortByName(const std::string& portName);

}  // namespace modbuslink
