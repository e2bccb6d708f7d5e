// The connect of channels 1 and 2 against the simulated drive described by the connect fixtures,
// over RTU on a pseudo-terminal and over TCP on loopback, on the real clock.

#include <gtest/gtest.h>

#include "ConnectFixtureDrive.h"
#include "FakeSequencerHost.h"
#include "PtyPair.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/text/Paths.h"
#include "tools/drivesim/DriveServer.h"

namespace {

// Each value runs the whole suite once: RTU over the pseudo-terminal, or TCP on loopback.
enum class Link { Rtu, Tcp };

class ConnectEndToEnd : public ::testing::TestWithParam<Link> {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        host.sequencer = &sequencer;
        host.options.ImportWhenConnect = false;
        // Channels 1 and 2 get the same settings, unit address 1 on one line, so both connects
        // reach the same simulated drive; only the link kind follows the parameter.
        for (int k = 1; k <= 2; ++k) {
            comm::ChannelLink& channel = host.channels[k];
            channel.UnitAddress = 1;
            channel.PortName = "Com1";
            channel.BaudRate = "19200";
            channel.LineFormat = "N,8,1";
            channel.IpAddress = "127.0.0.1";
            channel.Link = GetParam() == Link::Rtu ? comm::LinkKind::Serial : comm::LinkKind::TcpIp;
        }
        if (GetParam() == Link::Rtu) {
            // The server serves the pseudo-terminal's master side, and the port's opener ignores
            // its name argument, so "Com1" opens the pseudo-terminal's device path.
            ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
            port.SetDeviceOpener(
                [this](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
        } else {
            // Port 0 lets the server pick a free port; the port it returns is checked to be
            // positive and stored in link.Port.
            const int tcpPort = server.ListenTcp("127.0.0.1", 0);
            ASSERT_GT(tcpPort, 0);
            link.Port = tcpPort;
        }
        server.Start();
    }
    void TearDown() override {
        sequencer.ClosePort();
        server.Stop();
        rt::SetApplication(nullptr);
    }
    // Returns once the send timer is off and the sequencer is not busy, and fails the test if that
    // has not happened within the 20'000 limit given to PumpUntil.
    void Settle() {
        ASSERT_TRUE(loop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 20'000));
    }

    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap(), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    FakeSequencerHost host;
    // Declared last because it holds references to host, port, link, master and loop; members are
    // built in declaration order, so all of these exist before it.
    comm::Sequencer sequencer{host, host, port, link, master, loop};
};

TEST_P(ConnectEndToEnd, ChannelsOneAndTwoIdentifyTheDrive) {
    host.Activate(1);
    Settle();
    const comm::UnitIdentity& unit = sequencer.Units()[1];
    EXPECT_EQ(unit.DeviceCode, "17");
    EXPECT_EQ(unit.DeviceName, "QTR");
    EXPECT_EQ(unit.VersionText, "V4.10");
    EXPECT_EQ(txt::BaseName(unit.DeviceFile), "QTRV4.10.csv");
    EXPECT_EQ(unit.TypeText, "QTR-0022");
    EXPECT_EQ(host.records.blocks.BlockCount(1), 2);
    EXPECT_GT(host.records.Values(1).RowCount(), 1);
    // The last reply: one input register of unit 1, whole with its CRC over RTU, after its
    // transaction identifier over TCP.
    if (GetParam() == Link::Rtu)
        EXPECT_EQ(sequencer.Monitor().ReceivedMessage, "010402000178F0");
    else
        EXPECT_EQ(sequencer.Monitor().ReceivedMessage.substr(4), "000000050104020001");
    // A clean connect leaves no log lines and shows no message box.
    EXPECT_TRUE(sequencer.Log().Lines().empty());
    EXPECT_TRUE(host.messages.empty());

    // Channel 2 on the same line and unit.
    host.Activate(2);
    Settle();
    EXPECT_EQ(sequencer.Units()[2].DeviceName, "QTR");
    EXPECT_EQ(sequencer.Units()[2].VersionText, "V4.10");
    EXPECT_EQ(sequencer.Units()[2].RatedCurrent, "0045");
    EXPECT_EQ(sequencer.Units()[2].TypeText, "QTR-0022");
    EXPECT_EQ(host.records.blocks.BlockCount(2), 2);
    EXPECT_TRUE(host.messages.empty());
}

// Names the instances Rtu and Tcp instead of numeric indices.
INSTANTIATE_TEST_SUITE_P(Links, ConnectEndToEnd, ::testing::Values(Link::Rtu, Link::Tcp),
                         [](const auto& info) {
                             return std::string(info.param == Link::Rtu ? "Rtu" : "Tcp");
                         });

}  // namespace
