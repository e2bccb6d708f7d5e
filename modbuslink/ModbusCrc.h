#pragma once
// CRC-16/MODBUS: start value 0xFFFF, reflected polynomial 0xA001; sent low byte first.

#include <cstddef>
#include <cstdint>

namespace modbuslink {

std::uint16_t Crc16Modbus(const std::uint8_t* bytes, std::size_t size);

}  // namespace modbuslink
