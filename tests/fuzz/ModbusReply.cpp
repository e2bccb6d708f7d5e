#include "tests/fuzz/ModbusReply.h"

#include <algorithm>
#include <string>

namespace fuzz {

ModbusRequest SendRequest(modbuslink::ModbusMaster& master, Input& input) {
    static constexpr std::uint8_t kFunctions[] = {1, 3, 4, 5, 6, 15, 16, 23};
    ModbusRequest request;
    request.function = kFunctions[input.Byte() % 8];
    const int reference = input.Word() % 9000;
    const int count = 1 + input.Byte() % 125;
    const std::vector<std::uint16_t> words(127, 0x1234);
    const std::vector<std::uint8_t> bits(256, 0x55);
    switch (request.function) {
        case 1:
            request.count = 1 + (count * 16) % 2000;
            master.ReadCoils(1 + reference, request.count);
            request.expectedLength = (request.count + 7) / 8 + 5;
            break;
        case 3:
            request.count = count;
            master.ReadHoldingRegisters(40001 + reference, count);
            request.expectedLength = 2 * count + 5;
            break;
        case 4:
            request.count = count;
            master.ReadInputRegisters(30001 + reference, count);
            request.expectedLength = 2 * count + 5;
            break;
        case 5:
            master.WriteSingleCoil(1 + reference, count % 2 == 0);
            request.expectedLength = 8;
            break;
        case 6:
            master.WriteSingleRegister(40001 + reference, static_cast<std::uint16_t>(count));
            request.expectedLength = 8;
            break;
        case 15:
            request.count = count;
            master.WriteMultipleCoils(1 + reference, count, bits.data());
            request.expectedLength = 8;
            break;
        case 16:
            request.count = count;
            master.WriteMultipleRegisters(40001 + reference, count, words.data());
            request.expectedLength = 8;
            break;
        default:
            request.count = count;
            master.ReadWriteMultipleRegisters(40001 + reference, count, 40001 + reference,
                                              1 + count % 100, words.data());
            request.expectedLength = 2 * count + 5;
            break;
    }
    FUZZ_CHECK(!master.Done() || master.Ok(), "the master did not send a request it can frame");
    return request;
}

std::optional<std::vector<std::int32_t>> ExpectedValues(const std::vector<std::uint8_t>& reply,
                                                        const ModbusRequest& request,
                                                        std::uint8_t slave, bool crc) {
    const std::size_t length = reply.size() + (crc ? 0 : 2);
    if (length != static_cast<std::size_t>(request.expectedLength) || reply.size() < 3 ||
        reply[0] != slave || reply[1] != request.function)
        return std::nullopt;
    if (crc) {
        std::uint16_t sum = 0xFFFF;
        for (std::size_t i = 0; i + 2 < reply.size(); ++i) {
            sum ^= reply[i];
            for (int bit = 0; bit < 8; ++bit)
                sum = (sum & 1) ? static_cast<std::uint16_t>((sum >> 1) ^ 0xA001)
                                : static_cast<std::uint16_t>(sum >> 1);
        }
        if (reply[reply.size() - 2] != (sum & 0xFF) || reply[reply.size() - 1] != sum >> 8)
            return std::nullopt;
    }
    std::vector<std::int32_t> values;
    const int byteCount = reply[2];
    switch (request.function) {
        case 1:
            if (byteCount != request.expectedLength - 5)
                return std::nullopt;
            for (int i = 0; i < std::min(byteCount * 8, 512); ++i)
                values.push_back(reply[3 + i / 8] >> (i % 8) & 1);
            break;
        case 3:
        case 4:
        case 23:
            if (byteCount != request.expectedLength - 5)
                return std::nullopt;
            for (int i = 0; i < std::min(byteCount / 2, 512); ++i)
                values.push_back(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]);
            break;
        default:
            break;
    }
    return values;
}

void CheckOutcome(const modbuslink::ModbusMaster& master,
                  const std::optional<std::vector<std::int32_t>>& expected,
                  const std::array<std::int32_t, modbuslink::ModbusMaster::kResultCount>& before) {
    const bool taken = master.Done() && master.Ok();
    FUZZ_CHECK(taken == expected.has_value(),
               taken ? "a reply that does not answer the request was taken"
                     : "a valid answer was refused (" +
                           modbuslink::MasterErrorText(master.LastError()) + ")");
    if (!taken) {
        FUZZ_CHECK(master.ResultValues() == before, "a refused reply changed the values");
        return;
    }
    FUZZ_CHECK(std::equal(expected->begin(), expected->end(), master.ResultValues().begin()),
               "the reply's values were decoded otherwise");
    FUZZ_CHECK(
        std::equal(master.ResultValues().begin() + static_cast<std::ptrdiff_t>(expected->size()),
                   master.ResultValues().end(),
                   before.begin() + static_cast<std::ptrdiff_t>(expected->size())),
        "values beyond the reply's changed");
}

}  // namespace fuzz
