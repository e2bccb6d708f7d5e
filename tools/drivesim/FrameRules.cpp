/*
 * Tells how long a request or reply PDU is from its function code and, for counted functions, its
 * byte count, and checks a served request's quantities and byte count against the protocol limits.
 * QuantityException relies on RequestPduLength to confirm first that the PDU is whole.
 */
#include "FrameRules.h"

namespace drivesim {

namespace {

// Big-endian 16-bit field, as Modbus sends it.
int Get16(const std::uint8_t* at) {
    return at[0] << 8 | at[1];
}

// The bytes up to and including the byte count at `countAt`, then as many as it counts.
int CountedLength(const std::uint8_t* pdu, std::size_t available, std::size_t countAt) {
    // While the count byte itself has not arrived, 0 asks the caller for more bytes.
    if (available <= countAt)
        return 0;
    // For example, write multiple registers (0x10) with byte count 4 at offset 5 gives 5 + 1 + 4 =
    // 10 bytes.
    return static_cast<int>(countAt + 1 + pdu[countAt]);
}

}  // namespace

int RequestPduLength(const std::uint8_t* pdu, std::size_t available) {
    if (available < 1)
        return 0;
    switch (pdu[0]) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x08:
            // Function code, a 16-bit address and a 16-bit quantity or value.
            return 5;
        case 0x07:
        case 0x0B:
        case 0x0C:
        case 0x11:
            // These requests are the function code alone.
            return 1;
        case 0x0F:
        case 0x10:
            return CountedLength(pdu, available, 5);
        case 0x14:
        case 0x15:
            return CountedLength(pdu, available, 1);
        case 0x16:
            return 7;
        case 0x17:
            // Read and write: read address and quantity, then write address and quantity, so the
            // byte count sits at offset 9.
            return CountedLength(pdu, available, 9);
        case 0x18:
            return 3;
        default:
            return -1;
    }
}

int ReplyPduLength(const std::uint8_t* pdu, std::size_t available) {
    if (available < 1)
        return 0;
    // An exception reply is the function code with its top bit set and one exception code.
    if (pdu[0] & 0x80)
        return 2;
    switch (pdu[0]) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x0C:
        case 0x11:
        case 0x14:
        case 0x15:
        case 0x17:
            return CountedLength(pdu, available, 1);
        case 0x05:
        case 0x06:
        case 0x08:
        case 0x0B:
        case 0x0F:
        case 0x10:
            return 5;
        case 0x07:
            return 2;
        case 0x16:
            return 7;
        default:
            return -1;
    }
}

bool IsServedFunction(std::uint8_t function) {
    switch (function) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x0F:
        case 0x10:
        case 0x17:
            return true;
        default:
            return false;
    }
}

std::optional<std::uint8_t> QuantityException(const std::uint8_t* pdu, std::size_t size) {
    const int length = RequestPduLength(pdu, size);
    // A function without a rule (-1), too few bytes (0) or a size other than the rule's all earn
    // illegal data value.
    if (length <= 0 || static_cast<std::size_t>(length) != size)
        return kIllegalDataValue;
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    bool fits = true;
    switch (pdu[0]) {
        case 0x01:
        case 0x02:
            fits = within(Get16(pdu + 3), 1, 2000);
            break;
        case 0x03:
        case 0x04:
            fits = within(Get16(pdu + 3), 1, 125);
            break;
        case 0x05:
            fits = Get16(pdu + 3) == 0x0000 || Get16(pdu + 3) == 0xFF00;
            break;
        case 0x0F:
            // For example, 10 coils need (10 + 7) / 8 = 2 data bytes, and the byte count must say
            // exactly that.
            fits = within(Get16(pdu + 3), 1, 1968) && pdu[5] == (Get16(pdu + 3) + 7) / 8;
            break;
        case 0x10:
            fits = within(Get16(pdu + 3), 1, 123) && pdu[5] == 2 * Get16(pdu + 3);
            break;
        case 0x17:
            fits = within(Get16(pdu + 3), 1, 125) && within(Get16(pdu + 7), 1, 121) &&
                   pdu[9] == 2 * Get16(pdu + 7);
            break;
        default:
            break;
    }
    if (!fits)
        return kIllegalDataValue;
    return std::nullopt;
}

}  // namespace drivesim
