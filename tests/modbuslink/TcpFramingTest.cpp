// Modbus TCP framing on the virtual clock: the replies are handed to the link's read event by
// the test, as the socket would deliver them.

#include <gtest/gtest.h>

#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/ManualLoop.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The master writes each request both to port.TransmitArea and to link.SendBuffer, and replies
// handed to the link end up in port.ReceiveArea.
class TcpFraming : public ::testing::Test {
  protected:
    void SetUp() override {
        master.Attach(&port);
        // The link is never connected here, so replies reach the master only through Deliver.
        master.SetTcpMode(true, &link);
        master.SetSlaveAddress(1);
    }
    bool Finish() {
        // Pumps the virtual clock until the master either finishes or times out; false means
        // neither happened within 10,000 ms of loop time.
        return loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 10'000);
    }
    // The reply to the request in flight: transaction identifier, protocol 0, length, unit, PDU.
    Bytes Reply(const Bytes& pdu, std::uint16_t transaction) const {
        // The length field counts the unit byte plus the PDU, so a 4-byte PDU gives 5.
        const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
        Bytes frame = {static_cast<std::uint8_t>(transaction >> 8),
                       static_cast<std::uint8_t>(transaction & 0xFF),
                       0,
                       0,
                       static_cast<std::uint8_t>(length >> 8),
                       static_cast<std::uint8_t>(length & 0xFF),
                       1};
        frame.insert(frame.end(), pdu.begin(), pdu.end());
        return frame;
    }
    void Deliver(const Bytes& bytes) { link.OnRead(bytes.data(), bytes.size()); }

    rt::ManualLoop loop;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
};

TEST_F(TcpFraming, RequestCarriesTheHeaderAndCountsTransactions) {
    // Address 40001 goes out as offset 0; one register gives PDU 03 00 00 00 01, length 6, and
    // transaction 1 for the first request.
    master.ReadHoldingRegisters(40001, 1);
    EXPECT_EQ(Bytes(port.TransmitArea.begin(), port.TransmitArea.begin() + 12),
              (Bytes{0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1}));
    EXPECT_EQ(port.BytesWritten, 12u);
    EXPECT_EQ(Bytes(link.SendBuffer.begin(), link.SendBuffer.begin() + 12),
              (Bytes{0, 1, 0, 0, 0, 6, 1, 3, 0, 0, 0, 1}));
    ASSERT_TRUE(Finish());
    // With no reply delivered, the wait ends in a time-out.
    EXPECT_TRUE(master.TimedOut());  // the link is not connected: nothing went out

    // The identifier is raised before each request and wraps past 65535 straight to 0, then 1.
    master.SetTransactionId(65534);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        master.WriteSingleRegister(40001, 5);
        seen.push_back(port.TransmitArea[0] << 8 | port.TransmitArea[1]);
        ASSERT_TRUE(Finish());
    }
    EXPECT_EQ(seen, (std::vector<int>{65535, 0, 1}));
}

TEST_F(TcpFraming, AGoodReplyIsUnpackedAndShownWhole) {
    master.ReadInputRegisters(30001, 2);
    // Function 4, byte count 4 and two registers, 0x0102 and 0x0304, answering transaction 1.
    const Bytes reply = Reply({0x04, 0x04, 0x01, 0x02, 0x03, 0x04}, 1);
    Deliver(reply);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Done());
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 0x0102);
    EXPECT_EQ(master.ResultValues()[1], 0x0304);
    // The whole reply, header included, is copied into the serial port's receive area.
    EXPECT_EQ(port.ReceiveCount, reply.size());
    EXPECT_EQ(Bytes(port.ReceiveArea.begin(), port.ReceiveArea.begin() + reply.size()), reply);
}

TEST_F(TcpFraming, RepliesWithAWrongHeaderOrBodyFailAndSayWhy) {
    using F = modbuslink::MasterFault;
    struct Case {
        const char* what;
        std::function<Bytes(Bytes)> spoil;
        F fault;
    };
    // Each case spoils a correct reply to a one-register read; fault is what LastError must name.
    const Case cases[] = {
        {"protocol 1",
         [](Bytes r) {
             r[3] = 1;
             return r;
         },
         F::TcpHeader},
        {"length too large",
         [](Bytes r) {
             // A length one too large or one too small no longer matches the bytes that arrive,
             // and both are header faults.
             r[5] += 1;
             return r;
         },
         F::TcpHeader},
        {"length too small",
         [](Bytes r) {
             r[5] -= 1;
             return r;
         },
         F::TcpHeader},
        {"other unit",
         [](Bytes r) {
             // Unit 2 differs from slave address 1.
             r[6] = 2;
             return r;
         },
         F::Slave},
        {"exception", [](Bytes) { return Bytes{0, 0, 0, 0, 0, 3, 1, 0x83, 2}; }, F::Exception},
        {"extra byte",
         [](Bytes r) {
             // Adding a byte and raising the length keeps the header consistent, so the fault
             // moves to the body: a 5-byte PDU is the wrong size for a one-register read.
             r.push_back(0);
             r[5] += 1;
             return r;
         },
         F::Length},
        {"missing byte",
         [](Bytes r) {
             // Dropping a byte and lowering the length likewise leaves a body too short for the
             // request.
             r.pop_back();
             r[5] -= 1;
             return r;
         },
         F::Length},
        {"header only", [](Bytes r) { return Bytes(r.begin(), r.begin() + 6); }, F::TcpHeader},
        // Whatever an earlier reply left behind in the receive area is no function code.
        {"unit only",
         [](Bytes r) {
             // The header claims one byte, the unit alone, so no function code arrives.
             r.resize(7);
             r[5] = 1;
             return r;
         },
         F::Length},
    };
    for (const Case& c : cases) {
        master.ReadHoldingRegisters(40001, 1);
        // Read after the request, TransactionId is the one in flight, so only the spoiled part can
        // fail.
        const auto transaction = static_cast<std::uint16_t>(master.TransactionId());
        Bytes reply = c.spoil(Reply({0x03, 0x02, 0x00, 0x07}, transaction));
        // The exception frame is built whole with transaction 0, so the current identifier is
        // written into bytes 0 and 1.
        if (std::string(c.what) == "exception") {
            reply[0] = static_cast<std::uint8_t>(transaction >> 8);
            reply[1] = static_cast<std::uint8_t>(transaction & 0xFF);
        }
        Deliver(reply);
        ASSERT_TRUE(Finish()) << c.what;
        EXPECT_TRUE(master.Done()) << c.what;
        EXPECT_FALSE(master.Ok()) << c.what;
        EXPECT_EQ(master.LastError().fault, c.fault) << c.what;
    }
}

TEST_F(TcpFraming, ALateAnswerToAnEarlierRequestIsNotTakenForTheCurrentOne) {
    master.ReadHoldingRegisters(40001, 1);
    ASSERT_TRUE(Finish());
    ASSERT_TRUE(master.TimedOut());
    // late is the identifier of the request that timed out.
    const std::uint16_t late = static_cast<std::uint16_t>(master.TransactionId());

    // Alone, the late answer is dropped and the wait goes on to its time-out.
    master.ReadHoldingRegisters(40001, 1);
    // The new request has a new identifier, so the reply tagged late does not match and is
    // dropped.
    Deliver(Reply({0x03, 0x02, 0x00, 0x6F}, late));
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.TimedOut());

    // Followed by the right answer in the same read, the right answer is taken.
    master.ReadHoldingRegisters(40001, 1);
    const auto current = static_cast<std::uint16_t>(master.TransactionId());
    // The late and right frames arrive in a single read; the master must pass over the first and
    // take the one behind it.
    Bytes both = Reply({0x03, 0x02, 0x00, 0x6F}, late);
    const Bytes right = Reply({0x03, 0x02, 0x00, 0xDE}, current);
    both.insert(both.end(), right.begin(), right.end());
    Deliver(both);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Ok());
    // 0xDE is the right answer's value, not the late one's 0x6F.
    EXPECT_EQ(master.ResultValues()[0], 0xDE);
}

TEST_F(TcpFraming, SendWhileInactiveStillEmptiesTheReceiveBuffer) {
    link.ReceiveCount = 17;
    // Send empties the receive buffer even though the link is not active.
    link.Send(12);
    EXPECT_EQ(link.ReceiveCount, 0u);
    EXPECT_FALSE(link.IsActive());
}

TEST_F(TcpFraming, EveryReadEventReplacesTheReceiveBuffer) {
    const Bytes first(30, 0x11), second(5, 0x22);
    // Each OnRead replaces the buffer rather than appending: after 30 bytes and then 5, the count
    // is 5.
    Deliver(first);
    Deliver(second);
    EXPECT_EQ(link.ReceiveCount, 5u);
    EXPECT_EQ(link.ReceiveBuffer[0], 0x22);
    // A 2000-byte read is cut to 1024 bytes.
    Deliver(Bytes(2000, 0x33));
    EXPECT_EQ(link.ReceiveCount, 1024u);
}

}  // namespace
