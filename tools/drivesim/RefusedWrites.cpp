#include "RefusedWrites.h"

namespace drivesim {

bool RefusesWrite(const std::uint8_t* pdu, const RegisterMap& map) {
    const std::uint32_t address = pdu[1] << 8 | pdu[2];
    const std::uint32_t quantity = pdu[3] << 8 | pdu[4];
    switch (pdu[0]) {
        case 0x05:
            return map.WriteRefused(Table::Coils, address, 1);
        case 0x06:
            return map.WriteRefused(Table::HoldingRegisters, address, 1);
        case 0x0F:
            return map.WriteRefused(Table::Coils, address, quantity);
        case 0x10:
            return map.WriteRefused(Table::HoldingRegisters, address, quantity);
        default:
            return false;
    }
}

}  // namespace drivesim
