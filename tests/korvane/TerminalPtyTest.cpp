// The terminal against the simulated 207x drive over a pseudo-terminal, in real time: a typed
// line reaches the drive and its answer shows line by line. The waits are for text, never for a
// time; the bound is a hang guard.
#include <chrono>
#include <thread>

#include "DriveChoice.h"
#include "KorvaneFixture.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TTerminal.h"
#include "platform/os/PortNames.h"
#include "platform/ui/StdControls.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using korvane::TTerminal;

TEST_F(KorvaneTest, TerminalTalksToTheSimulatedDriveOverAPty) {
    UseLanguage(ShippedLanguage("englisch.lng"));
    korvane::TSprache language(nullptr, loop, services, Settings());
    ASSERT_NE(language.Library(), nullptr);
    ChooseDrive(Settings().Session, 1, 2075);
    PtyPair pty;
    sim207x::Drive207x simulated;
    sim207x::PtyServer server(pty.Master(), simulated);
    rt::ManualLoop realClock{rt::ManualLoop::Clock::Real};
    korvane::TQLT drive(Settings(), app->Language(),
                        std::make_unique<korvane::TComThread207x>(
                            [path = pty.DevicePath()](int) { return os::OpenTermiosDevice(path); }),
                        realClock);
    TTerminal terminal(nullptr, language, Settings(), &drive, nullptr);
    terminal.Create();

    terminal.SetItemText(TTerminal::kInput, "U1");
    terminal.Command(1);
    const std::string expected = "U1\r\n> 1: Variablen ins EEPROM\r\n>EEPROM fertig\r\n";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto* output = terminal.ItemAs<ui::TMemo>(TTerminal::kOutput);
    while (output->Text().size() < expected.size() && std::chrono::steady_clock::now() < until) {
        terminal.PollReceived();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(output->Text(), expected);
    drive.Close();
}

}  // namespace
