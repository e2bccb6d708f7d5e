#pragma once
// The line settings of a serial device, read from a definition text such as "9600,N,8,1" or
// "N,8,2" (baud rate first and optional, then parity letter, data bits and stop bits).

#include <cstdint>
#include <optional>
#include <string>

namespace os {

struct LineSettings {
    // Empty: keep the device's current baud rate.
    std::optional<std::uint32_t> baudRate;
    char parity = 'N';  // 'N', 'E' or 'O'
    int dataBits = 8;   // 5 to 8
    int stopBits = 1;   // 1 or 2

    bool operator==(const LineSettings&) const = default;
};

// Reads a definition text. Letters may be upper or lower case; blanks around the fields are
// ignored. Returns nothing for a text that cannot be read or names settings no device supports
// here (mark or space parity, 1.5 stop bits, a baud rate outside 50 to 4000000).
std::optional<LineSettings> ParseLineDefinition(const std::string& text);

}  // namespace os
