#pragma once
// The length rules of Modbus protocol data units (function code and data, without address,
// header or CRC) and the checks a server makes of a request before it serves it.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace drivesim {

// The length a request's protocol data unit takes by its function code, counted from the
// function code: 0 while `available` bytes are too few to tell, -1 for a function code
// without a fixed rule.
int RequestPduLength(const std::uint8_t* pdu, std::size_t available);
// The same for a reply (including an exception reply).
int ReplyPduLength(const std::uint8_t* pdu, std::size_t available);

// Exception codes a server answers with.
constexpr std::uint8_t kIllegalFunction = 0x01;
constexpr std::uint8_t kIllegalDataAddress = 0x02;
constexpr std::uint8_t kIllegalDataValue = 0x03;
constexpr std::uint8_t kServerDeviceFailure = 0x04;

// True for the function codes the simulated drive serves.
bool IsServedFunction(std::uint8_t function);

// The exception a whole request PDU of a served function earns before any address is looked
// at: "illegal data value" for a quantity beyond the protocol's limits, a byte count that does
// not fit the quantity, a coil value other than on or off, or a PDU of the wrong length.
std::optional<std::uint8_t> QuantityException(const std::uint8_t* pdu, std::size_t size);

}  // namespace drivesim
