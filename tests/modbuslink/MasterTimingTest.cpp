// The master's step machine on the virtual clock, against an in-process line whose replies come
// at chosen times: time-outs, the end of a reply, the reply checks and the frames sent.

#include <gtest/gtest.h>

#include "modbuslink/ModbusCrc.h"
#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/pultrix/comm/FakeSerialDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC goes on low byte first, the byte order of an RTU frame.
Bytes WithCrc(Bytes frame) {
    const std::uint16_t crc = modbuslink::Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

class MasterTiming : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every device the port opens is a FakeSerialDevice on this loop and line, so replies
        // arrive on the virtual clock.
        port.SetDeviceOpener(
            [this](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, line); });
        ASSERT_TRUE(port.Open("Com1", "9600,N,8,1"));
        master.Attach(&port);
        // A 300 ms time-out polled every 10 ms; the timing tests below count in these steps.
        master.SetTimeOut<300>();
        master.SetPollInterval<10>();
        master.SetSlaveAddress(1);
    }
    // Answers the next request with `chunks`, each after its delay from the request.
    void AnswerWith(std::vector<std::pair<rt::Millis, Bytes>> chunks) {
        // The chunks are captured by value and the handler clears itself, so only the next request
        // written gets this answer.
        line.onWrite = [this, chunks](const Bytes&) {
            for (const auto& [after, bytes] : chunks)
                FakeSerialDevice::Schedule(loop, line, bytes, after);
            line.onWrite = nullptr;
        };
    }
    bool Finish() {
        // False if the request has not ended within 10000 ms of loop time.
        return loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 10'000);
    }
    // A valid reply carrying `value` leaves it in the first result, before a request under test.
    void ReadFirst(std::uint8_t value) {
        // Slave 1, function 3, byte count 2, then one register whose low byte is `value`.
        AnswerWith({{5, WithCrc({0x01, 0x03, 0x02, 0x00, value})}});
        master.ReadHoldingRegisters(40001, 1);
        ASSERT_TRUE(Finish());
        ASSERT_TRUE(master.Ok());
        ASSERT_EQ(master.ResultValues()[0], value);
    }

    rt::ManualLoop loop;
    FakeSerialDevice::State line;
    modbuslink::SerialPort port;
    modbuslink::ModbusMaster master{loop};
};

TEST_F(MasterTiming, ASilentSlaveTimesOutAfterTheTimeOut) {
    master.ReadHoldingRegisters(40001, 1);
    const rt::Millis start = loop.Now();
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.TimedOut());
    EXPECT_FALSE(master.Done());
    EXPECT_FALSE(master.Ok());
    EXPECT_EQ(modbuslink::MasterErrorText(master.LastError()), "time-out");
    // At least the time-out, and at most two 10 ms poll steps past it.
    EXPECT_GE(loop.Now() - start, 300);
    EXPECT_LE(loop.Now() - start, 320);
    EXPECT_EQ(master.Machine().state, modbuslink::ModbusMaster::kIdle);
    // After a time-out the machine is idle and its step timer is stopped, so nothing more fires
    // for this request.
    EXPECT_FALSE(master.StepTimer()->Enabled());
}

TEST(MasterSettings, StartAtTheirDefaultsAndRefuseValuesOutsideTheirRange) {
    using M = modbuslink::ModbusMaster;
    rt::ManualLoop loop;
    M master{loop};
    EXPECT_EQ(master.TimeOut(), M::kDefaultTimeOutMs);
    EXPECT_EQ(master.PollInterval(), M::kDefaultPollIntervalMs);
    EXPECT_FALSE(master.CrcErrorTest());
    struct Case {
        std::int32_t ms;
        bool timeOutTaken;
        bool pollTaken;
    };
    // One millisecond suits both; the poll interval's maximum suits both; one over it only the
    // time-out takes; above the time-out's maximum, zero and negatives neither takes.
    for (const Case& c :
         {Case{1, true, true}, Case{M::kMaxPollIntervalMs, true, true},
          Case{M::kMaxPollIntervalMs + 1, true, false}, Case{M::kMaxTimeOutMs, true, false},
          Case{M::kMaxTimeOutMs + 1, false, false}, Case{0, false, false},
          Case{-300, false, false}}) {
        SCOPED_TRACE(c.ms);
        // Reset to known values each case, so a refused value must leave 700 and 20 in place.
        ASSERT_TRUE(master.SetTimeOut(700));
        ASSERT_TRUE(master.SetPollInterval(20));
        EXPECT_EQ(master.SetTimeOut(c.ms), c.timeOutTaken);
        EXPECT_EQ(master.TimeOut(), c.timeOutTaken ? c.ms : 700);
        EXPECT_EQ(master.SetPollInterval(c.ms), c.pollTaken);
        EXPECT_EQ(master.PollInterval(), c.pollTaken ? c.ms : 20);
    }
}

TEST_F(MasterTiming, AReplyThatStartsLateButInTimeIsTaken) {
    // The reply starts at 250 ms, many polls after the request but within the 300 ms time-out.
    AnswerWith({{250, WithCrc({0x01, 0x03, 0x06, 0x00, 0x0A, 0x00, 0x0B, 0xFF, 0xFF})}});
    master.ReadHoldingRegisters(40010, 3);
    // Holding register 40010 becomes address 9, then a count of 3; the eight bytes include the
    // CRC.
    EXPECT_EQ(Bytes(port.TransmitArea.begin(), port.TransmitArea.begin() + 8),
              WithCrc({0x01, 0x03, 0x00, 0x09, 0x00, 0x03}));
    // Slave, function and byte count (3), six data bytes for three registers, and two CRC bytes
    // make 11.
    EXPECT_EQ(master.Machine().expectedLength, 11);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Done());
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 10);
    EXPECT_EQ(master.ResultValues()[1], 11);
    EXPECT_EQ(master.ResultValues()[2], 65535);
}

TEST_F(MasterTiming, AReplyIsCutAtAPauseOfOneStep) {
    const Bytes reply = WithCrc({0x01, 0x03, 0x04, 0x00, 0x01, 0x00, 0x02});
    const Bytes head(reply.begin(), reply.begin() + 4), tail(reply.begin() + 4, reply.end());

    // At 5 and 8 ms both chunks land within one 10 ms step and are read as one reply.
    AnswerWith({{5, head}, {8, tail}});  // both chunks within one step
    master.ReadHoldingRegisters(40001, 2);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Ok());

    // A 40 ms gap ends the reply after its four-byte head, which is too short, so the request ends
    // as done but not ok.
    AnswerWith({{5, head}, {40, tail}});  // a pause of more than one step
    master.ReadHoldingRegisters(40001, 2);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Done());
    EXPECT_FALSE(master.Ok());
}

// The first reply is seven bytes long; the second expects eleven, and its first seven bytes must
// not be taken as a whole reply.
TEST_F(MasterTiming, TheCountOfTheLastReplyDoesNotEndTheNextOneEarly) {
    AnswerWith({{5, WithCrc({0x01, 0x04, 0x02, 0x12, 0x34})}});
    master.ReadInputRegisters(30001, 1);
    ASSERT_TRUE(Finish());
    ASSERT_TRUE(master.Ok());
    ASSERT_EQ(master.ResultValues()[0], 0x1234);

    // Seven bytes in the first step, as many as the last reply had, the rest in the next step.
    const Bytes reply = WithCrc({0x01, 0x04, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
    // Seven bytes at 5 ms, and the last four at 14 ms, in the next step.
    AnswerWith({{5, Bytes(reply.begin(), reply.begin() + 7)},
                {14, Bytes(reply.begin() + 7, reply.end())}});
    master.ReadInputRegisters(30001, 3);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[2], 3);
}

TEST_F(MasterTiming, BytesThatCameBeforeTheRequestAreNotItsReply) {
    // A late answer to an earlier request is waiting in the line when the next request goes out.
    FakeSerialDevice::Schedule(loop, line, WithCrc({0x01, 0x03, 0x02, 0x00, 0x6F}), 0);
    AnswerWith({{30, WithCrc({0x01, 0x03, 0x02, 0x00, 0xDE})}});
    master.ReadHoldingRegisters(40002, 1);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 0xDE);
}

TEST_F(MasterTiming, BadRepliesAreNeverTakenAsGoodAndSayWhy) {
    using F = modbuslink::MasterFault;
    struct Case {
        const char* what;
        Bytes reply;
        F fault;
    };
    const Bytes good = WithCrc({0x01, 0x03, 0x02, 0x00, 0x07});
    Bytes badCrc = good;
    // Flipping one bit of the CRC's high byte leaves the rest of the reply valid.
    badCrc.back() ^= 0x01;
    Bytes longer = good;
    longer.push_back(0x00);
    // The exception frame with a bad CRC is expected as a function fault, not an exception; the
    // exception code is only reported when the CRC holds.
    const Case cases[] = {
        {"good", good, F::None},
        {"bad CRC", badCrc, F::Crc},
        {"other slave", WithCrc({0x02, 0x03, 0x02, 0x00, 0x07}), F::Slave},
        {"other function", WithCrc({0x01, 0x04, 0x02, 0x00, 0x07}), F::Function},
        {"wrong byte count", WithCrc({0x01, 0x03, 0x03, 0x00, 0x07}), F::Length},
        {"too short", Bytes(good.begin(), good.end() - 1), F::Length},
        {"too long", longer, F::Length},
        {"two bytes", {0x01, 0x03}, F::Length},
        {"exception with a bad CRC", {0x01, 0x83, 0x02, 0x00, 0x00}, F::Function},
        {"exception", WithCrc({0x01, 0x83, 0x02}), F::Exception},
    };
    // What a failed request must leave as it was; no reply of the table carries it.
    constexpr std::uint8_t kBefore = 0x55;
    for (const Case& c : cases) {
        // Sets the first result to 0x55 each round, so a failed request that wrote nothing still
        // shows 0x55.
        ReadFirst(kBefore);
        AnswerWith({{5, c.reply}});
        master.ReadHoldingRegisters(40001, 1);
        ASSERT_TRUE(Finish()) << c.what;
        EXPECT_TRUE(master.Done()) << c.what;
        const bool isGood = std::string(c.what) == "good";
        EXPECT_EQ(master.Ok(), isGood) << c.what;
        EXPECT_EQ(master.ResultValues()[0], isGood ? 7 : kBefore) << c.what;
        EXPECT_EQ(master.LastError().fault, c.fault) << c.what;
    }
    // The last case is the exception reply, so its code 2 is the last error.
    EXPECT_EQ(master.LastError().exceptionCode, 2);
    EXPECT_EQ(modbuslink::MasterErrorText(master.LastError()), "exception code 2");
    // The exception code of the last reply stays in the receive area for whoever wants it.
    EXPECT_EQ(port.ReceiveArea[1], 0x83);
    EXPECT_EQ(port.ReceiveArea[2], 0x02);
}

TEST_F(MasterTiming, RequestFramesAndExpectedLengths) {
    const std::uint16_t words[] = {0x1234, 0xABCD};
    const std::uint8_t bits[] = {0x05, 0x01};
    struct Case {
        const char* what;
        std::function<void()> request;
        Bytes frame;  // without CRC
        int expectedLength;
    };
    // Expected lengths: 8 coils fit one data byte (3+1+2=6), 9 coils need two (7), 4 input
    // registers give 8 data bytes (13), writes get an 8-byte echo, and 3 read registers give 11;
    // addresses are zero-based, e.g. coil 20 as 19.
    const Case cases[] = {
        {"8 coils", [&] { master.ReadCoils(1, 8); }, {1, 0x01, 0, 0, 0, 8}, 6},
        {"9 coils", [&] { master.ReadCoils(20, 9); }, {1, 0x01, 0, 19, 0, 9}, 7},
        {"input", [&] { master.ReadInputRegisters(30101, 4); }, {1, 0x04, 0, 100, 0, 4}, 13},
        {"coil on", [&] { master.WriteSingleCoil(5, true); }, {1, 0x05, 0, 4, 0xFF, 0}, 8},
        {"coil off", [&] { master.WriteSingleCoil(5, false); }, {1, 0x05, 0, 4, 0, 0}, 8},
        {"register",
         [&] { master.WriteSingleRegister(40100, 0xBEEF); },
         {1, 0x06, 0, 99, 0xBE, 0xEF},
         8},
        {"coils",
         [&] { master.WriteMultipleCoils(3, 10, bits); },
         {1, 0x0F, 0, 2, 0, 10, 2, 0x05, 0x01},
         8},
        {"registers",
         [&] { master.WriteMultipleRegisters(40003, 2, words); },
         {1, 0x10, 0, 2, 0, 2, 4, 0x12, 0x34, 0xAB, 0xCD},
         8},
        {"read/write",
         [&] { master.ReadWriteMultipleRegisters(40001, 3, 40011, 2, words); },
         {1, 0x17, 0, 0, 0, 3, 0, 10, 0, 2, 4, 0x12, 0x34, 0xAB, 0xCD},
         11},
    };
    for (const Case& c : cases) {
        // Cleared so each case sees only its own written frame.
        line.written.clear();
        c.request();
        ASSERT_EQ(line.written.size(), 1u) << c.what;
        EXPECT_EQ(line.written[0], WithCrc(c.frame)) << c.what;
        // The request length counts the two CRC bytes.
        EXPECT_EQ(master.Machine().requestLength, static_cast<int>(c.frame.size()) + 2) << c.what;
        EXPECT_EQ(master.Machine().expectedLength, c.expectedLength) << c.what;
        // With no answer each request times out before the next case is sent.
        ASSERT_TRUE(Finish());
    }
}

TEST_F(MasterTiming, CrcErrorTestSendsCrcPlusOneAndRejectsGoodReplies) {
    master.SetCrcErrorTest(true);
    AnswerWith({{5, WithCrc({0x01, 0x03, 0x02, 0x00, 0x07})}});
    master.ReadHoldingRegisters(40001, 1);
    ASSERT_EQ(line.written.size(), 1u);
    // The real CRC of this frame is 0x0A84 (see the CRC vectors); plus one gives 0x0A85, sent low
    // byte first as 0x85, 0x0A.
    EXPECT_EQ(line.written[0], (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x85, 0x0A}));
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Done());
    // The slave's reply carries a correct CRC, and under the CRC error test it is rejected.
    EXPECT_FALSE(master.Ok());
    // Attaching a port again turns the CRC error test off.
    master.Attach(&port);
    EXPECT_FALSE(master.CrcErrorTest());
}

TEST_F(MasterTiming, ACoilReplyFillsAtMost512Values) {
    // Slot 511 starts at 0, so finding 1 there later shows the reply filled it.
    ASSERT_EQ(master.ResultValues()[512 - 1], 0);
    // A byte count of 100 with all bits set carries 800 coils, more than the 512 result values.
    Bytes reply = {0x01, 0x01, 100};
    reply.insert(reply.end(), 100, 0xFF);
    AnswerWith({{5, WithCrc(reply)}});
    master.ReadCoils(1, 800);
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 1);
    EXPECT_EQ(master.ResultValues()[511], 1);
}

TEST_F(MasterTiming, RequestsThatDoNotFitAFrameAreNotSent) {
    std::vector<std::uint16_t> words(200, 1);
    std::vector<std::uint8_t> bits(300, 1);
    // Each request is refused before sending: a holding address below 40001, an input address past
    // 16 bits, coil 0, a count of 70000, too many words or coils, null data, and 39999.
    const std::function<void()> requests[] = {
        [&] { master.ReadHoldingRegisters(40000, 1); },
        [&] { master.ReadInputRegisters(30000 + 70000, 1); },
        [&] { master.ReadCoils(0, 1); },
        [&] { master.ReadHoldingRegisters(40001, 70000); },
        [&] { master.WriteMultipleRegisters(40001, 128, words.data()); },
        [&] { master.WriteMultipleRegisters(40001, 2, nullptr); },
        [&] { master.WriteMultipleCoils(1, 2041, bits.data()); },
        [&] { master.ReadWriteMultipleRegisters(40001, 1, 40001, 128, words.data()); },
        [&] { master.WriteSingleRegister(39999, 1); },
    };
    for (const auto& request : requests) {
        line.written.clear();
        request();
        EXPECT_TRUE(line.written.empty());
        EXPECT_TRUE(master.Done());
        EXPECT_FALSE(master.Ok());
        EXPECT_FALSE(master.TimedOut());
        EXPECT_EQ(master.LastError().fault, modbuslink::MasterFault::NotSent);
        EXPECT_EQ(master.Machine().state, modbuslink::ModbusMaster::kIdle);
    }
    // A master with no port attached also ends at once, done but not ok.
    modbuslink::ModbusMaster unattached{loop};
    unattached.ReadHoldingRegisters(40001, 1);
    EXPECT_TRUE(unattached.Done());
    EXPECT_FALSE(unattached.Ok());
}

TEST(ModbusCrc, KnownVectors) {
    struct Case {
        Bytes bytes;
        std::uint16_t crc;
    };
    const Case cases[] = {
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},
        {{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
        {{}, 0xFFFF},
        {{0x01, 0x06, 0x00, 0x01, 0x00, 0x03}, 0x0B98},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modbuslink::Crc16Modbus(c.bytes.data(), c.bytes.size()), c.crc);
    rt::ManualLoop loop;
    modbuslink::ModbusMaster master{loop};
    const Bytes bytes = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(master.Crc16(bytes.data(), 6), 0x0A84u);
    master.SetCrcErrorTest(true);
    // With the CRC error test on, the master's CRC is the real one plus one.
    EXPECT_EQ(master.Crc16(bytes.data(), 6), 0x0A85u);
}

}  // namespace
