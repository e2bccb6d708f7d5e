// The direct-UART device object against the simulated interface device on a simulated 16550:
// exact register sequences, the poll limits, stale input, garbled replies and lost acknowledges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulatedPort.h"
#include "platform/os/ThreadPriority.h"
#include "qlt2082/Qlt2082ComWin98.h"

namespace qltsim {

// Lets gtest print a register access in failure messages as a direction, a register name and a hex
// value, e.g. "W mcr 0x1"; offset 3 and any offset outside 0 to 5 print as "?".
void PrintTo(const RegisterAccess& access, std::ostream* out) {
    static const char* const kNames[] = {"data", "ier", "fcr", "?", "mcr", "lsr"};
    *out << (access.write ? "W " : "R ")
         << (access.offset >= 0 && access.offset < 6 ? kNames[access.offset] : "?") << " 0x"
         << std::hex << int{access.value} << std::dec;
}

}  // namespace qltsim

namespace {

using qltsim::RegisterAccess;
using qltsim::Request;
using qlttest::PendingError;
using qlttest::TakeError;
using Log = std::vector<RegisterAccess>;

// Offsets from the UART base in the usual 16550 layout, in the same order as the names PrintTo
// uses.
constexpr int kData = 0, kIer = 1, kFcr = 2, kMcr = 4, kLsr = 5;

// Builds an expected write access in the field order write, offset, value; R below builds a read.
RegisterAccess W(int offset, std::uint8_t value) {
    return {true, offset, value};
}
RegisterAccess R(int offset, std::uint8_t value) {
    return {false, offset, value};
}

void Append(Log& log, const Log& more) {
    log.insert(log.end(), more.begin(), more.end());
}

// The start of an exchange with no stale input.
Log Reset() {
    // Interrupts off, FIFO control cleared, DTR raised, then one line-status read that finds no
    // byte waiting, so nothing is drained.
    return {W(kIer, 0), W(kFcr, 0), W(kMcr, 1), R(kLsr, 0)};
}

// Three passes of one request byte, each acknowledged at once.
Log Sent(std::uint8_t byte) {
    // Each pass lowers DTR, puts the byte in the data register, raises DTR twice, finds data at
    // the first line-status poll and reads the device's acknowledge 6, so each request byte costs
    // three passes of six accesses.
    Log log;
    for (int pass = 0; pass < 3; ++pass)
        Append(log, {W(kMcr, 0), W(kData, byte), W(kMcr, 1), W(kMcr, 1), R(kLsr, 1), R(kData, 6)});
    return log;
}

// One reply byte taken with DTR raised and acknowledged.
Log Taken(std::uint8_t byte) {
    // The PC raises DTR, polls once, reads the byte, lowers DTR and writes the acknowledge 6 back.
    return {W(kMcr, 1), R(kLsr, 1), R(kData, byte), W(kMcr, 0), W(kData, 6)};
}

// The link's limits with a clock that stands still, so that only the poll counts end a wait.
qlt2082::LinkLimits CountedLimits() {
    // Elapsed time stays 0 forever, so a wait ends only when its poll count runs out, e.g. 200000
    // line-status polls per pass in the silent-device test.
    qlt2082::LinkLimits limits;
    limits.clockMs = [] { return std::int64_t{0}; };
    return limits;
}

// line is declared before com, so it is built first and com can take its opener; swapping the two
// members would hand com an opener of an unbuilt line.
class ByteLink : public ::testing::Test {
  protected:
    // Open returns 0 on success; every ByteLink test starts on an open object.
    void SetUp() override { ASSERT_EQ(com.Open("COM1", 9600), 0); }

    // The log of one exchange only.
    void StartExchange() { line.uart.ClearLog(); }

    qlttest::SimulatedLine line;
    CQlt2082ComWin98 com{line.Opener(), CountedLimits()};
};

// A read sends four bytes (a leading byte, the address high and low, an end byte) and takes six
// reply fields, each sent three times: leading byte, address, value 0xA5 0x5A and end byte; the
// thread's nice value must be the same after the exchange as before.
TEST_F(ByteLink, ReadsAValueWithTheExactRegisterSequence) {
    line.device.SetRegister(0xB610, 0xA55A);
    StartExchange();
    int value = -1;
    const int niceBefore = os::CurrentThreadNice();
    ASSERT_EQ(com.ReadValueOnce(0xB610, &value), 0);
    EXPECT_EQ(value, 0xA55A);
    EXPECT_EQ(os::CurrentThreadNice(), niceBefore);

    Log expected = Reset();
    for (std::uint8_t byte : {0x05, 0xB6, 0x10, 0x03})
        Append(expected, Sent(byte));
    for (std::uint8_t field : {0x02, 0xB6, 0x10, 0xA5, 0x5A, 0x03})
        for (int copy = 0; copy < 3; ++copy)
            Append(expected, Taken(field));
    EXPECT_EQ(line.uart.Log(), expected);
    EXPECT_EQ(line.device.Requests(), (std::vector<Request>{{false, 0xB610, 0}}));
    EXPECT_EQ(TakeError(com).code, 0);
}

// Only the low 16 bits of 0x3FFFF go out, as 0xFF 0xFF, and a write takes no reply after its six
// bytes.
TEST_F(ByteLink, WritesTheLow16BitsWithTheExactRegisterSequence) {
    StartExchange();
    ASSERT_EQ(com.WriteValueOnce(0x00F2, 0x3FFFF), 0);
    Log expected = Reset();
    for (std::uint8_t byte : {0x02, 0x00, 0xF2, 0xFF, 0xFF, 0x03})
        Append(expected, Sent(byte));
    EXPECT_EQ(line.uart.Log(), expected);
    EXPECT_EQ(line.device.Register(0x00F2), 0xFFFF);
}

// The device's write log has a line for each word a write stored, in the lines of the simulated
// Modbus drive's log, and none for a read.
TEST_F(ByteLink, TheWriteLogHasOneLinePerWordWritten) {
    // The addresses appear in decimal: 0xB672 is 46706 and 0x00F2 is 242, whose value 0x3FFFF is
    // logged as 65535; the read between the writes adds no line.
    std::vector<std::string> logged;
    line.device.SetWriteLog([&logged](const std::string& entry) { logged.push_back(entry); });
    int value = 0;
    ASSERT_EQ(com.WriteValueOnce(0xB672, 3600), 0);
    ASSERT_EQ(com.ReadValueOnce(0xB672, &value), 0);
    ASSERT_EQ(com.WriteValueOnce(0x00F2, 0x3FFFF), 0);
    EXPECT_EQ(logged,
              (std::vector<std::string>{"unit 1 holding 46706 3600", "unit 1 holding 242 65535"}));
}

// The first four log entries are the Reset accesses; the eight after them are the first pass of
// the first request byte.
TEST_F(ByteLink, PollsTheLineStatusUntilTheDeviceAnswers) {
    qlttest::SimulatedLine slow(3);
    CQlt2082ComWin98 slowCom(slow.Opener(), CountedLimits());
    ASSERT_EQ(slowCom.Open("COM1", 9600), 0);
    slow.uart.ClearLog();
    ASSERT_EQ(slowCom.WriteValueOnce(1, 2), 0);
    // The first pass: two line-status polls find nothing before the acknowledge lands.
    const Log firstPass(slow.uart.Log().begin() + 4, slow.uart.Log().begin() + 12);
    EXPECT_EQ(firstPass, (Log{W(kMcr, 0), W(kData, 2), W(kMcr, 1), W(kMcr, 1), R(kLsr, 0),
                              R(kLsr, 0), R(kLsr, 1), R(kData, 6)}));
}

// Polls counted: 1 from the initial check for stale input, then 200000 in each of the three passes
// of the first byte; the output value stays untouched.
TEST_F(ByteLink, ASilentDeviceFailsAfterThreePassesOfTheFirstByte) {
    line.device.SetSilent(true);
    for (const bool read : {true, false}) {
        const std::size_t pollsBefore = line.uart.LineStatusReads();
        int value = -1;
        const int status = read ? com.ReadValueOnce(0xB610, &value) : com.WriteValueOnce(1, 2);
        EXPECT_EQ(status, 6) << "a lost byte is no success";
        EXPECT_EQ(value, -1);
        EXPECT_EQ(line.uart.LineStatusReads() - pollsBefore, 1u + 3u * 200000u);
        EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kLinkBroken}));
    }
}

// The clock moves 1 ms per call, so with 50 ms allowed per byte each pass ends after 50 polls: 1 +
// 3 x 50 in all, far below the poll count.
TEST_F(ByteLink, AWaitEndsByTimeBeforeItsPollCount) {
    qlt2082::LinkLimits limits;
    std::int64_t now = 0;
    limits.clockMs = [&now] { return now++; };
    limits.waitPerByteMs = 50;
    CQlt2082ComWin98 timed(line.Opener(), limits);
    ASSERT_EQ(timed.Open("COM1", 9600), 0);
    line.device.SetSilent(true);
    const std::size_t pollsBefore = line.uart.LineStatusReads();
    EXPECT_EQ(timed.WriteValueOnce(1, 2), 6);
    EXPECT_EQ(line.uart.LineStatusReads() - pollsBefore, 1u + 3u * 50u);
}

// Only the start of the log is compared; the rest of the exchange follows the usual pattern.
TEST_F(ByteLink, DrainsStaleInputUpToItsEndByteAndDropsStrayBytesBeforeTheAcknowledge) {
    line.device.SetRegister(0x0102, 7);
    line.device.QueueStaleInput({0x11, 0x22, 0x00, 0x33});
    StartExchange();
    int value = -1;
    ASSERT_EQ(com.ReadValueOnce(0x0102, &value), 0);
    EXPECT_EQ(value, 7);
    const Log expectedStart = {
        W(kIer, 0), W(kFcr, 0), W(kMcr, 1),  //
        R(kLsr, 1), R(kData, 0x11), R(kLsr, 1), R(kData, 0x22), R(kLsr, 1), R(kData, 0x00),
        // 0x33 stayed in the UART: the first pass reads it, drops it and waits again.
        W(kMcr, 0), W(kData, 0x05), W(kMcr, 1), W(kMcr, 1), R(kLsr, 1), R(kData, 0x33), W(kMcr, 1),
        R(kLsr, 1), R(kData, 0x06)};
    const Log& log = line.uart.Log();
    EXPECT_EQ(Log(log.begin(), log.begin() + static_cast<long>(expectedStart.size())),
              expectedStart);
}

// 2000 stale bytes are drained and the write goes on; at 2001 the exchange stops with 6 and the
// device receives nothing.
TEST_F(ByteLink, MoreThan2000StaleBytesStopTheExchangeBeforeAnyRequest) {
    struct Case {
        std::size_t stale;
        int status;
    };
    for (const Case c : {Case{2000, 0}, Case{2001, 6}}) {
        qlttest::SimulatedLine flooded;
        CQlt2082ComWin98 floodedCom(flooded.Opener(), CountedLimits());
        ASSERT_EQ(floodedCom.Open("COM1", 9600), 0);
        flooded.device.QueueStaleInput(std::vector<std::uint8_t>(c.stale, 0x55));
        EXPECT_EQ(floodedCom.WriteValueOnce(1, 2), c.status) << c.stale;
        EXPECT_EQ(flooded.device.Received().empty(), c.status != 0) << c.stale;
    }
}

// The 18 reply bytes are six fields of three copies each: f[10] is the middle copy of the value's
// high byte, and f[6] to f[8] are all three copies of the address's low byte, so that case has
// agreeing copies but the wrong address.
TEST_F(ByteLink, AGarbledOrCutReplyFailsAndLeavesTheValue) {
    struct Case {
        const char* what;
        std::function<void(qltsim::ReplyFrame&)> fault;
        int cut;
        PendingError error;
        std::size_t acknowledged;  // reply bytes the PC acknowledged
    };
    const Case cases[] = {
        {"one copy of the value differs",
         [](auto& f) { f[10] ^= 0x01; },
         18,
         {5, qlttest::kBadReply},
         18},
        {"another address, clean triples",
         [](auto& f) { f[6] = f[7] = f[8] = 0x11; },
         18,
         {5, qlttest::kBadReply},
         18},
        {"the 10th byte never arrives", nullptr, 9, {6, qlttest::kLinkBroken}, 9},
    };
    // A fresh line and object per case, so no fault or cut carries into the next case.
    for (const Case& c : cases) {
        qlttest::SimulatedLine garbled;
        CQlt2082ComWin98 garbledCom(garbled.Opener(), CountedLimits());
        ASSERT_EQ(garbledCom.Open("COM1", 9600), 0);
        garbled.device.SetRegister(0xB610, 0x1234);
        garbled.device.SetReplyFault(c.fault);
        garbled.device.CutReplies(c.cut);
        int value = -1;
        EXPECT_EQ(garbledCom.ReadValueOnce(0xB610, &value), c.error.code) << c.what;
        EXPECT_EQ(value, -1) << c.what;
        EXPECT_EQ(TakeError(garbledCom), c.error) << c.what;
        // The request's 12 bytes, then one ACK per reply byte taken.
        EXPECT_EQ(garbled.device.Received().size(), 12 + c.acknowledged) << c.what;
    }
}

// With two acknowledges lost, the third pass of the first byte succeeds and the exchange ends with
// 12 request bytes and 18 acknowledges; with three lost, only the three copies of the first byte
// ever arrive.
TEST_F(ByteLink, APassWithoutAcknowledgeEndsOnlyThatPass) {
    struct Case {
        int lost;
        int status;
        std::size_t received;  // bytes that reached the device
    };
    for (const Case c : {Case{2, 0, 12 + 18}, Case{3, 6, 3}}) {
        qlttest::SimulatedLine lossy;
        CQlt2082ComWin98 lossyCom(lossy.Opener(), CountedLimits());
        ASSERT_EQ(lossyCom.Open("COM1", 9600), 0);
        lossy.device.SetRegister(5, 99);
        lossy.device.LoseAcknowledges(c.lost);
        int value = -1;
        EXPECT_EQ(lossyCom.ReadValueOnce(5, &value), c.status) << c.lost;
        EXPECT_EQ(value, c.status == 0 ? 99 : -1) << c.lost;
        EXPECT_EQ(lossy.device.Received().size(), c.received) << c.lost;
        // The time-out of a lost pass stays recorded even when the exchange went on.
        EXPECT_EQ(TakeError(lossyCom), (PendingError{6, qlttest::kLinkBroken})) << c.lost;
    }
}

// 3 x 2001 stray bytes are enough to exhaust all three passes; the device receives only the three
// copies of the write's leading byte 0x02.
TEST_F(ByteLink, ADeviceThatOnlyBabblesFailsTheByteAfterThreeBoundedPasses) {
    // Each pass drops at most 2001 stray bytes before it gives up on the acknowledge.
    line.device.SendStrayBytes(std::vector<std::uint8_t>(3 * 2001, 0x15));
    EXPECT_EQ(com.WriteValueOnce(1, 2), 6);
    EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kLinkBroken}));
    EXPECT_EQ(line.device.Received(), (std::vector<std::uint8_t>{0x02, 0x02, 0x02}));
}

// A reply byte that comes after the PC stopped waiting for it (a loaded machine ran the device
// late) costs that exchange only: the device takes the next request in place of the missing
// acknowledge and serves it. A request that does not begin with ENQ or STX is never served.
TEST_F(ByteLink, TheExchangeAfterAnAbandonedReplyIsServed) {
    // The fault fires while the reply is built and silences the device, so the first read breaks
    // off mid-reply; the read and write after it show the device back in step.
    line.device.SetRegister(0xFE00, 0x0040);
    line.device.SetReplyFault([this](auto&) { line.device.SetSilent(true); });
    int value = -1;
    EXPECT_EQ(com.ReadValueOnce(0xFE00, &value), 6);
    EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kLinkBroken}));
    line.device.SetReplyFault(nullptr);
    line.device.SetSilent(false);
    EXPECT_EQ(com.ReadValueOnce(0xFE00, &value), 0);
    EXPECT_EQ(value, 0x0040);
    EXPECT_EQ(com.WriteValueOnce(0xFE00, 0x0041), 0);
    EXPECT_EQ(line.device.Register(0xFE00), 0x0041);

    // A standalone device is fed three copies of 0x03 and run until ToPc returns false; no request
    // is recorded.
    qltsim::InterfaceDevice device;
    for (int copy = 0; copy < 3; ++copy)
        device.FromPc(0x03);
    while (device.ToPc()) {
    }
    EXPECT_EQ(device.Requests(), std::vector<Request>{});
}

// The fault flips a bit in the first copy of the leading field, so each read fails with 5 until
// the second pause clears it: three requests and two pauses of 100 ms; the error of the last
// failure stays pending after the success.
TEST_F(ByteLink, RetryWrapperRepeatsAFailingReadUntilTheDeviceAnswers) {
    std::vector<int> pauses;
    com.SetRetryPause([&](int ms) {
        pauses.push_back(ms);
        if (pauses.size() == 2)
            line.device.SetReplyFault(nullptr);
    });
    line.device.SetRegister(8, 0x0808);
    line.device.SetReplyFault([](auto& f) { f[0] ^= 1; });
    int value = -1;
    EXPECT_EQ(com.ReadValue(8, &value), 0);
    EXPECT_EQ(value, 0x0808);
    EXPECT_EQ(pauses, (std::vector<int>{100, 100}));
    EXPECT_EQ(line.device.Requests().size(), 3u);
    EXPECT_EQ(TakeError(com), (PendingError{5, qlttest::kBadReply}));
}

// Names are matched by case and exact spelling; a refused name never calls the opener, and an
// accepted one passes its baud rate through to the configuration.
TEST(DirectUartObject, AcceptsComOneToThreeByExactName) {
    struct Case {
        const char* name;
        int status;
    };
    const Case cases[] = {{"COM1", 0}, {"COM2", 0}, {"COM3", 0}, {"com1", 1},
                          {"COM4", 1}, {"", 1},     {nullptr, 1}};
    for (const Case& c : cases) {
        qlttest::SimulatedLine line;
        CQlt2082ComWin98 com(line.Opener(), CountedLimits());
        EXPECT_EQ(com.Open(c.name, 14400), c.status) << (c.name ? c.name : "null");
        EXPECT_EQ(line.opened, c.status == 0 ? 1 : 0);
        if (c.status) {
            EXPECT_EQ(TakeError(com), (PendingError{1, qlttest::kNotSupported}));
        } else {
            EXPECT_EQ(line.configuredBaud, 14400);
        }
    }
}

// An opener that yields no port gives status 2 with the port path and its error code 13 in the
// message; a configuration error gives 3 with code 22.
TEST(DirectUartObject, ReportsPortsThatCannotBeOpenedOrConfigured) {
    CQlt2082ComWin98 missing([](const std::string&, int& error) {
        error = 13;
        return std::unique_ptr<qlt2082::ComPort>();
    });
    EXPECT_EQ(missing.Open("COM2", 9600), 2);
    EXPECT_EQ(TakeError(missing), (PendingError{2,
                                                "Keinen Handle fuer Treiber erhalten: \\\\.\\COM2; "
                                                "Win32-Fehlercode: 13"}));

    qlttest::SimulatedLine line;
    line.configureError = 22;
    CQlt2082ComWin98 com(line.Opener(), CountedLimits());
    EXPECT_EQ(com.Open("COM1", 9600), 3);
    EXPECT_EQ(
        TakeError(com),
        (PendingError{3, "Konfiguration Serial Port nicht m\xF6glich; Win32-Fehlercode: 22"}));
    EXPECT_TRUE(line.claimed) << "the caller closes the object after a failed Open";
    int value = 0;
    EXPECT_EQ(com.ReadValueOnce(1, &value), 6) << "a failed Open leaves the object not open";
    com.Close();
    EXPECT_FALSE(line.claimed);
}

// A read before Open and a write after Close both give 6 without a single UART access, while
// GetDriverVersion still returns 0 and a version of 0.
TEST(DirectUartObject, RefusesExchangesWhileNotOpenWithoutTouchingTheUart) {
    qlttest::SimulatedLine line;
    CQlt2082ComWin98 com(line.Opener(), CountedLimits());
    int value = -1;
    EXPECT_EQ(com.ReadValueOnce(1, &value), 6);
    EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kNotOpen}));
    ASSERT_EQ(com.Open("COM1", 9600), 0);
    EXPECT_EQ(com.Close(), 0);
    EXPECT_EQ(com.WriteValueOnce(1, 2), 6);
    EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kNotOpen}));
    EXPECT_TRUE(line.uart.Log().empty());
    EXPECT_EQ(value, -1);
    int version = -1;
    EXPECT_EQ(com.GetDriverVersion(&version), 0);
    EXPECT_EQ(version, 0);
}

}  // namespace
