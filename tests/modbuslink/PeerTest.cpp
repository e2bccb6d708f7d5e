// The master against the simulated drive over RTU on a pseudo-terminal
// and over TCP on loopback, on the real clock.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tests/tools/drivesim/DrivesimProcess.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Fault;
using drivesim::Table;
using Kind = drivesim::Fault::Kind;

constexpr rt::Millis kPatience = 10'000;
constexpr std::uint8_t kSlave = 7;

drivesim::RegisterMap SmallDrive() {
    drivesim::RegisterMap map;
    map.DefineRange(Table::Coils, 0, 40, 0);
    for (std::uint16_t i = 0; i < 20; ++i)
        map.Define(Table::InputRegisters, i, 100 + i);
    for (std::uint16_t i = 0; i < 300; ++i)
        map.Define(Table::HoldingRegisters, i, 1000 + i);
    return map;
}

enum class Link { Rtu, Tcp };

class Peer : public ::testing::TestWithParam<Link> {
  protected:
    void SetUp() override {
        master.SetTimeOut<300>();
        master.SetPollInterval<10>();
        master.SetSlaveAddress(kSlave);
        if (GetParam() == Link::Rtu) {
            ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
            server.Start();
            port.SetDeviceOpener(
                [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
            ASSERT_TRUE(port.Open("Com1", "19200,E,8,1"));
            master.Attach(&port);
        } else {
            const int tcpPort = server.ListenTcp("127.0.0.1", 0);
            ASSERT_GT(tcpPort, 0);
            server.Start();
            link.Port = tcpPort;
            link.Connect("127.0.0.1");
            ASSERT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
            master.Attach(&port);
            master.SetTcpMode(true, &link);
        }
    }
    void TearDown() override {
        link.Close();
        server.Stop();
    }
    bool Rtu() const { return GetParam() == Link::Rtu; }
    // Waits for the request in flight to end.
    void Finish() {
        ASSERT_TRUE(loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, kPatience));
    }
    // Waits until the drive has sent its answers to the first `requests` requests in full, late
    // and split ones too; the master drops what is left of them before its next request.
    void DriveQuiet(unsigned requests) {
        ASSERT_TRUE(
            loop.PumpUntil([&] { return server.RepliesFinished() >= requests; }, kPatience));
    }
    std::uint16_t Stored(Table table, std::uint16_t address) {
        std::uint16_t value = 0;
        server.WithMap([&](drivesim::RegisterMap& map) { value = map.Value(table, address); });
        return value;
    }
    // The function byte of the reply in the receive area (TCP shows the whole frame there).
    std::uint8_t ReplyFunction() const { return port.ReceiveArea[Rtu() ? 1 : 7]; }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{SmallDrive(), kSlave};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
};

TEST_P(Peer, EveryFunctionCodeRoundTrips) {
    master.ReadHoldingRegisters(40001 + 10, 3);
    Finish();
    ASSERT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 1010);
    EXPECT_EQ(master.ResultValues()[2], 1012);

    master.ReadInputRegisters(30001 + 5, 2);
    Finish();
    ASSERT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[1], 106);

    master.WriteSingleRegister(40001 + 20, 0xBEEF);
    Finish();
    ASSERT_TRUE(master.Ok());
    EXPECT_EQ(Stored(Table::HoldingRegisters, 20), 0xBEEF);

    const std::uint16_t words[] = {1, 2, 65535};
    master.WriteMultipleRegisters(40001 + 100, 3, words);
    Finish();
    ASSERT_TRUE(master.Ok());
    EXPECT_EQ(Stored(Table::HoldingRegisters, 102), 65535);

    master.WriteSingleCoil(1 + 3, true);
    Finish();
    ASSERT_TRUE(master.Ok());
    const std::uint8_t packed[] = {0b1010'0101, 0b01};
    master.WriteMultipleCoils(1 + 10, 10, packed);
    Finish();
    ASSERT_TRUE(master.Ok());
    master.ReadCoils(1, 21);
    Finish();
    ASSERT_TRUE(master.Ok());
    const int expected[21] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(master.ResultValues()[i], expected[i]) << "coil " << i;

    const std::uint16_t more[] = {7, 8};
    master.ReadWriteMultipleRegisters(40001 + 200, 2, 40001 + 200, 2, more);
    Finish();
    ASSERT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 7);  // the write comes before the read
    EXPECT_EQ(master.ResultValues()[1], 8);
}

TEST_P(Peer, UnmappedAddressesGetARealExceptionAndFail) {
    master.ReadHoldingRegisters(40001 + 10, 1);  // what the failed request leaves as it was
    Finish();
    ASSERT_TRUE(master.Ok());
    master.ReadHoldingRegisters(40001 + 299, 2);  // the second register is not there
    Finish();
    EXPECT_TRUE(master.Done());
    EXPECT_FALSE(master.Ok());
    EXPECT_EQ(ReplyFunction(), 0x83);
    EXPECT_EQ(port.ReceiveArea[Rtu() ? 2 : 8], 0x02);
    EXPECT_EQ(master.ResultValues()[0], 1010);
}

TEST_P(Peer, ASilentDriveTimesOut) {
    server.SetFault({Kind::Silence, 0});
    master.ReadHoldingRegisters(40001, 1);
    Finish();
    EXPECT_TRUE(master.TimedOut());
    EXPECT_FALSE(master.Done());
}

TEST_P(Peer, AReplyThatStartsLateButWithinTheTimeOutIsTaken) {
    // Several polls find nothing before the reply starts; the time-out is long enough that the
    // reply comes within it on any machine.
    master.SetTimeOut<60'000>();
    server.SetFault({Kind::Delay, 120});
    master.ReadHoldingRegisters(40001, 2);
    Finish();
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[1], 1001);
}

TEST_P(Peer, FaultyRepliesAreRejectedAndTheNextRequestSucceeds) {
    struct Case {
        Kind kind;
        int ms;
        bool rtu, tcp;
        bool timesOut;  // dropped as not ours: the wait runs out
    };
    const Case cases[] = {
        {Kind::BadCrc, 0, true, false, false},          {Kind::WrongSlave, 0, true, true, false},
        {Kind::WrongFunction, 0, true, true, false},    {Kind::ExtraByte, 0, true, true, false},
        {Kind::MissingByte, 0, true, true, false},      {Kind::Split, 1000, true, true, false},
        {Kind::WrongProtocol, 0, false, true, false},   {Kind::WrongLength, 0, false, true, false},
        {Kind::WrongTransaction, 0, false, true, true},
    };
    // What each failed request must leave as it was: the value of the request before it.
    master.ReadHoldingRegisters(40001 + 4, 1);
    unsigned sent = 1;
    Finish();
    ASSERT_TRUE(master.Ok());
    for (const Case& c : cases) {
        if (!(Rtu() ? c.rtu : c.tcp))
            continue;
        const std::string what = "fault " + std::to_string(static_cast<int>(c.kind));
        server.SetFault({c.kind, c.ms});
        master.ReadHoldingRegisters(40001 + 3, 1);
        ++sent;
        Finish();
        EXPECT_FALSE(master.Ok()) << what;
        EXPECT_EQ(master.TimedOut(), c.timesOut) << what;
        EXPECT_EQ(master.ResultValues()[0], 1004) << what;

        server.SetFault({});
        DriveQuiet(sent);  // the rest of a split reply has gone out
        master.ReadHoldingRegisters(40001 + 4, 1);
        ++sent;
        Finish();
        EXPECT_TRUE(master.Ok()) << what << ", next request";
        EXPECT_EQ(master.ResultValues()[0], 1004) << what << ", next request";
    }
}

TEST_P(Peer, TheCrcErrorTestMakesTheDriveIgnoreSerialRequests) {
    master.SetCrcErrorTest(true);
    master.ReadHoldingRegisters(40001, 1);
    Finish();
    if (Rtu()) {
        EXPECT_TRUE(master.TimedOut());
        EXPECT_EQ(server.RequestsSeen(), 0u);
    } else {
        EXPECT_TRUE(master.Ok()) << "TCP frames carry no CRC";
    }
}

TEST_P(Peer, ALateAnswerIsNeverTakenForTheNextRequest) {
    // The drive holds its answer until the master has given up on it.
    server.SetFault({Kind::Hold, 0});
    master.ReadHoldingRegisters(40001 + 1, 1);
    Finish();
    ASSERT_TRUE(master.TimedOut());
    if (Rtu()) {
        // On a serial line answers carry nothing to tell them apart: the late one comes before
        // the next request goes out, and the master drops it then.
        server.SetFault({});
        DriveQuiet(1);
        master.ReadHoldingRegisters(40001 + 50, 1);
    } else {
        // Over TCP the late answer comes while the next request waits; its transaction
        // identifier marks it.
        master.SetTimeOut<60'000>();
        const std::uint32_t first = master.TransactionId();
        master.ReadHoldingRegisters(40001 + 50, 1);
        // The next request has gone out when it has its own transaction identifier.
        ASSERT_TRUE(loop.PumpUntil([&] { return master.TransactionId() != first; }, kPatience));
        server.SetFault({});
    }
    Finish();
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 1050);

    // And the line stays in step.
    DriveQuiet(2);
    master.ReadHoldingRegisters(40001 + 60, 1);
    Finish();
    EXPECT_TRUE(master.Ok());
    EXPECT_EQ(master.ResultValues()[0], 1060);
}

INSTANTIATE_TEST_SUITE_P(Links, Peer, ::testing::Values(Link::Rtu, Link::Tcp),
                         [](const auto& info) { return info.param == Link::Rtu ? "Rtu" : "Tcp"; });

// drivesim as its own process, as a demo or a benchmark starts it.
TEST(DrivesimProgram, ServesAMapFileOverTcpUntilTerminated) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("drivesim-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto mapFile = folder / "drive.map";
    std::ofstream(mapFile) << "holding 10 4711 4712\n";

    drivesimtest::DrivesimProcess drivesim(DRIVESIM_PATH,
                                           {"--slave", "3", "--map", mapFile.string()});
    const int tcpPort = drivesim.Port();
    if (tcpPort > 0) {
        rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
        modbuslink::SerialPort port;
        modbuslink::TcpLink link(loop);
        modbuslink::ModbusMaster master(loop);
        link.Port = tcpPort;
        link.Connect("127.0.0.1");
        EXPECT_TRUE(loop.PumpUntil([&] { return link.IsActive(); }, kPatience));
        master.Attach(&port);
        master.SetTcpMode(true, &link);
        master.SetSlaveAddress(3);
        master.ReadHoldingRegisters(40001 + 10, 2);
        loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, kPatience);
        EXPECT_TRUE(master.Ok());
        EXPECT_EQ(master.ResultValues()[1], 4712);
        master.ReadHoldingRegisters(40001, 1);  // not in the map
        loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, kPatience);
        EXPECT_TRUE(master.Done());
        EXPECT_FALSE(master.Ok());
        link.Close();
    }
    const int status = drivesim.Terminate();
    std::filesystem::remove_all(folder);
    ASSERT_GT(tcpPort, 0) << "drivesim printed: " << drivesim.FirstLine();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DrivesimProgram, RefusesABadCommandLine) {
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--tcp", "0", "--fault", "loud"},
          std::vector<const char*>{"--slave", "1"}, std::vector<const char*>{"--tcp", "x"},
          std::vector<const char*>{"--tcp", "0", "--map", "/no/such/map"}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<char*> argv = {const_cast<char*>("drivesim")};
            for (const char* a : args)
                argv.push_back(const_cast<char*>(a));
            argv.push_back(nullptr);
            freopen("/dev/null", "w", stderr);
            execv(DRIVESIM_PATH, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << args[0];
    }
}

}  // namespace
