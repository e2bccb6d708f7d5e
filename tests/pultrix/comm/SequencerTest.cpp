// The sequencer and the connect handshake on the virtual clock, against an in-process drive that
// answers input-register reads from a table, stays silent or garbles its replies.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "FakeSequencerHost.h"
#include "FakeSerialDevice.h"
#include "FakeTransfer.h"
#include "modbuslink/ModbusCrc.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/text/Paths.h"

namespace {

// Answers input-register reads (function 0x04) written to the fake line, from its table, after a
// delay of 20 on the loop. It can also stay silent, or send a reply whose CRC is inverted.
class VirtualDrive {
  public:
    enum class Mode { Answer, Silent, BadCrc };
    Mode mode = Mode::Answer;
    std::map<int, std::uint16_t> inputs;  // by input-register reference (30001 on)
    // Counts every frame written, including those in Silent mode and those that are not reads.
    int requests = 0;
    // Called when a request arrives, before it is answered.
    std::function<void()> onRequest;

    // Replaces the line's write handler. Each frame is counted and onRequest runs first, so a test
    // can switch the mode for that very request. Frames shorter than 8 bytes and other function
    // codes get no reply.
    void Attach(rt::EventLoop& loop, FakeSerialDevice::State& line) {
        line.onWrite = [this, &loop, &line](const std::vector<std::uint8_t>& frame) {
            ++requests;
            if (onRequest)
                onRequest();
            if (mode == Mode::Silent || frame.size() < 8 || frame[1] != 0x04)
                return;
            // The start address is big-endian in bytes 2 and 3 and offset from 30001; bytes 00 13
            // give 30001 + 19 = 30020.
            const int first = 30001 + (frame[2] << 8 | frame[3]);
            const int count = frame[4] << 8 | frame[5];
            // Reply header: same unit, function 0x04, byte count 2 × count; a register missing
            // from the table reads 0.
            std::vector<std::uint8_t> reply = {frame[0], 0x04,
                                               static_cast<std::uint8_t>(2 * count)};
            for (int i = 0; i < count; ++i) {
                const auto it = inputs.find(first + i);
                const std::uint16_t value = it == inputs.end() ? 0 : it->second;
                reply.push_back(static_cast<std::uint8_t>(value >> 8));
                reply.push_back(static_cast<std::uint8_t>(value & 0xFF));
            }
            // The CRC covers the whole reply and is appended low byte first; BadCrc inverts every
            // bit so the master rejects the frame.
            std::uint16_t crc = modbuslink::Crc16Modbus(reply.data(), reply.size());
            if (mode == Mode::BadCrc)
                crc ^= 0xFFFF;
            reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
            reply.push_back(static_cast<std::uint8_t>(crc >> 8));
            FakeSerialDevice::Schedule(loop, line, reply, 20);
        };
    }
};

class SequencerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        // All four channels use unit address 1, so whichever channel connects reaches the one
        // drive.
        for (int k = 1; k <= 4; ++k) {
            host.channels[k].PortName = "Com1";
            host.channels[k].UnitAddress = 1;
        }
        port.SetDeviceOpener(
            [this](const std::string&) { return std::make_unique<FakeSerialDevice>(loop, line); });
        drive.Attach(loop, line);
        // A QTR drive with software V4.10, size code 1 and 45.5 A.
        drive.inputs = {{30001, 17}, {30002, 0x040A}, {30003, 0}, {30020, 1}, {30021, 455}};
    }
    void TearDown() override { rt::SetApplication(nullptr); }

    // Runs the loop until the sequencer rests.
    void Settle() {
        loop.PumpUntil([&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); },
                       600'000);
    }
    bool LogHas(const std::string& text) const {
        for (const auto& line : sequencer.Log().Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    rt::ManualLoop loop;
    FakeSerialDevice::State line;
    VirtualDrive drive;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    FakeSequencerHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
};

TEST_F(SequencerTest, ConnectOfChannelOneIdentifiesTheDriveAndHandsOverToTheImport) {
    // Activating channel 1 starts the connect handshake, and Settle runs it to its end.
    host.Activate(1);
    Settle();
    const comm::UnitIdentity& unit = sequencer.Units()[1];
    EXPECT_EQ(unit.DeviceCode, "17");
    EXPECT_EQ(unit.DeviceName, "QTR");
    EXPECT_EQ(unit.SetIncrement, "250");
    EXPECT_EQ(unit.VersionText, "V4.10");
    EXPECT_EQ(txt::BaseName(unit.DeviceFile), "QTRV4.10.csv");
    // Row 1 of [SIZES] names the type; its current and power replace the register's.
    EXPECT_EQ(unit.TypeText, "QTR-0022");
    EXPECT_EQ(unit.RatedCurrent, "5,6");
    EXPECT_EQ(unit.RatedPower, "2,2");
    EXPECT_EQ(unit.PrintSets, "2");
    EXPECT_EQ(sequencer.Panels()[1].PanelType, "INV");
    EXPECT_EQ(sequencer.Panels()[1].ReferenceMaximum, "5000");
    EXPECT_EQ(host.records.blocks.BlockCount(1), 2);
    EXPECT_EQ(host.shownTypes[1], "QTR-0022");
    // Device code, version, current, size; the import is not part of this build yet.
    EXPECT_EQ(drive.requests, 4);
    EXPECT_EQ(sequencer.State().PendingCommand, comm::kImport);
    EXPECT_TRUE(LogHas("Command 4 is not available"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SequencerTest, WithoutImportTheHandshakeEndsAfterTheSizeStep) {
    host.options.ImportWhenConnect = false;
    host.Activate(1);
    Settle();
    // Without the import the pending command stays at 3 once the size step is done, and nothing is
    // logged.
    EXPECT_EQ(sequencer.State().PendingCommand, 3);
    EXPECT_TRUE(sequencer.Log().Lines().empty());
}

TEST_F(SequencerTest, GenericSizeCodeBuildsTheTypeTextAndPower) {
    host.options.ImportWhenConnect = false;
    // The expected type text and power follow from size code 0x0F41 with the other registers as
    // set in SetUp.
    drive.inputs[30020] = 0x0F41;
    host.Activate(1);
    Settle();
    EXPECT_EQ(sequencer.Units()[1].TypeText, "48-0045-G2");
    EXPECT_EQ(sequencer.Units()[1].RatedPower, "27217");
}

TEST_F(SequencerTest, ConnectOfChannelTwoShowsTheResolvedDeviceFile) {
    drive.inputs[30002] = 0x040C;  // V4.12: the nearest file is QTRV4.10.csv
    host.Activate(2);
    Settle();
    const std::string resolved = host.programDirectory + "/QTRV4.10.csv";
    EXPECT_EQ(sequencer.Units()[2].DeviceFile, resolved);
    EXPECT_EQ(host.shownDeviceFiles[2], resolved);
    EXPECT_EQ(host.shownTypes[2], "QTR-0022");
}

TEST_F(SequencerTest, SilentDriveIsAskedSixteenTimesThenChannelIsReset) {
    drive.mode = VirtualDrive::Mode::Silent;
    host.channels[1].Active = true;  // stays active: the link stays open after the reset
    host.Activate(2);
    Settle();
    // All 16 requests go out unanswered before the single "No connection!" message; the channel is
    // then reset and the retry count is back at 0.
    EXPECT_EQ(drive.requests, 16);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "No connection!");
    EXPECT_EQ(host.resets, "2");
    EXPECT_EQ(sequencer.State().RetryCount, 0);
}

TEST_F(SequencerTest, RetriesOfTheConnectKeepTheInterval) {
    drive.mode = VirtualDrive::Mode::Silent;
    host.options.NumberOfRetries = 2;
    host.Activate(1);
    std::vector<rt::Millis> sent;
    drive.onRequest = [&] { sent.push_back(loop.Now()); };
    Settle();
    // With two retries there are three sends, one first try and two repeats, each spaced equally.
    ASSERT_EQ(sent.size(), 3u);
    // Each attempt: a 300 ms time-out (plus the master's last step), then the delay of 45 ms.
    EXPECT_EQ(sent[2] - sent[1], sent[1] - sent[0]);
    // The bound adds up to 300 + 10 + 45 + 10 = 365 between sends.
    EXPECT_LE(sent[1] - sent[0], 300 + 10 + 45 + 10);
    EXPECT_EQ(host.resets, "1");
}

TEST_F(SequencerTest, CorruptedReplyCountsAsNoAnswer) {
    drive.mode = VirtualDrive::Mode::BadCrc;
    host.options.NumberOfRetries = 0;
    host.Activate(1);
    Settle();
    // With no retries the one rejected reply ends the connect, as a silent drive would.
    EXPECT_EQ(drive.requests, 1);
    EXPECT_EQ(sequencer.Units()[1].DeviceName, "");
    EXPECT_EQ(host.messages, std::vector<std::string>{"No connection!"});
}

TEST_F(SequencerTest, UnknownDeviceCodeStopsWithALogLine) {
    drive.inputs[30001] = 99;
    host.Activate(1);
    Settle();
    // An unknown code leaves the name as a single space, not empty, and no version request is
    // sent.
    EXPECT_EQ(sequencer.Units()[1].DeviceName, " ");
    EXPECT_EQ(drive.requests, 1);
    EXPECT_TRUE(LogHas("no register for the version of device code 99"));
}

TEST_F(SequencerTest, FailedVersionReadRetriesAtTheCodeThreeHigher) {
    // Device code 2 names a version register the drive does not answer; code 5 names 30002.
    drive.inputs[30001] = 2;
    // The mode is set per request before it is answered: only request 2, the version read at code
    // 2, goes unanswered, and the retry at code 5 reads 30002.
    drive.onRequest = [&] {
        drive.mode = drive.requests == 2 ? VirtualDrive::Mode::Silent : VirtualDrive::Mode::Answer;
    };
    host.options.ImportWhenConnect = false;
    host.Activate(1);
    Settle();
    EXPECT_EQ(sequencer.Units()[1].DeviceCode, "5");
    EXPECT_EQ(sequencer.Units()[1].DeviceName, "QTR");
    EXPECT_EQ(sequencer.Units()[1].VersionText, "V4.10");
    EXPECT_EQ(sequencer.Units()[1].TypeText, "QTR-0022");
}

TEST_F(SequencerTest, SecondFailedVersionReadEndsTheHandshakeQuietly) {
    drive.inputs[30001] = 2;
    drive.onRequest = [&] {
        // Every request from the second on is silent, so the code read and both version reads make
        // three; the channel stays active and no message is shown.
        drive.mode = drive.requests >= 2 ? VirtualDrive::Mode::Silent : VirtualDrive::Mode::Answer;
    };
    host.Activate(1);
    Settle();
    EXPECT_EQ(sequencer.Units()[1].DeviceCode, "5");
    EXPECT_EQ(drive.requests, 3);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.channels[1].Active);
    EXPECT_TRUE(LogHas("no answer to the version request"));
}

TEST_F(SequencerTest, MissingDeviceFileTakesTheNearestVersionAndSaysSo) {
    host.options.ImportWhenConnect = false;
    drive.inputs[30002] = 0x040B;  // V4.11: only V4.10 exists
    host.Activate(1);
    Settle();
    EXPECT_EQ(txt::BaseName(sequencer.Units()[1].DeviceFile), "QTRV4.10.csv");
    EXPECT_TRUE(LogHas("device file QTRV4.11.csv not found, using QTRV4.10.csv"));
    EXPECT_EQ(sequencer.Units()[1].TypeText, "QTR-0022");
}

TEST_F(SequencerTest, MissingDeviceFileWithoutNearerVersionResetsTheChannel) {
    drive.inputs[30002] = 0x0309;  // V3.09: nothing at or below it
    host.Activate(1);
    Settle();
    EXPECT_TRUE(LogHas("device file QTRV3.09.csv not found"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("File not found"), std::string::npos);
    EXPECT_EQ(host.resets, "1");
    // The code and version reads are the only requests; the missing file ends the connect before
    // the current is read.
    EXPECT_EQ(drive.requests, 2);
}

TEST_F(SequencerTest, StartJobSetsTheCommandAndCompanionsBeforeThePreparationAndArmsLast) {
    // The first start, with every companion set and the timer left off, fixes the state the cases
    // below start from.
    sequencer.StartJob({.command = comm::kExport,
                        .requestRow = 3,
                        .parameterSetLetter = 'B',
                        .skippedCount = 2,
                        .exportPass = 1,
                        .armTimer = false});
    // What the preparation sees, and the timer afterwards, per start.
    struct Case {
        const char* name;
        comm::JobStart job;
        bool armed;
    };
    // Cases leave companions unset on purpose: the preparation must then see the values from
    // before, through value_or.
    const Case cases[] = {
        {"connect of channel 3", {.command = 31}, true},
        {"connect of channel 1", {.command = 1, .skippedCount = 0}, true},
        {"import", {.command = comm::kImport, .requestRow = 1, .parameterSetLetter = 0}, true},
        {"panel command with the timer left", {.command = 207, .armTimer = false}, false},
    };
    // The timer is stopped before each start, so the check inside the preparation sees StartJob's
    // own state, not a timer armed by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sequencer.StopSendTimer();
        const comm::SequencerState before = sequencer.State();
        bool prepared = false;
        sequencer.StartJob(c.job, [&] {
            prepared = true;
            const comm::SequencerState& now = sequencer.State();
            EXPECT_EQ(now.PendingCommand, c.job.command);
            EXPECT_EQ(now.RequestRow, c.job.requestRow.value_or(before.RequestRow));
            EXPECT_EQ(now.ParameterSetLetter,
                      c.job.parameterSetLetter.value_or(before.ParameterSetLetter));
            EXPECT_EQ(now.SkippedCount, c.job.skippedCount.value_or(before.SkippedCount));
            EXPECT_EQ(now.ExportPass, before.ExportPass);
            EXPECT_FALSE(sequencer.TimerSend().Enabled());
        });
        EXPECT_TRUE(prepared);
        EXPECT_EQ(sequencer.TimerSend().Enabled(), c.armed);
    }
    // Nothing is sent because the loop is never pumped.
    EXPECT_EQ(drive.requests, 0);

    // A preparation that fails leaves the timer off: nothing is sent.
    sequencer.StopSendTimer();
    // The exception from the preparation passes through StartJob, and the timer is never armed.
    EXPECT_THROW(sequencer.StartJob({.command = 21}, [] { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_FALSE(sequencer.TimerSend().Enabled());
}

TEST_F(SequencerTest, CommandReplacedDuringTheWaitIsNotFedTheOldReply) {
    host.options.ImportWhenConnect = false;
    host.channels[2].Active = true;
    // While channel 2's device-code read is awaited, channel 1 is activated.
    drive.onRequest = [&] {
        // The activation is posted rather than done inside the write handler, so it runs on the
        // loop while channel 2's first reply is still awaited.
        if (drive.requests == 1)
            loop.Post([&] { host.Activate(1); });
    };
    host.Activate(2);
    Settle();
    // Channel 2's reply was dropped; channel 1's handshake ran on its own requests.
    EXPECT_EQ(sequencer.Units()[2].DeviceName, "");
    EXPECT_EQ(sequencer.Units()[1].TypeText, "QTR-0022");
    // One request for channel 2 plus channel 1's four (code, version, current, size).
    EXPECT_EQ(drive.requests, 5);
}

TEST_F(SequencerTest, RequestThatSendsNothingDecodesNoEarlierValues) {
    host.options.ImportWhenConnect = false;
    // The device file names a size register outside the input registers.
    host.programDirectory = SUITE_FIXTURES "/connect/bad-size-register";
    host.Activate(1);
    Settle();
    // The current was read; the size step sent nothing and decoded nothing.
    EXPECT_EQ(sequencer.Units()[1].RatedCurrent, "0045");
    EXPECT_EQ(sequencer.Units()[1].TypeText, "");
    // Code, version and current were read; the size step sent no request.
    EXPECT_EQ(drive.requests, 3);
    EXPECT_TRUE(LogHas("no register for the size code"));
}

TEST_F(SequencerTest, FailedImportRequestsSlowDownSkipAndLog) {
    // An import of two rows of one input register each.
    FakeTransfer transfer(sequencer);
    transfer.data.connected.requests.entries = {"30001;1.01;Y;1;1;", "30002;1.02;Y;1;1;"};
    drive.mode = VirtualDrive::Mode::Silent;
    host.options.NumberOfRetries = 5;
    host.channels[1].Active = true;
    sequencer.OpenChannelPort('1');
    std::vector<rt::Millis> sent;
    drive.onRequest = [&] { sent.push_back(loop.Now()); };
    sequencer.StartJob({.command = comm::kImport, .requestRow = 1});
    Settle();
    // Row 1: six attempts; the first four repeats wait 2 x the delay, the fifth 4 x.
    ASSERT_EQ(sent.size(), 12u);
    const rt::Millis twice = sent[2] - sent[1];
    EXPECT_EQ(sent[4] - sent[3], twice);
    // Per the comment above, the fifth repeat waits 4 × the delay and the earlier ones 2 ×; with
    // the 45 ms delay of the connect test that difference is 90.
    EXPECT_EQ(sent[5] - sent[4], twice + 90);
    EXPECT_EQ(sequencer.State().SkippedCount, 2);
    EXPECT_TRUE(LogHas("Error read menu: 1.01     Number of registers:  1     Parameter set: A"));
    // The skip of the last row ends the import: its finished line comes before its error line.
    const auto& lines = sequencer.Log().Lines();
    ASSERT_GE(lines.size(), 2u);
    // The adjacent literals join into one search string, "entry 102entry 12".
    EXPECT_NE(lines[lines.size() - 2].find("entry 10"
                                           "2"
                                           "entry 12"),
              std::string::npos);
    EXPECT_NE(lines.back().find("Error read menu: 1.02"), std::string::npos);
    // After the skip the sequencer expects a late answer to the failed request.
    EXPECT_EQ(sequencer.State().SkipMark, comm::LateAnswerMark::Expected);

    // The next valid reply is taken as the late answer to the failed request and dropped.
    drive.mode = VirtualDrive::Mode::Answer;
    sequencer.ResetAttempts();
    sequencer.StartJob({.command = comm::kImport, .requestRow = 1});
    Settle();
    EXPECT_EQ(sequencer.State().SkipMark, comm::LateAnswerMark::None);
    EXPECT_EQ(sequencer.State().SkippedCount, 2);
    // Once the drive answers, three more requests go out: the first reply is dropped as the late
    // answer, and the other two read the two rows, so the skipped count stays 2.
    EXPECT_EQ(sent.size(), 12u + 3u);
}

TEST_F(SequencerTest, ImportRowOfNoRegisterKindIsCountedAndLoggedNotDecoded) {
    FakeTransfer transfer(sequencer);
    transfer.data.connected.requests.entries = {"20000;2.01;Y;1;1;", "30001;1.01;Y;1;1;"};
    host.channels[1].Active = true;
    sequencer.OpenChannelPort('1');
    ASSERT_TRUE(transfer.family.StartImport());
    Settle();
    // Only the 30001 row is sent; the 20000 row is skipped before any request.
    EXPECT_EQ(drive.requests, 1);
    EXPECT_EQ(sequencer.State().SkippedCount, 1);
    EXPECT_TRUE(LogHas("Error read menu: 2.01"));
    EXPECT_TRUE(
        LogHas("entry 10"
               "1"
               "entry 12"));
    // Progress over the two rows, then back to 0.
    EXPECT_EQ(transfer.view.progress, (std::vector<int>{100, 100, 0}));
}

TEST_F(SequencerTest, OpeningAndClosingTheLinkIsReported) {
    host.channels[2].PortName = "Com2";
    // Opening reports the port name and "open" to the host, and ClosePort adds "closed".
    sequencer.OpenChannelPort('2');
    EXPECT_EQ(sequencer.Monitor().ReceivedMessage, "Port open.");
    sequencer.ClosePort();
    EXPECT_EQ(host.linkEvents, (std::vector<std::string>{"port Com2", "open", "closed"}));
}

TEST_F(SequencerTest, ASerialPortThatDoesNotOpenLocksNothing) {
    host.channels[2].PortName = "Com7";
    // An opener returning nullptr leaves the port closed; only the port name reaches the host.
    port.SetDeviceOpener([](const std::string&) { return nullptr; });
    sequencer.OpenChannelPort('2');
    EXPECT_EQ(sequencer.Monitor().ReceivedMessage, "Could not open Comport!");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(host.linkEvents, std::vector<std::string>{"port Com7"});
}

TEST_F(SequencerTest, FrameMonitorShowsTheLastExchange) {
    host.options.ImportWhenConnect = false;
    host.Activate(1);
    Settle();
    // The last exchange is the size read: unit 01, function 04, start 0x0013 (30020), count 1. The
    // reply 01 04 02 00 01 carries the value 1 set for 30020.
    EXPECT_EQ(sequencer.Monitor().TransmitMessage.substr(0, 12), "010400130001");
    EXPECT_EQ(sequencer.Monitor().ReceivedMessage.substr(0, 10), "0104020001");
}

TEST(CommLogTest, LinesAreNumberedAndAFullLogRestarts) {
    // The clock is a fixed lambda, so every stamp shows the same time; lines read "<number>
    // <date> <time>     <text>".
    comm::CommLog log([] { return rt::LocalDateTime{2026, 3, 7, 9, 5, 1}; },
                      rt::DateTimeFormat{"%d.%m.%Y", "%H:%M:%S"});
    log.Add("first");
    EXPECT_EQ(log.Lines()[0], "0     07.03.2026 09:05:01     first");
    for (int i = 1; i <= 100; ++i)
        log.Add("line");
    log.ClearWhenFull("List Full, Automatically cleared ");
    log.Add("failure");
    log.SelectLast();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "0     07.03.2026 09:05:01     List Full, Automatically cleared ");
    EXPECT_EQ(log.Lines()[1].substr(0, 6), "1     ");
    EXPECT_EQ(log.SelectedLine(), 1);
}

TEST(CommLogTest, TimeStampFollowsTheGivenFormat) {
    // The date and time patterns are passed through as given, so only the stamp's layout changes.
    comm::CommLog log([] { return rt::LocalDateTime{2026, 3, 7, 21, 5, 1}; },
                      rt::DateTimeFormat{"%Y-%m-%d", "%H.%M.%S"});
    log.Add("first");
    EXPECT_EQ(log.Lines()[0], "0     2026-03-07 21.05.01     first");
}

}  // namespace
