// The on-line write of one edited value against the simulated drive over RTU on a
// pseudo-terminal, on the real clock: the write, the read-back that confirms it, and the
// restoring of the cell when the drive refuses the value, stays silent or keeps another value.

#include <gtest/gtest.h>

#include "ConnectFixtureDrive.h"
#include "FakeSequencerHost.h"
#include "PtyPair.h"
#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/OnlineWrite.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesim::Table;

// The parameter window as the on-line write sees it.
class FakeOnlineWriteHost : public comm::OnlineWriteHost {
  public:
    std::vector<int> progress;
    int readBacks = 0;
    std::vector<std::string> restored;  // "row column text value"

    void ShowProgress(int percent) override { progress.push_back(percent); }
    void ReadBackStarted() override { ++readBacks; }
    void RestoreCell(int row, int column, const std::string& text,
                     const std::string& value) override {
        restored.push_back(std::to_string(row) + " " + std::to_string(column) + " " + text + " " +
                           value);
    }
    // The row's reading, as the test decides it.
    bool ReadsAsWritten(const comm::OnlineWriteRequest&,
                        const std::vector<std::uint16_t>& read) const override {
        asked.push_back(read);
        return readsAsWritten;
    }
    bool readsAsWritten = false;
    mutable std::vector<std::vector<std::uint16_t>> asked;
};

class MessageHost : public FakeSequencerHost {
  public:
    std::string MessageText(int entry) const override {
        switch (entry) {
            case 7:
                return "Error write menu: ";
            case 8:
                return "Data: ";
            default:
                return FakeSequencerHost::MessageText(entry);
        }
    }
};

class OnlineWriteEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.options.DelayMs = 5;
        host.options.NumberOfRetries = 2;
        comm::ChannelLink& channel = host.channels[1];
        channel.Active = true;
        channel.PortName = "Com1";
        channel.BaudRate = "19200";
        channel.LineFormat = "N,8,1";
        ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
        port.SetDeviceOpener(
            [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
        server.Start();
        sequencer.AddFamily(family);
    }
    void TearDown() override {
        sequencer.ClosePort();
        server.Stop();
        rt::SetApplication(nullptr);
    }
    void Settle() {
        ASSERT_TRUE(loop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 60'000));
    }
    std::uint16_t Holding(int reference) {
        std::uint16_t value = 0;
        server.WithMap([&](drivesim::RegisterMap& map) {
            value =
                map.Value(Table::HoldingRegisters, static_cast<std::uint16_t>(reference - 40001));
        });
        return value;
    }
    static comm::OnlineWriteRequest Request(std::int32_t reference, std::string value,
                                            int registers = 1) {
        comm::OnlineWriteRequest request;
        request.reference = reference;
        request.registers = registers;
        request.value = std::move(value);
        request.menu = "1.01";
        request.setColumn = 5;
        request.oldValue = "12";
        request.oldText = "1,2";
        request.row = 2;
        return request;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> found;
        for (const auto& line : sequencer.Log().Lines())
            if (line.find("Error write menu: ") != std::string::npos)
                found.push_back(line);
        return found;
    }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap(), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    MessageHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    FakeOnlineWriteHost view;
    comm::OnlineWrite family{sequencer, view};
};

TEST_F(OnlineWriteEndToEnd, WriteIsReadBackAndConfirmed) {
    family.Start(Request(40351, "77"), 10);
    Settle();
    EXPECT_EQ(Holding(40351), 77);
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_TRUE(view.restored.empty());
    EXPECT_EQ(view.progress, (std::vector<int>{50, 0}));
    EXPECT_EQ(view.readBacks, 1);
    EXPECT_EQ(sequencer.State().RetryCount, 0);
    EXPECT_EQ(sequencer.State().PendingCommand, comm::kOnlineReadBack);
}

TEST_F(OnlineWriteEndToEnd, SeveralRegistersGoOutInTheirOrder) {
    family.Start(Request(40110, "1:2:", 2), std::nullopt);
    Settle();
    EXPECT_EQ(Holding(40110), 1);
    EXPECT_EQ(Holding(40111), 2);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(OnlineWriteEndToEnd, RefusedOrUnansweredWriteRestoresTheCellAndLogs) {
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case& c : {Case{"refused", false}, Case{"silent", true}}) {
        SCOPED_TRACE(c.name);
        sequencer.ClearLog();
        view = {};
        const std::uint16_t before = Holding(40351);
        server.WithMap(
            [](drivesim::RegisterMap& map) { map.RefuseWrite(Table::HoldingRegisters, 350); });
        if (c.silent)
            server.SetFault({drivesim::Fault::Kind::Silence, 0});
        family.Start(Request(40351, "4321"), std::nullopt);
        Settle();
        server.SetFault({drivesim::Fault::Kind::None, 0});
        EXPECT_EQ(Holding(40351), before);
        // The read-back is repeated "Number of retries" times after the first.
        EXPECT_EQ(view.readBacks, 3);
        ASSERT_EQ(ErrorLines().size(), 1u);
        const std::string line = ErrorLines()[0];
        EXPECT_NE(line.find("Error write menu: 1.01     Data: 4321     Parameter set: B"),
                  std::string::npos)
            << line;
        EXPECT_EQ(view.restored, std::vector<std::string>{"2 5 1,2 12"});
        EXPECT_EQ(view.progress.back(), 0);
        EXPECT_EQ(sequencer.State().RetryCount, 0);
    }
}

// A drive that keeps another register than the one written (here the written value times the
// gain, 10) does not confirm the write: the read-back asks the row's reading, and the cell gets
// its old texts back with the error line when that reading is another value; where the row reads
// the other register as the value written, the write is confirmed.
TEST_F(OnlineWriteEndToEnd, AnotherRegisterConfirmsOnlyWhereTheRowReadsItAsWritten) {
    host.options.DelayMs = 200;
    for (const bool sameReading : {false, true}) {
        SCOPED_TRACE(sameReading ? "the same reading" : "another reading");
        sequencer.ClearLog();
        view = {};
        view.readsAsWritten = sameReading;
        family.Start(Request(40351, "7"), 10);
        // The drive keeps 70 once the write has arrived, before the read-back comes.
        ASSERT_TRUE(loop.PumpUntil([&] { return Holding(40351) == 7; }, 60'000));
        server.WithMap(
            [](drivesim::RegisterMap& map) { map.Set(Table::HoldingRegisters, 350, 70); });
        Settle();
        ASSERT_FALSE(view.asked.empty());
        EXPECT_EQ(view.asked.front(), std::vector<std::uint16_t>{70});
        EXPECT_EQ(ErrorLines().size(), sameReading ? 0u : 1u);
        EXPECT_EQ(view.restored, sameReading ? std::vector<std::string>{}
                                             : std::vector<std::string>{"2 5 1,2 12"});
    }
}

TEST_F(OnlineWriteEndToEnd, ValueThatFitsNoRegisterIsNeverSent) {
    const std::uint16_t before = Holding(40351);
    for (const char* value : {"70000", "x"}) {
        view = {};
        family.Start(Request(40351, value), std::nullopt);
        Settle();
        EXPECT_EQ(Holding(40351), before);
        EXPECT_EQ(view.restored.size(), 1u) << value;
    }
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST(OnlineWriteValues, RegisterOrderAndReadBackComparison) {
    using Values = std::vector<std::uint16_t>;
    EXPECT_EQ(comm::OnlineRegisterValues("7", 1), (Values{7}));
    EXPECT_EQ(comm::OnlineRegisterValues("1:23:45", 3), (Values{1, 23, 45}));
    // With ':' and 6 or 12 registers the items go in reverse order.
    EXPECT_EQ(comm::OnlineRegisterValues("1:2:3:4:5:6", 6), (Values{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(comm::OnlineRegisterValues("1;2;3;4;5;6", 6), (Values{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(comm::OnlineRegisterValues("65536", 1));
    EXPECT_EQ(comm::OnlineRegisterValues("-1", 1), (Values{65535}));
    EXPECT_FALSE(comm::OnlineRegisterValues("-32769", 1));

    // Only the register written matches: the written value times the gain or times 100, or a
    // word of the same exponent value, is another register.
    struct Case {
        std::int32_t read, wanted;
        bool match;
    };
    for (const Case& c : std::vector<Case>{{7, 7, true},
                                           {8, 7, false},
                                           {70, 7, false},
                                           {700, 7, false},
                                           {0x8000, 0, false},
                                           {65524, -12, true}}) {
        EXPECT_EQ(comm::ReadBackMatches(c.read, c.wanted), c.match) << c.read << " " << c.wanted;
    }
}

}  // namespace
