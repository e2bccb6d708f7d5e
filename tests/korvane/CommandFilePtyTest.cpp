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

// Korvane on line with a 2075 whose far end is the simulated drive behind a pseudo-terminal.
class CommandFileOverPty : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        app->SetLanguage(std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        ChooseDrive(Settings().Session, 1, 2075);
        qlt = std::make_unique<korvane::TQLT>(
            Settings(), app->Language(),
            std::make_unique<korvane::TComThread207x>(
                [path = pty.DevicePath()](int) { return os::OpenTermiosDevice(path); }),
            realTime, &host);
        services.Clear();
    }
    void TearDown() override {
        qlt.reset();
        KorvaneTest::TearDown();
    }

    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server{pty.Master(), drive};
    rt::ManualLoop realTime{rt::ManualLoop::Clock::Real};
    korvane::DialogHost host{[this] { return app->Language(); }};
    std::unique_ptr<korvane::TQLT> qlt;
};

TEST_F(CommandFileOverPty, CommandFileRunsOverAPseudoTerminal) {
    Write("lift.kom", ";;; two blocks\r\n:3\r\nX1 go\r\nB0\r\n:5\r\nY(1; 2)\r\n");
    services.Clear();
    services.AnswerMessageBox(rt::IDNO);  // no trigger write
    EXPECT_EQ(korvane::RunCommandFile(*qlt, nullptr, korvane::kRunBlocks, Path("lift.kom"), false,
                                      nullptr, {}),
              korvane::RunFailure::NotFailed);
    std::string listing;
    EXPECT_EQ(qlt->OpenCommandBlock(5, &listing), 8);
    EXPECT_EQ(listing, "Y(1, 2)\r");
    qlt->Close();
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

// The variable part over a pseudo-terminal in real time: each line's answer is awaited after its
// echo, so a value the drive confirms, a quiet address's echo and a line the drive cannot
// interpret (a command it does not know) are told apart as they arrive; the refused run stores
// nothing.
TEST_F(CommandFileOverPty, VariableLinesRunOverAPseudoTerminalAndARefusedOneStoresNothing) {
    Write("good.kom", "P=\r\nF3\tText\r\n12n\r\nl[0b32\r\nm7n\r\nL[0b34\r\nm5\r\nU1\r\n=P\r\n");
    Write("bad.kom", "P=\r\nF4\r\n9\r\nQ9\r\n1\r\n=P\r\n");
    services.Clear();
    services.AnswerMessageBox(rt::IDNO);  // no trigger write
    EXPECT_EQ(korvane::RunCommandFile(*qlt, nullptr, korvane::kRunVariables, Path("good.kom"),
                                      false, nullptr, {}),
              korvane::RunFailure::NotFailed);
    services.Clear();
    EXPECT_EQ(korvane::RunCommandFile(*qlt, nullptr, korvane::kRunVariables, Path("bad.kom"), false,
                                      nullptr, {}),
              korvane::RunFailure::Failed);
    ASSERT_EQ(services.Shown().size(), 1u);
    EXPECT_EQ(services.Shown()[0].caption, "Error - message no. -10");
    EXPECT_NE(services.Shown()[0].text.find("line 4 of the command file (Q9)"), std::string::npos)
        << services.Shown()[0].text;
    qlt->Close();
    server.WithDrive([](sim207x::Drive207x& d) {
        EXPECT_EQ(d.Parameter("F3"), -12);
        EXPECT_EQ(d.Word(0x0B32), -7);
        EXPECT_EQ(d.Word(0x0B34), 5);
        EXPECT_EQ(d.Parameter("F4"), 9);  // sent before the refused line, not stored
        EXPECT_EQ(d.Word(0x008E), 0);
        int stores = 0;
        for (const std::string& line : d.Lines())
            stores += line == "U1" || line == "\a";
        EXPECT_EQ(stores, 2);  // the good run's "U1" and BEL only
    });
}

}  // namespace
