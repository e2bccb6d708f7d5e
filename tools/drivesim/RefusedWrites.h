#pragma once
// Whether a write request touches an address whose writes the map refuses, or would put a refused
// value at an address.

#include <cstdint>

#include "RegisterMap.h"

namespace drivesim {

// `pdu` is a whole request PDU that passed the quantity checks. A read/write request (23) is
// refused for its write part.
bool RefusesWrite(const std::uint8_t* pdu, const RegisterMap& map);

}  // namespace drivesim
