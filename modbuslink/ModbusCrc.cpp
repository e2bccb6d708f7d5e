/*
 * Works bit by bit without a table: each byte is XORed into the low end, and each of eight right
 * shifts XORs in 0xA001 when a 1 falls out.
 */
#include "ModbusCrc.h"

namespace modbuslink {

std::uint16_t Crc16Modbus(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            if (crc & 1)
                crc = static_cast<std::uint16_t>((crc >> 1) ^ 0xA001);
            else
                crc = static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

}  // namespace modbuslink
