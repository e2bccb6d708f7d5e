// "Activate" of channel 1 through the real program objects against the simulated drive served
// on a pseudo-terminal that the port table maps to "Com1", on the real clock.

#include "ChannelSetupFixture.h"
#include "tests/pultrix/comm/ConnectFixtureDrive.h"
#include "tools/drivesim/DriveServer.h"

namespace {

class ActivateEndToEnd : public shelltest::ChannelSetupFixture {
  protected:
    void SetUp() override {
        ChannelSetupFixture::SetUp();
        rt::SetApplication(&realLoop);
        WriteFile("general.csv", shelltest::ReadConnectFixture("general.csv"));
        WriteFile("QTRV4.10.csv", shelltest::ReadConnectFixture("QTRV4.10.csv"));
        ASSERT_TRUE(server.ListenRtuOnDescriptor(ports->Pty(1).Master()));
        server.Start();
    }
    void TearDown() override {
        if (program)
            program->FormMain.Sequencer.ClosePort();
        server.Stop();
        program.reset();
        ChannelSetupFixture::TearDown();
    }

    rt::ManualLoop realLoop{rt::ManualLoop::Clock::Real};
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap(), 1};
};

TEST_F(ActivateEndToEnd, TickingChannel1IdentifiesTheDrive) {
    program = std::make_unique<pultrix::PultrixProgram>();
    ASSERT_TRUE(realLoop.PumpUntil([this] { return Main().StartedUp(); }, 5'000));
    ASSERT_EQ(Row(1).Port.Items(), (std::vector<std::string>{"Com1", "Com2"}));
    program->FormSet.AdCBReadDefault.SetChecked(false);
    Row(1).Port.UserSelect(0);
    Row(1).BaudRate.UserSelect(3);
    Row(1).LineFormat.UserSelect(0);

    Row(1).Activate.UserClick();
    const comm::Sequencer& sequencer = program->FormMain.Sequencer;
    ASSERT_TRUE(realLoop.PumpUntil(
        [&] { return !sequencer.TimerSend.Enabled() && !program->FormMain.Sequencer.Busy(); },
        20'000));

    EXPECT_EQ(sequencer.Units[1].DeviceName, "QTR");
    EXPECT_EQ(Row(1).TypeText.Caption(), "QTR-0022");
    EXPECT_EQ(Row(1).VersionText.Caption(), "V4.10");
    EXPECT_EQ(program->FormPanel.Unit(1).Panel.Caption(), "1:QTR-0022");
    EXPECT_TRUE(program->FormPanel.Unit(1).Panel.Visible());
    EXPECT_TRUE(Row(1).Activate.Checked());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_TRUE(program->FormMain.Port.IsOpen());
}

}  // namespace
