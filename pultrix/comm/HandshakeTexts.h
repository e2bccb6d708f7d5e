#pragma once
// The texts the connect handshake makes of the drive's registers: the software version text, the
// device file name, the rated current and the generic type text and rated power of a size code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace comm {

// The version text of the version words W1 and W2 (0 when the drive gave only one word).
// Release letter bits 14-15 ("V", "P", "B", "A"), major bits 8-13, minor bits 0-7 with at least
// two digits; a non-zero W2 adds "-" and its two sub-numbers (bits 8-13 and 0-7, two digits
// each). Devices named "SLQ" show only "V" and the minor number, and join the sub-numbers
// without a dot: V10-0102; every other device: V4.10-01.02.
std::string VersionText(std::string_view deviceName, std::uint16_t w1, std::uint16_t w2);

// The automatic device file of a unit: the folder, a backslash, the device name, the version
// text and ".csv".
std::string DeviceFilePath(std::string_view programDirectory, std::string_view deviceName,
                           std::string_view versionText);

// The rated current of a register that holds tenths of an ampere: whole amperes, at least four
// digits ("0045" for 455, "2048" for 20480).
std::string RatedCurrentText(std::uint16_t tenths);

// True when a size code is decoded generically because its bits 8-11 are all set.
constexpr bool IsGenericSizeCode(std::uint16_t sizeCode) {
    return (sizeCode & 0x0F00) == 0x0F00;
}

// The generic type text of a size code: the voltage text, "-", the rated current text and the
// group text ("-G0", "-G1", "-G2" or none).
std::string GenericTypeText(std::uint16_t sizeCode, std::string_view ratedCurrent);

// The rated power of a generically decoded size code: sqrt(3) x U x current x 0.9 x 0.97,
// truncated. Nothing when the current is no whole number (for example "-").
std::optional<std::int64_t> GenericRatedPower(std::uint16_t sizeCode,
                                              std::string_view ratedCurrent);

}  // namespace comm
