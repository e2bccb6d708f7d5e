#pragma once
// What both Modbus harnesses share: one request of the master, chosen by the input, and a check
// of its reply written from the protocol: whether the reply answers the request, and the values
// it carries.

#include <cstdint>
#include <optional>
#include <vector>

#include "modbuslink/Modbusmaster.h"
#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

struct ModbusRequest {
    std::uint8_t function = 3;
    int count = 1;           // registers or coils read, or written
    int expectedLength = 0;  // of the RTU reply, CRC included
};

// Sends one request chosen by the input's next bytes; the master must send it.
ModbusRequest SendRequest(modbuslink::ModbusMaster& master, Input& input);

// The values of the RTU reply `reply` (PDU with slave address, and CRC when `crc`) to `request`
// from `slave`, as the protocol gives them; nothing when it does not answer the request.
std::optional<std::vector<std::int32_t>> ExpectedValues(const std::vector<std::uint8_t>& reply,
                                                        const ModbusRequest& request,
                                                        std::uint8_t slave, bool crc);

// Checks the master's outcome against ExpectedValues: a valid answer is taken with its values;
// anything else is refused and leaves the values as they were (`before`).
void CheckOutcome(const modbuslink::ModbusMaster& master,
                  const std::optional<std::vector<std::int32_t>>& expected,
                  const std::array<std::int32_t, modbuslink::ModbusMaster::kResultCount>& before);

}  // namespace fuzz
