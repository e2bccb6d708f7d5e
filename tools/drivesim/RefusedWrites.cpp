#include "RefusedWrites.h"

namespace drivesim {

namespace {

std::uint16_t Word(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

}  // namespace

bool RefusesWrite(const std::uint8_t* pdu, const RegisterMap& map) {
    const std::uint32_t address = Word(pdu + 1);
    const std::uint32_t quantity = Word(pdu + 3);
    // The values of the multiple writes follow their byte count: coils packed lowest first,
    // registers high byte first.
    const std::uint8_t* data = pdu + 6;
    switch (pdu[0]) {
        case 0x05:
            return map.WriteRefused(Table::Coils, address, 1, [&](std::uint32_t) {
                return static_cast<std::uint16_t>(pdu[3] == 0xFF ? 1 : 0);
            });
        case 0x06:
            return map.WriteRefused(Table::HoldingRegisters, address, 1,
                                    [&](std::uint32_t) { return Word(pdu + 3); });
        case 0x0F:
            return map.WriteRefused(Table::Coils, address, quantity, [&](std::uint32_t at) {
                const std::uint32_t bit = at - address;
                return static_cast<std::uint16_t>(data[bit / 8] >> (bit % 8) & 1);
            });
        case 0x10:
            return map.WriteRefused(
                Table::HoldingRegisters, address, quantity,
                [&](std::uint32_t at) { return Word(data + 2 * (at - address)); });
        case 0x17: {
            // The read part comes first; the write part's address, quantity and byte count follow.
            const std::uint32_t writeAddress = Word(pdu + 5);
            const std::uint8_t* values = pdu + 10;
            return map.WriteRefused(
                Table::HoldingRegisters, writeAddress, Word(pdu + 7),
                [&](std::uint32_t at) { return Word(values + 2 * (at - writeAddress)); });
        }
        default:
            return false;
    }
}

}  // namespace drivesim
