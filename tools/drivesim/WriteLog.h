#pragma once
// The lines a simulated drive logs for a write request it carried out: one per coil or register
// written, "unit U coil A V" or "unit U holding A V" with the protocol address A (from 0) and
// the value V. The simulated QLT2082 interface device logs its words in the same lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drivesim {

// The line of one coil or register (`table` "coil" or "holding") written with `value`.
inline std::string WriteLogLine(int unit, const char* table, int address, int value) {
    return "unit " + std::to_string(unit) + " " + table + " " + std::to_string(address) + " " +
           std::to_string(value);
}

// The lines of the request `pdu` (function code first) to `unit`; none for a request that
// writes nothing.
std::vector<std::string> WriteLogLines(std::uint8_t unit, const std::uint8_t* pdu,
                                       std::size_t size);

}  // namespace drivesim
