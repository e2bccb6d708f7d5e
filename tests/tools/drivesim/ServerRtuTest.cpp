// The simulated drive serving several units on one RTU line, against raw frames over a
// pseudo-terminal.

#include <gtest/gtest.h>

#include "PeerLine.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Table;
using drivesimtest::Bytes;
using drivesimtest::Joined;
using drivesimtest::PeerLine;
using drivesimtest::Sealed;
using drivesimtest::UnitMap;

// A read of one holding register, function 0x03, at `address` of `unit`.
Bytes ReadOne(std::uint8_t unit, std::uint8_t address) {
    return Sealed({unit, 0x03, 0x00, address, 0x00, 0x01});
}

Bytes ValueReply(std::uint8_t unit, std::uint16_t value) {
    return Sealed({unit, 0x03, 0x02, static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value & 0xFF)});
}

Bytes ExceptionReply(std::uint8_t unit, std::uint8_t function, std::uint8_t code) {
    return Sealed({unit, static_cast<std::uint8_t>(function | 0x80), code});
}

// Unit 1 holds 100 + address and unit 2 holds 200 + address, each in registers 0 to 9. The server
// serves the master side of the pseudo-terminal, and the test talks on its device side.
class ServerRtu : public ::testing::Test {
  protected:
    void SetUp() override {
        server.AddUnit(2, UnitMap(200));
        ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
        server.Start();
        ASSERT_TRUE(line.IsOpen());
    }
    void TearDown() override { server.Stop(); }

    PtyPair pty;
    drivesim::DriveServer server{UnitMap(100), 1};
    // Members start in declaration order, so the pty exists before its device path is opened here.
    PeerLine line = PeerLine::OnDevice(pty.DevicePath());
};

// Each step sends its bytes in one write and reads exactly the replies it expects: a reply that
// should not have come would stand in the place of the next expected one.
TEST_F(ServerRtu, AnswersEachOfItsUnitsAndNoOtherAndLosesNoRequest) {
    // A reply from unit 5, which the server does not serve; it has to be skipped as line traffic.
    const Bytes otherUnitsReply = Sealed({0x05, 0x03, 0x02, 0x12, 0x34});
    struct Step {
        const char* what;
        Bytes sent;
        Bytes replies;
    };
    // 0x7E asks for 126 registers, more than allowed, so exception 3 comes back. Address 10 is
    // past the ten registers, so exception 2. Unit 0 is a broadcast: it writes 77 (0x4D) to
    // register 7 of both units and gets no reply. Function 0x41 gets exception 1.
    const Step steps[] = {
        {"unit 1", ReadOne(1, 3), ValueReply(1, 103)},
        {"unit 2", ReadOne(2, 3), ValueReply(2, 203)},
        {"unit 5, then unit 2", Joined({ReadOne(5, 3), ReadOne(2, 4)}), ValueReply(2, 204)},
        {"unit 5 and its reply, then unit 1",
         Joined({ReadOne(5, 3), otherUnitsReply, ReadOne(1, 4)}), ValueReply(1, 104)},
        {"units 2 and 1 back to back", Joined({ReadOne(2, 5), ReadOne(1, 5)}),
         Joined({ValueReply(2, 205), ValueReply(1, 105)})},
        {"more registers than allowed, then a good request",
         Joined({Sealed({0x01, 0x03, 0x00, 0x00, 0x00, 0x7E}), ReadOne(1, 6)}),
         Joined({ExceptionReply(1, 0x03, 0x03), ValueReply(1, 106)})},
        {"an address the unit does not have", ReadOne(2, 10), ExceptionReply(2, 0x03, 0x02)},
        {"a broadcast write, then both units",
         Joined({Sealed({0x00, 0x06, 0x00, 0x07, 0x00, 0x4D}), ReadOne(1, 7), ReadOne(2, 7)}),
         Joined({ValueReply(1, 77), ValueReply(2, 77)})},
        {"a function the drive does not serve", Sealed({0x02, 0x41, 0x00}),
         ExceptionReply(2, 0x41, 0x01)},
        {"the line is in step", ReadOne(1, 9), ValueReply(1, 109)},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(line.Send(step.sent)) << step.what;
        EXPECT_EQ(line.Receive(step.replies.size()), step.replies) << step.what;
    }
    // 13 is the number of replies the steps expect. The two requests to unit 5, unit 5's reply and
    // the broadcast are not among them.
    EXPECT_EQ(server.RequestsSeen(), 13u);
    std::uint16_t broadcast = 0;
    server.WithMap(
        2, [&](drivesim::RegisterMap& map) { broadcast = map.Value(Table::HoldingRegisters, 7); });
    // Unit 1's read already showed 77; this shows the broadcast also reached unit 2's map.
    EXPECT_EQ(broadcast, 77);
}

}  // namespace
