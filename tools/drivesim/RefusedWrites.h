#pragma once
// Whether a write request touches an address whose writes the map refuses.

#include <cstdint>

#include "RegisterMap.h"

namespace drivesim {

// `pdu` is a whole request PDU that passed the quantity checks.
bool RefusesWrite(const std::uint8_t* pdu, const RegisterMap& map);

}  // namespace drivesim
