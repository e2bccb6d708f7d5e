#pragma once
// The program directory of ChannelSetupFixture with a simulated drive served on the pseudo-terminal
// that the port table maps to "Com1", and the real clock for the program: the ends of the
// end-to-end tests of the shell.

#include <memory>

#include "ChannelSetupFixture.h"
#include "tools/drivesim/DriveServer.h"

namespace shelltest {

class DriveOnCom1Fixture : public ChannelSetupFixture {
  protected:
    void SetUp() override {
        ChannelSetupFixture::SetUp();
        rt::SetApplication(&realLoop);
    }
    void TearDown() override {
        if (program)
            program->FormMain.Sequencer.ClosePort();
        if (server)
            server->Stop();
        program.reset();
        ChannelSetupFixture::TearDown();
    }

    // Serves `map` as unit 1 on "Com1".
    void Serve(drivesim::RegisterMap map) {
        server = std::make_unique<drivesim::DriveServer>(std::move(map), 1);
        ASSERT_TRUE(server->ListenRtuOnDescriptor(ports->Pty(1).Master()));
        server->Start();
    }

    // Starts the program; true when its start-up has run.
    bool StartProgram() {
        program = std::make_unique<pultrix::PultrixProgram>(realLoop);
        return realLoop.PumpUntil([this] { return Main().StartedUp(); }, 30'000);
    }

    // Waits until the sequencer has nothing left to send.
    bool Idle() {
        const comm::Sequencer& sequencer = program->FormMain.Sequencer;
        return realLoop.PumpUntil(
            [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 30'000);
    }

    rt::ManualLoop realLoop{rt::ManualLoop::Clock::Real};
    std::unique_ptr<drivesim::DriveServer> server;
};

}  // namespace shelltest
