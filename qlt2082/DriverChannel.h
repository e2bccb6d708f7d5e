#pragma once
// The channel to the QLT2082 kernel driver: the driver is opened by its device path and takes
// requests by control code, each with an input and an output buffer (all 32-bit fields
// little-endian). No such driver exists on Linux: the library's opener reports it as not
// installed. Tests open channels of their own that serve the requests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qlt2082 {

constexpr const char* kDriverDevicePath = "\\\\.\\QLT20821";

// Control codes: device type 0x22, buffered transfer, any access; functions 0x801 to 0x803.
constexpr std::uint32_t IoctlReadValue = 0x222004;   // in: 16 bytes; out: the 18-byte reply
constexpr std::uint32_t IoctlWriteValue = 0x222008;  // in: 16 bytes; out: none
constexpr std::uint32_t IoctlGetVersion = 0x22200C;  // in: none; out: 5 ASCII digits

class DriverChannel {
  public:
    virtual ~DriverChannel() = default;
    // Passes one request; false when the driver refuses it. `output` has `outputSize` bytes.
    virtual bool Control(std::uint32_t code, const std::vector<std::uint8_t>& input,
                         std::uint8_t* output, std::size_t outputSize) = 0;
};

// Opens the driver by device path. Returns nothing and sets `errorCode` when it cannot.
using DriverOpener =
    std::function<std::unique_ptr<DriverChannel>(const std::string& devicePath, int& errorCode)>;

// The library's opener: no kernel driver is installed on this system (ENOENT, 2).
std::unique_ptr<DriverChannel> OpenInstalledDriver(const std::string& devicePath, int& errorCode);

// The 16-byte input of a read or write request: UART base, address, value, COM port handle.
std::vector<std::uint8_t> DriverRequest(std::uint32_t uartBase, std::uint32_t address,
                                        std::uint32_t value, std::uint32_t portHandle);

}  // namespace qlt2082
