/*
 * Supplies the library's driver opener, which always fails with ENOENT, and packs the 16-byte
 * request input.
 */
#include "DriverChannel.h"

#include <cerrno>

namespace qlt2082 {

std::unique_ptr<DriverChannel> OpenInstalledDriver(const std::string& /*devicePath*/,
                                                   int& errorCode) {
    errorCode = ENOENT;
    return nullptr;
}

std::vector<std::uint8_t> DriverRequest(std::uint32_t uartBase, std::uint32_t address,
                                        std::uint32_t value, std::uint32_t portHandle) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t field : {uartBase, address, value, portHandle}) {
        // Low byte first: a base of 0x3F8 becomes F8 03 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(field >> shift));
    }
    return bytes;
}

}  // namespace qlt2082
