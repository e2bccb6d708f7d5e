// The simulated drive over Modbus TCP against raw frames on a loopback connection: it answers
// only its units, answers bad requests at once with an exception, and keeps the connection.

#include <gtest/gtest.h>

#include "PeerLine.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Table;
using drivesimtest::Bytes;
using drivesimtest::Joined;
using drivesimtest::PeerLine;
using drivesimtest::UnitMap;

// The PDUs below leave out the unit and CRC, which the TCP header replaces.
Bytes Frame(std::uint8_t id, std::uint8_t unit, const Bytes& pdu) {
    return drivesimtest::TcpFrame(id, unit, pdu);
}

Bytes ReadOne(std::uint8_t address) {
    return {0x03, 0x00, address, 0x00, 0x01};
}

Bytes Value(std::uint16_t value) {
    return {0x03, 0x02, static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value & 0xFF)};
}

Bytes Exception(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

// Each step's single read must match exactly, so a reply that should not come would take the place
// of the next expected one.
TEST(ServerTcp, AnswersOnlyItsUnitsAndKeepsTheConnectionThroughBadFrames) {
    drivesim::DriveServer server{UnitMap(100), 1};
    server.AddUnit(2, UnitMap(200));
    const int port = server.ListenTcp("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    server.Start();
    PeerLine line = PeerLine::ToTcpPort(port);
    ASSERT_TRUE(line.IsOpen());

    // The PDU is padded to 300 bytes, so the header's length exceeds what the protocol allows; the
    // expected answer is exception 3, not a dropped connection.
    Bytes tooLong = ReadOne(1);
    tooLong.resize(300, 0x00);
    Bytes otherProtocol = Frame(9, 1, ReadOne(1));
    // Byte 3 is the low byte of the protocol id, so this frame claims protocol 1 and is expected
    // to get no reply.
    otherProtocol[3] = 0x01;
    struct Step {
        const char* what;
        Bytes sent;
        Bytes replies;
    };
    const Step steps[] = {
        {"unit 1", Frame(1, 1, ReadOne(3)), Frame(1, 1, Value(103))},
        {"unit 9, then unit 2", Joined({Frame(2, 9, ReadOne(3)), Frame(3, 2, ReadOne(3))}),
         Frame(3, 2, Value(203))},
        {"a frame longer than the protocol allows, then a good one",
         Joined({Frame(4, 1, tooLong), Frame(5, 1, ReadOne(4))}),
         Joined({Frame(4, 1, Exception(0x03, 0x03)), Frame(5, 1, Value(104))})},
        {"more registers than allowed", Frame(6, 2, {0x03, 0x00, 0x00, 0x00, 0x7E}),
         Frame(6, 2, Exception(0x03, 0x03))},
        {"a request cut short", Frame(7, 2, {0x03, 0x00, 0x00}),
         Frame(7, 2, Exception(0x03, 0x03))},
        {"another protocol, then unit 2", Joined({otherProtocol, Frame(10, 2, ReadOne(5))}),
         Frame(10, 2, Value(205))},
        {"no function code, then unit 1", Joined({Frame(11, 1, {}), Frame(12, 1, ReadOne(6))}),
         Frame(12, 1, Value(106))},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(line.Send(step.sent)) << step.what;
        EXPECT_EQ(line.Receive(step.replies.size()), step.replies) << step.what;
    }
    // 8 equals the replies the steps expect. The unit 9 request, the other protocol's frame and
    // the frame without a function code are not among them.
    EXPECT_EQ(server.RequestsSeen(), 8u);
    server.Stop();
}

}  // namespace
