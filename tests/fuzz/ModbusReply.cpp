/*
 * Picks one master request from the fuzz input and sends it. From the reply bytes alone, it then
 * works out what the protocol makes of that reply and checks the master's state against it.
 * SendRequest must run first: its ModbusRequest feeds ExpectedOutcome, and that result, with the
 * values snapshot taken before the request, feeds CheckOutcome. ExpectedOutcome applies its checks
 * in a fixed order (length, address, function or exception, length, CRC, byte count), so the first
 * check that fails names the refusal.
 */
#include "tests/fuzz/ModbusReply.h"

#include <algorithm>
#include <string>

namespace fuzz {

ModbusRequest SendRequest(modbuslink::ModbusMaster& master, Input& input) {
    // The next byte modulo 8 picks one of these codes; the switch's default branch handles 23.
    static constexpr std::uint8_t kFunctions[] = {1, 3, 4, 5, 6, 15, 16, 23};
    ModbusRequest request;
    request.function = kFunctions[input.Byte() % 8];
    // The reference stays below 9000 and the count runs from 1 to 125.
    const int reference = input.Word() % 9000;
    const int count = 1 + input.Byte() % 125;
    const std::vector<std::uint16_t> words(127, 0x1234);
    const std::vector<std::uint8_t> bits(256, 0x55);
    switch (request.function) {
        case 1:
            // Coils are read in multiples of 16 modulo 2000, plus one: a count of 3 gives 1 + 48 =
            // 49 coils.
            request.count = 1 + (count * 16) % 2000;
            master.ReadCoils(1 + reference, request.count);
            // The packed coil bytes, plus address, function, byte count and two CRC bytes: 49
            // coils give 7 + 5 = 12.
            request.expectedLength = (request.count + 7) / 8 + 5;
            break;
        case 3:
            request.count = count;
            master.ReadHoldingRegisters(40001 + reference, count);
            // Two bytes per register plus the same five framing bytes: 10 registers give 25.
            request.expectedLength = 2 * count + 5;
            break;
        case 4:
            request.count = count;
            master.ReadInputRegisters(30001 + reference, count);
            request.expectedLength = 2 * count + 5;
            break;
        case 5:
            master.WriteSingleCoil(1 + reference, count % 2 == 0);
            // A write reply echoes address, function, reference and value or quantity, then the
            // CRC: 8 bytes.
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
            // Only the read count sizes the reply; the 1 to 100 written words come from the
            // 127-word buffer.
            master.ReadWriteMultipleRegisters(40001 + reference, count, 40001 + reference,
                                              1 + count % 100, words.data());
            request.expectedLength = 2 * count + 5;
            break;
    }
    // A request that finished already while being sent must have finished without a fault.
    FUZZ_CHECK(!master.Done() || master.Ok(), "the master did not send a request it can frame");
    return request;
}

namespace {

// CRC-16/MODBUS of the reply's bytes before its last two, which carry it low byte first.
bool CrcMatches(const std::vector<std::uint8_t>& reply) {
    std::uint16_t sum = 0xFFFF;
    // Stops before the last two bytes, which hold the CRC; callers pass at least three bytes here.
    for (std::size_t i = 0; i + 2 < reply.size(); ++i) {
        sum ^= reply[i];
        for (int bit = 0; bit < 8; ++bit)
            sum = (sum & 1) ? static_cast<std::uint16_t>((sum >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(sum >> 1);
    }
    return reply[reply.size() - 2] == (sum & 0xFF) && reply[reply.size() - 1] == sum >> 8;
}

}  // namespace

ModbusOutcome ExpectedOutcome(const std::vector<std::uint8_t>& reply, const ModbusRequest& request,
                              std::uint8_t slave, bool crc) {
    using modbuslink::MasterFault;
    // A reply without a CRC of its own (TCP) is measured as if it carried one.
    const std::size_t length = reply.size() + (crc ? 0 : 2);
    // The size test covers the TCP case, where length counts two bytes that are not there.
    if (length <= 2 || reply.size() < 2)  // no function code
        return Refused(MasterFault::Length);
    if (reply[0] != slave)
        return Refused(MasterFault::Slave);
    // Computed before the function check because an exception reply is recognised only with a good
    // CRC.
    const bool crcGood = !crc || CrcMatches(reply);
    if (reply[1] != request.function) {
        // An exception reply: the request's function with its high bit set, the slave's code,
        // and the CRC; nothing else, damaged or of another length, is the slave's exception.
        if (reply[1] == (request.function | 0x80) && length == 5 && crcGood)
            return Refused(MasterFault::Exception, reply[2]);
        return Refused(MasterFault::Function);
    }
    // The length is checked before the CRC, so a short reply is a Length fault even when its CRC
    // is wrong.
    if (length != static_cast<std::size_t>(request.expectedLength))
        return Refused(MasterFault::Length);
    if (!crcGood)
        return Refused(MasterFault::Crc);
    ModbusOutcome taken;
    const int byteCount = reply[2];
    switch (request.function) {
        case 1:
            if (byteCount != request.expectedLength - 5)
                return Refused(MasterFault::Length);
            // Coils are packed low bit first: a byte 0x05 gives 1, 0, 1, 0, 0, 0, 0, 0; at most
            // 512 values are kept.
            for (int i = 0; i < std::min(byteCount * 8, 512); ++i)
                taken.values.push_back(reply[3 + i / 8] >> (i % 8) & 1);
            break;
        case 3:
        case 4:
        case 23:
            if (byteCount != request.expectedLength - 5)
                return Refused(MasterFault::Length);
            for (int i = 0; i < std::min(byteCount / 2, 512); ++i)
                taken.values.push_back(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]);
            break;
        // Write replies carry no values to decode.
        default:
            break;
    }
    return taken;
}

void CheckOutcome(const modbuslink::ModbusMaster& master, const ModbusOutcome& expected,
                  const std::array<std::int32_t, modbuslink::ModbusMaster::kResultCount>& before) {
    using modbuslink::MasterErrorText;
    using modbuslink::MasterFault;
    const modbuslink::MasterError got = master.LastError();
    const bool taken = master.Done() && master.Ok();
    const bool answers = expected.refusal.fault == MasterFault::None;
    // The message names whichever side went wrong: the expected refusal or the master's.
    FUZZ_CHECK(taken == answers, taken
                                     ? "a reply that does not answer the request was taken (" +
                                           MasterErrorText(expected.refusal) + ")"
                                     : "a valid answer was refused (" + MasterErrorText(got) + ")");
    FUZZ_CHECK(
        got.fault == expected.refusal.fault && got.exceptionCode == expected.refusal.exceptionCode,
        "the reply was refused as \"" + MasterErrorText(got) + "\", not as \"" +
            MasterErrorText(expected.refusal) + "\"");
    FUZZ_CHECK(master.TimedOut() == (expected.refusal.fault == MasterFault::TimeOut),
               "a time-out told otherwise");
    if (!taken) {
        // After a refusal, every result value must equal its snapshot from before the request.
        FUZZ_CHECK(master.ResultValues() == before, "a refused reply changed the values");
        return;
    }
    const std::vector<std::int32_t>& values = expected.values;
    FUZZ_CHECK(std::equal(values.begin(), values.end(), master.ResultValues().begin()),
               "the reply's values were decoded otherwise");
    // Values past the decoded ones must keep their snapshot values.
    FUZZ_CHECK(
        std::equal(master.ResultValues().begin() + static_cast<std::ptrdiff_t>(values.size()),
                   master.ResultValues().end(),
                   before.begin() + static_cast<std::ptrdiff_t>(values.size())),
        "values beyond the reply's changed");
}

}  // namespace fuzz
