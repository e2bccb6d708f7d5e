// A command file run over a pseudo-terminal against the simulated 207x drive in real time: the
// block is written, stored and read back. Every wait ends on the drive's bytes; the drive
// object's own poll limits bound the run.
#include <memory>

#include "DriveChoice.h"
#include "KorvaneFixture.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/DialogHost.h"
#include "platform/os/SerialDevice.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/sim207x/PtyServer.h"

namespace {

TEST_F(KorvaneTest, CommandFileRunsOverAPseudoTerminal) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    app->SetLanguage(std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
    ChooseDrive(Settings().Session, 1, 2075);
    Write("lift.kom", ";;; two blocks\r\n:3\r\nX1 go\r\nB0\r\n:5\r\nY(1; 2)\r\n");

    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server(pty.Master(), drive);
    rt::ManualLoop realTime{rt::ManualLoop::Clock::Real};
    korvane::DialogHost host([this] { return app->Language(); });
    korvane::TQLT qlt(Settings(), app->Language(),
                      std::make_unique<korvane::TComThread207x>(
                          [path = pty.DevicePath()](int) { return os::OpenTermiosDevice(path); }),
                      realTime, &host);
    services.Clear();
    services.AnswerMessageBox(rt::IDNO);  // no trigger write
    EXPECT_EQ(korvane::RunCommandFile(qlt, nullptr, korvane::kRunBlocks, Path("lift.kom"), false,
                                      nullptr, {}),
              korvane::RunFailure::NotFailed);
    std::string listing;
    EXPECT_EQ(qlt.OpenCommandBlock(5, &listing), 8);
    EXPECT_EQ(listing, "Y(1, 2)\r");
    qlt.Close();
    server.WithDrive([](sim207x::Drive207x& d) {
        EXPECT_EQ(d.StoredBlock(3), "X1\rB0\r");
        EXPECT_EQ(d.StoredBlock(5), "Y(1, 2)\r");
    });
    std::vector<std::string> captions;
    for (const auto& shown : services.Shown())
        captions.push_back(shown.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Question - message no. 952",
                                                  "Information - message no. 953"}));
}

}  // namespace
