// The recorder and the control panel against the simulated drive serving units 1 and 2 on one
// line, over RTU on a pseudo-terminal and over TCP on loopback, on the real clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "FakeSequencerHost.h"
#include "PtyPair.h"
#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/PanelCommands.h"
#include "pultrix/comm/RecorderCycle.h"
#include "tools/drivesim/DriveServer.h"

namespace {

// Each test runs twice, once over RTU and once over TCP. For RTU the server listens on the
// pseudo-terminal's master, and the serial port's device opener opens the slave path instead of
// the configured "Com1". For TCP the server takes a free loopback port, which is then copied into
// the TCP link. SetUp wires host, sequencer and both families, and starts the server. Each test
// then identifies units, starts a recording or panel job and pumps the real-clock loop with a
// 20'000 bound. Results are read back from the working file, the server's write log and the
// sequencer log. TearDown closes the port before stopping the server.
enum class Link { Rtu, Tcp };

// Builds a drive with input-register offsets 0 and 1 set to the given values and coils 99 to 102
// set to 0, the four coils the panel test expects to see written; the recording tests expect
// offset 0 to be what reference 30001 reads.
drivesim::RegisterMap UnitMap(std::uint16_t first, std::uint16_t second) {
    drivesim::RegisterMap map;
    map.Define(drivesim::Table::InputRegisters, 0, first);
    map.Define(drivesim::Table::InputRegisters, 1, second);
    map.DefineRange(drivesim::Table::Coils, 99, 4, 0);
    return map;
}

// Members are built in declaration order, so the loop, PTY, server and links exist before the
// sequencer that takes references to them, and the sequencer exists before the two families built
// on it.
class RecorderEndToEnd : public ::testing::TestWithParam<Link> {
  protected:
    void SetUp() override {
        // Installs the loop as the application loop for the whole test; TearDown clears it again.
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.options.ReopenPortAtResendings = false;
        // Channels 1 to 3 share the one line, and each channel's unit address equals its number,
        // so channel k talks to unit k; the server never defines unit 3, which the silent-unit
        // test relies on.
        for (int k = 1; k <= 3; ++k) {
            comm::ChannelLink& channel = host.channels[k];
            channel.UnitAddress = k;
            channel.PortName = "Com1";
            channel.BaudRate = "19200";
            channel.LineFormat = "N,8,1";
            channel.IpAddress = "127.0.0.1";
            channel.Link = GetParam() == Link::Rtu ? comm::LinkKind::Serial : comm::LinkKind::TcpIp;
            // The panel map is copied out, changed and written back through RecordPanelMap, so
            // every channel gets the same forward address and data.
            comm::PanelMap map = sequencer.Panels()[static_cast<std::size_t>(k)];
            map.ForwardAddress = "100";
            map.ForwardData = "0011";
            sequencer.RecordPanelMap(k, map);
        }
        // Unit 1 comes from the server's constructor; only unit 2 is added here, with 222 and 333
        // as its fixed values.
        server.AddUnit(2, UnitMap(222, 333));
        drivesim::ChangingValues ramp;
        // The ramp on 30001 of unit 1 supplies the value the first test expects to grow from one
        // sample to the next.
        ramp.Add(drivesim::ChangingValues::Shape::Ramp, 30001);
        server.SetChangingValues(1, ramp);
        // The write log is filled from the server's side and read by Writes(), both under
        // writesMutex.
        server.SetWriteLog([this](const std::string& line) {
            std::lock_guard lock(writesMutex);
            writes.push_back(line);
        });
        if (GetParam() == Link::Rtu) {
            ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
            port.SetDeviceOpener(
                [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
        } else {
            // Port 0 lets the system pick a free port; a result of 0 or less fails SetUp before
            // the link is given it.
            const int tcpPort = server.ListenTcp("127.0.0.1", 0);
            ASSERT_GT(tcpPort, 0);
            link.Port = tcpPort;
        }
        server.Start();
        sequencer.AddFamily(cycle);
        sequencer.AddFamily(panel);
        // The folder name carries the process id and the parameter, so the Rtu and Tcp runs and
        // concurrent test processes each get their own working file.
        folder = std::filesystem::temp_directory_path() /
                 ("recorder-e2e-" + std::to_string(::getpid()) + "-" +
                  std::to_string(static_cast<int>(GetParam())));
        std::filesystem::create_directories(folder);
        host.workingFile = (folder / "inspelning.txt").string();
    }
    void TearDown() override {
        sequencer.ClosePort();
        server.Stop();
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Marks the channel active and gives the unit a type text and two recording rows (30001 and
    // 30002, gain " ", digital "N"). It also defines one block over both rows, starting at 30001
    // with length 2.
    void Identify(int unit) {
        host.channels[unit].Active = true;
        comm::UnitIdentity identity = sequencer.Units()[static_cast<std::size_t>(unit)];
        identity.TypeText = "T" + std::to_string(unit);
        sequencer.RecordUnit(unit, identity);
        auto& table = host.records.Values(unit);
        table.SetRowCount(3);
        for (int r = 1; r <= 2; ++r) {
            table.SetCell(pultrix::kRecAddress, r, std::to_string(30000 + r));
            table.SetCell(pultrix::kRecGain, r, " ");
            table.SetCell(pultrix::kRecDigital, r, "N");
        }
        host.records.blocks.SetUnitBlock(unit, 1, "1", "30001", "2");
        host.records.blocks.SetBlockCount(unit, 1);
    }
    // Truncates the working file through a temporary stream, then opens channel 1's port before
    // preparing the cycle, and starts the record job with a send interval of 10.
    void StartRecording() {
        host.recording = true;
        host.startAvailable = false;
        std::ofstream(host.workingFile, std::ios::binary | std::ios::trunc);
        sequencer.OpenChannelPort('1');
        cycle.PrepareStart();
        sequencer.SetSendInterval(10);
        sequencer.StartJob({.command = comm::kRecord});
    }
    // Clearing the recording flag lets the request in flight finish; the loop then runs until the
    // send timer is off and the sequencer is idle.
    void StopAndSettle() {
        host.recording = false;
        host.startAvailable = true;
        ASSERT_TRUE(loop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 20'000));
    }
    // Drops everything up to the first ';' on each line and keeps the trailing '\r', because
    // getline splits only at '\n'. A line with no ';' is kept whole, since npos + 1 wraps to 0.
    std::vector<std::string> DataLines() const {
        std::ifstream in(host.workingFile, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find(';') + 1));
        return lines;
    }
    std::vector<std::string> Writes() {
        std::lock_guard lock(writesMutex);
        return writes;
    }

    // The real clock is needed because the server answers over a real pseudo-terminal or socket,
    // outside the loop's virtual time.
    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{UnitMap(0, 111), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    FakeSequencerHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    comm::RecorderCycle cycle{sequencer, host};
    comm::PanelCommands panel{sequencer, host};
    std::filesystem::path folder;
    std::mutex writesMutex;
    std::vector<std::string> writes;
};

TEST_P(RecorderEndToEnd, EachUnitsValuesLandInItsOwnLine) {
    Identify(1);
    Identify(2);
    StartRecording();
    ASSERT_TRUE(loop.PumpUntil([&] { return host.plots >= 3; }, 20'000));
    StopAndSettle();
    const auto lines = DataLines();
    ASSERT_GE(lines.size(), 6u);
    int previousRamp = -1;
    // Lines are read in pairs, and a last line without its partner is ignored.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        SCOPED_TRACE(i);
        // Unit 1: its ramp moves on at every reply; unit 2's fixed values never appear in it.
        ASSERT_EQ(lines[i].rfind("1;", 0), 0u) << lines[i];
        // For a line "1;7;111;\r", substr(2) is "7;111;\r" and stoi stops at the ';' giving 7;
        // find(';', 2) is 3, so the tail compared below is ";111;\r".
        const int ramp = std::stoi(lines[i].substr(2));
        EXPECT_GT(ramp, previousRamp);
        previousRamp = ramp;
        EXPECT_EQ(lines[i].substr(lines[i].find(';', 2)), ";111;\r");
        EXPECT_EQ(lines[i + 1], "2;222;333;\r");
    }
    // An empty log means no request failed during the run.
    EXPECT_TRUE(sequencer.Log().Lines().empty());
}

TEST_P(RecorderEndToEnd, PanelStartForUnitTwoReachesUnitTwoOnly) {
    Identify(1);
    Identify(2);
    sequencer.OpenChannelPort('1');
    // Command 207 is started without the recording flags; the expected writes show it reaching
    // only unit 2's coils 99 to 102, in order, with 1, 1, 0, 0.
    sequencer.StartJob({.command = 207});
    ASSERT_TRUE(loop.PumpUntil(
        [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 20'000));
    const std::vector<std::string> expected = {"unit 2 coil 99 1", "unit 2 coil 100 1",
                                               "unit 2 coil 101 0", "unit 2 coil 102 0"};
    EXPECT_EQ(Writes(), expected);
    EXPECT_TRUE(sequencer.Log().Lines().empty());
}

TEST_P(RecorderEndToEnd, SilentUnitIsLoggedAndNoSampleIsWrittenWithoutIt) {
    Identify(1);
    // Unit 3 has a channel and rows but no drive behind it, so every read of it goes unanswered.
    Identify(3);  // no drive answers unit 3
    StartRecording();
    // The test waits for two log lines; the first must name the failed read of 30001.
    ASSERT_TRUE(loop.PumpUntil([&] { return sequencer.Log().Lines().size() >= 2; }, 20'000));
    StopAndSettle();
    EXPECT_NE(sequencer.Log().Lines()[0].find("Error read oscilloscope, address:  30001"),
              std::string::npos);
    // No sample reaches the file while one identified unit is silent, and unit 3's value cell
    // stays empty.
    EXPECT_TRUE(DataLines().empty());
    EXPECT_EQ(host.records.Values(3).Cell(pultrix::kRecValue, 1), "");
}

INSTANTIATE_TEST_SUITE_P(Links, RecorderEndToEnd, ::testing::Values(Link::Rtu, Link::Tcp),
                         [](const auto& info) {
                             return std::string(info.param == Link::Rtu ? "Rtu" : "Tcp");
                         });

}  // namespace
