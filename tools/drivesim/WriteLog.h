#pragma once
// The lines a simulated drive logs for a write request it carried out: one per coil or register
// written, "unit U coil A V" or "unit U holding A V" with the protocol address A (from 0) and
// the value V.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drivesim {

// The lines of the request `pdu` (function code first) to `unit`; none for a request that
// writes nothing.
std::vector<std::string> WriteLogLines(std::uint8_t unit, const std::uint8_t* pdu,
                                       std::size_t size);

}  // namespace drivesim
