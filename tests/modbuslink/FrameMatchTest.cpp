// Our request frames, byte by byte, against what libmodbus's own client sends for the same
// request. The client writes into one end of a socket pair; the test reads the other end.

#include <gtest/gtest.h>
#include <modbus/modbus.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/ManualLoop.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs `call` on a libmodbus client whose link is a socket pair and returns what it sent.
Bytes LibmodbusSends(bool tcp, int slave, const std::function<void(modbus_t*)>& call) {
    // The client writes into pair[0] and its bytes wait unread in pair[1]; if the pair cannot be
    // made the result is empty, which the test's empty check then reports.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return {};
    modbus_t* ctx =
        tcp ? modbus_new_tcp("127.0.0.1", 502) : modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    modbus_set_slave(ctx, slave);
    modbus_set_socket(ctx, pair[0]);
    // Zero seconds and 2000 microseconds: each libmodbus call gives up on its reply after 2 ms,
    // and by then its request already sits in the socket.
    modbus_set_response_timeout(ctx, 0, 2000);  // nobody answers
    call(ctx);
    // 600 bytes is more than any request in the table; MSG_DONTWAIT makes recv return at once, and
    // an error (-1) or nothing read leaves an empty result.
    Bytes sent(600);
    const ssize_t n = recv(pair[1], sent.data(), sent.size(), MSG_DONTWAIT);
    sent.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    modbus_free(ctx);
    close(pair[0]);
    close(pair[1]);
    return sent;
}

// The parameter picks the link: true frames for TCP, false for RTU.
class FrameMatch : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        master.Attach(&port);
        if (GetParam())
            master.SetTcpMode(true, &link);
        master.SetSlaveAddress(17);
    }
    Bytes MasterSends(const std::function<void()>& request) {
        request();
        // Over TCP the frame is what the port counts as written; over RTU it is the master's
        // request length, which includes the two CRC bytes.
        const Bytes sent(port.TransmitArea.begin(),
                         port.TransmitArea.begin() +
                             (GetParam() ? port.BytesWritten : master.Machine().requestLength));
        // Nobody answers, so this waits until the request ends (at most 10000 ms of loop time) and
        // the next case starts from an idle master.
        loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 10'000);
        return sent;
    }

    rt::ManualLoop loop;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
};

TEST_P(FrameMatch, EveryFunctionCodeSendsWhatLibmodbusSends) {
    const bool tcp = GetParam();
    const std::uint16_t words[] = {0x0102, 0xFFFE, 0x8000, 0x0000, 0x7FFF};
    const std::uint8_t coilStates[] = {1, 0, 1, 1, 0, 0, 0, 0, 1, 1};
    // Coils are packed lowest bit first: 0x0D gives 1,0,1,1,0,0,0,0 and 0x03 gives 1,1, the same
    // ten states as coilStates.
    const std::uint8_t packedCoils[] = {0x0D, 0x03};
    std::uint16_t registers[130];
    std::uint8_t bits[2100];
    struct Case {
        const char* what;
        std::function<void()> ours;
        std::function<void(modbus_t*)> theirs;
    };
    // Ours takes one-based addresses with table offsets (coils from 1, input registers from 30001,
    // holding registers from 40001); libmodbus takes zero-based ones, so 40010 pairs with 9 and
    // coil 1000 with 999.
    const Case cases[] = {
        {"01", [&] { master.ReadCoils(1, 8); },
         [&](modbus_t* c) { modbus_read_bits(c, 0, 8, bits); }},
        {"01 many", [&] { master.ReadCoils(1000, 2000); },
         [&](modbus_t* c) { modbus_read_bits(c, 999, 2000, bits); }},
        {"03", [&] { master.ReadHoldingRegisters(40010, 3); },
         [&](modbus_t* c) { modbus_read_registers(c, 9, 3, registers); }},
        {"03 top", [&] { master.ReadHoldingRegisters(40001 + 65530, 5); },
         [&](modbus_t* c) { modbus_read_registers(c, 65530, 5, registers); }},
        {"04", [&] { master.ReadInputRegisters(30001 + 300, 125); },
         [&](modbus_t* c) { modbus_read_input_registers(c, 300, 125, registers); }},
        {"05 on", [&] { master.WriteSingleCoil(17, true); },
         [&](modbus_t* c) { modbus_write_bit(c, 16, 1); }},
        {"05 off", [&] { master.WriteSingleCoil(17, false); },
         [&](modbus_t* c) { modbus_write_bit(c, 16, 0); }},
        {"06", [&] { master.WriteSingleRegister(40001 + 0x1234, 0xBEEF); },
         [&](modbus_t* c) { modbus_write_register(c, 0x1234, 0xBEEF); }},
        {"15", [&] { master.WriteMultipleCoils(20, 10, packedCoils); },
         [&](modbus_t* c) { modbus_write_bits(c, 19, 10, coilStates); }},
        {"16", [&] { master.WriteMultipleRegisters(40101, 5, words); },
         [&](modbus_t* c) { modbus_write_registers(c, 100, 5, words); }},
        {"23", [&] { master.ReadWriteMultipleRegisters(40001 + 7, 4, 40001 + 500, 5, words); },
         [&](modbus_t* c) { modbus_write_and_read_registers(c, 500, 5, words, 7, 4, registers); }},
    };
    for (const Case& c : cases) {
        Bytes theirs = LibmodbusSends(tcp, 17, c.theirs);
        const Bytes ours = MasterSends(c.ours);
        ASSERT_FALSE(theirs.empty()) << c.what;
        if (tcp) {
            // Each side counts its own transactions: compare ours with our counter.
            ASSERT_GE(theirs.size(), 2u);
            // The transaction identifier is the first two bytes, high byte first; putting ours
            // there leaves every other byte to be compared.
            theirs[0] = static_cast<std::uint8_t>((master.TransactionId() >> 8) & 0xFF);
            theirs[1] = static_cast<std::uint8_t>(master.TransactionId() & 0xFF);
        }
        EXPECT_EQ(ours, theirs) << c.what << (tcp ? " over TCP" : " over RTU");
    }
}

// The generated name ends in Tcp or Rtu after the parameter.
INSTANTIATE_TEST_SUITE_P(Links, FrameMatch, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tcp" : "Rtu"; });

}  // namespace
