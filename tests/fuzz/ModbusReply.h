#pragma once
// What both Modbus harnesses share: one request of the master, chosen by the input, and a check
// of its reply written from the protocol: whether the reply answers the request, with the values
// it carries, or which of the protocol's checks refuses it first.

#include <cstdint>
#include <vector>

#include "modbuslink/Modbusmaster.h"
#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

struct ModbusRequest {
    std::uint8_t function = 3;
    int count = 1;           // registers or coils read, or written
    int expectedLength = 0;  // of the RTU reply, CRC included
};

// What a reply comes to: taken with `values` (refusal None), or refused for `refusal`, the first
// check of the protocol that fails (with the slave's code of an exception reply).
struct ModbusOutcome {
    modbuslink::MasterError refusal;
    std::vector<std::int32_t> values;
};

inline ModbusOutcome Refused(modbuslink::MasterFault fault, std::uint8_t code = 0) {
    return {{fault, code}, {}};
}

// Sends one request chosen by the input's next bytes; the master must send it.
ModbusRequest SendRequest(modbuslink::ModbusMaster& master, Input& input);

// What the RTU reply `reply` (PDU with slave address, and CRC when `crc`; a TCP reply's body has
// none) to `request` from `slave` comes to, as the protocol gives it. No byte at all is a
// time-out.
ModbusOutcome ExpectedOutcome(const std::vector<std::uint8_t>& reply, const ModbusRequest& request,
                              std::uint8_t slave, bool crc);

// Checks the master's outcome against the expected one: a valid answer is taken with its values;
// anything else is refused for the expected reason and leaves the values as they were (`before`).
void CheckOutcome(const modbuslink::ModbusMaster& master, const ModbusOutcome& expected,
                  const std::array<std::int32_t, modbuslink::ModbusMaster::kResultCount>& before);

}  // namespace fuzz
