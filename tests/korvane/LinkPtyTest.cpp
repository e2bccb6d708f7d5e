// The drive links over pseudo-terminals in real time: the 207x receive thread, a few primitives
// against the simulated 207x drive, and the 208x path through libqlt2082.so to the simulated
// interface device. Every case waits for bytes, never for a time; the bounds are hang guards.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "DriveChoice.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/VariableNames.h"
#include "platform/os/PortNames.h"
#include "platform/os/Registry.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/qltsim/LineServer.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using korvane::TComThread207x;
using korvane::TQLT;

// The limit for every wait in this file; it is reached only if the expected bytes never arrive.
constexpr auto kHangGuard = std::chrono::seconds(20);

// The opener ignores the port number it is given, so Open with any number opens the pty's device
// side.
korvane::SerialPortOpener OpenerOf(const PtyPair& pty) {
    return [path = pty.DevicePath()](int) { return os::OpenTermiosDevice(path); };
}

// Waits until the thread's receive text has `length` characters.
bool WaitForLength(korvane::TComThread& thread, int length) {
    // GetReceived(nullptr, 0) returns the current length of the received text; it is polled every
    // millisecond until it reaches `length` or the guard runs out, in which case the function
    // returns false.
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (thread.GetReceived(nullptr, 0) < length) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WriteText(int fd, const std::string& text) {
    // The ASSERT returns only from this helper, so a caller keeps running after a short write.
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(ReceiveThread, CollectsWhatArrivesWhileLinesAreRead) {
    PtyPair pty;
    TComThread207x thread(OpenerOf(pty));
    ASSERT_TRUE(thread.Open(1));
    // Send returns the number of bytes it wrote, here all 3.
    EXPECT_EQ(thread.Send("B0\r", 3), 3);

    std::string expected;
    // The writer puts 300 pieces of the form "lN\r" on the master side while the main thread reads
    // lines, so receiving and reading run at the same time.
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            const std::string piece = "l" + std::to_string(i % 10) + "\r";
            WriteText(pty.Master(), piece);
        }
    });
    for (int i = 0; i < 300; ++i)
        expected += "l" + std::to_string(i % 10) + "\r";
    char line[8];
    // The loop runs until all 900 characters (300 pieces of 3) have arrived.
    while (thread.GetReceived(nullptr, 0) < static_cast<int>(expected.size())) {
        const int length = thread.GetLine(line, sizeof line, 1);
        // Line 1 may still be arriving: none yet, or a part of "lN".
        EXPECT_TRUE(length >= -1 && length <= 2) << length;
    }
    writer.join();
    std::string all(2000, '\0');
    // GetReceived copies the whole text into the buffer and returns its length, 900.
    EXPECT_EQ(thread.GetReceived(all.data(), 2000), static_cast<int>(expected.size()));
    EXPECT_EQ(all.c_str(), expected);
    EXPECT_EQ(thread.GetLine(line, sizeof line, 300), 0);
    EXPECT_EQ(thread.GetLine(line, sizeof line, 301), -1);
    thread.Close();
}

TEST(ReceiveThread, CloseEndsTheWaitWithoutWritingToTheDrive) {
    PtyPair pty;
    TComThread207x thread(OpenerOf(pty));
    ASSERT_TRUE(thread.Open(1));
    // A second Open on an open thread fails and leaves the first link in place.
    EXPECT_FALSE(thread.Open(1));  // already open
    thread.Close();
    EXPECT_FALSE(thread.IsRunning());
    // A zero-timeout poll on the master finds nothing to read, which shows that Close sent
    // nothing.
    pollfd wait{pty.Master(), POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 0), 0);  // nothing reached the drive's side
    EXPECT_EQ(thread.Send("x", 1), korvane::status::kPortNotOpen);

    // Reopened, the thread collects again.
    ASSERT_TRUE(thread.Open(1));
    WriteText(pty.Master(), "(E00)");
    ASSERT_TRUE(WaitForLength(thread, 5));
    thread.Close();
}

TEST(ReceiveThread, PortThatCannotBeOpened) {
    TComThread207x thread([](int) { return std::unique_ptr<os::SerialDevice>(); });
    EXPECT_FALSE(thread.Open(7));
    // A failed Open still records the port number it was given.
    EXPECT_EQ(thread.PortNumber, 7);
    EXPECT_EQ(thread.Send("x", 1), korvane::status::kPortNotOpen);
    thread.Close();
}

class PtyDrive : public ::testing::Test {
  protected:
    void SetUp() override { ChooseDrive(Settings().Session, 1, 2075); }
    // The loop runs on the real clock, since the simulated drive and the receive thread work in
    // real time.
    rt::ManualLoop loop_{rt::ManualLoop::Clock::Real};
    rt::ScriptedInteraction services_;
    // The application object owns the settings record the drive object is given.
    std::unique_ptr<korvane::CsApplication> app =
        std::make_unique<korvane::CsApplication>(loop_, services_);
    korvane::TSystemSettings& Settings() { return app->Settings(); }
};

TEST_F(PtyDrive, PrimitivesAgainstTheSimulatedDrive) {
    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server(pty.Master(), drive);
    TQLT qlt(Settings(), app->Language(), std::make_unique<TComThread207x>(OpenerOf(pty)), loop_);
    // Once the TQLT has been constructed, the session's link baud rate reads 9600.
    EXPECT_EQ(Settings().Session.LinkBaudRate, 9600);
    EXPECT_TRUE(qlt.TestLink());
    int value = 0;
    EXPECT_EQ(qlt.QueryValue("F3", &value), 0);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(qlt.SendValue("F3", -5, true), 0);
    EXPECT_EQ(qlt.SendValue("F2", 60, false), 0);
    EXPECT_EQ(qlt.WriteMemoryWord(0x008E, 255, true), 0);
    EXPECT_EQ(qlt.StoreVariables(), 0);
    korvane::VariableDesignator designator{"0xe32"};
    EXPECT_EQ(qlt.ReadVariable(designator, &value), 2);
    EXPECT_EQ(value, -42);
    // WithDrive gives access to the simulator's state, so the test checks that the sends and the
    // memory write reached the drive.
    server.WithDrive([](sim207x::Drive207x& d) {
        EXPECT_EQ(d.Parameter("F3"), -5);
        EXPECT_EQ(d.Parameter("F2"), 60);
        EXPECT_EQ(d.Word(0x008E), 255);
    });
    qlt.Close();
}

TEST_F(PtyDrive, Drive208xThroughTheLibraryAndTheInterfaceDevice) {
    // The process id in the folder name keeps concurrent runs apart.
    const auto folder = std::filesystem::path(SUITE_BINARY_DIR) /
                        ("korvane_link208x-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The variable is set before the registry is opened below and is removed again at the end of
    // the test.
    setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1);
    unsetenv("QLT2082_DEVICE_OBJECT");
    PtyPair pty;
    {
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        registry.OpenKey(os::kPortTableKey, true);
        // The port table maps Com1 to the pty's device path.
        registry.WriteString("Com1", pty.DevicePath());
    }
    qltsim::InterfaceDevice device;
    // The preset registers give the reads below their values: 500 reads back as 50.0 for fmaxabs,
    // and 0x2001 gives status_dr the bit 1.
    device.SetRegister(0xB60E, 500);
    device.SetRegister(0xFE40, 0x2001);
    qltsim::LineServer server(pty.Master(), device);

    ChooseDrive(Settings().Session, Settings().Session.ComPortNumber, 2082);
    {
        // MakeComThread chooses the thread from the settings, which were set to model 2082 just
        // before.
        TQLT qlt(Settings(), app->Language(), TQLT::MakeComThread(Settings()), loop_);
        ASSERT_EQ(Settings().Session.LinkBaudRate, 9600);
        float frequency = 0.0f;
        EXPECT_EQ(qlt.ReadLogicalFloat(korvane::FindVariableId("fmaxabs"), 0, &frequency), 0);
        EXPECT_FLOAT_EQ(frequency, 50.0f);
        std::uint8_t bit = 0;
        EXPECT_EQ(qlt.ReadLogicalBool(korvane::FindVariableId("status_dr"), 0, &bit), 0);
        EXPECT_EQ(bit, 1);
        EXPECT_EQ(qlt.WriteLogicalInt(korvane::FindVariableId("passwort"), 0, 0x1234), 0);
        qlt.Close();
    }
    // After the TQLT has closed, the password write of 0x1234 must be found in register 0xB610.
    server.WithDevice([](qltsim::InterfaceDevice& d) { EXPECT_EQ(d.Register(0xB610), 0x1234); });
    unsetenv("SUITE_REGISTRY_DIR");
    std::filesystem::remove_all(folder);
}

}  // namespace
