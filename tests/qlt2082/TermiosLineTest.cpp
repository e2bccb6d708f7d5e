// The direct-UART object through its termios backend: the port name "COM1" is mapped to a
// pseudo-terminal whose far end serves the simulated interface device. A pseudo-terminal has no
// modem lines, so the DTR writes are tolerated and the device paces by acknowledges alone.
// The time bounds here are hang guards only; every case is driven by the bytes on the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "SimulatedPort.h"
#include "platform/os/PortNames.h"
#include "platform/os/Registry.h"
#include "qlt2082/Qlt2082ComWin98.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/qltsim/LineServer.h"

namespace {

using qlttest::PendingError;
using qlttest::TakeError;

// Used as the wait per byte, so a case that stalls ends with a failure instead of hanging the
// suite.
constexpr int kHangGuardMs = 20000;

class TermiosLine : public ::testing::Test {
  protected:
    // Each test gets its own registry folder named after it, emptied first so port table entries
    // left by an earlier run cannot map a port.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(SUITE_BINARY_DIR) / "qlt2082_line" / info->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv("SUITE_REGISTRY_DIR", folder_.c_str(), 1);
    }
    // Unset so tests run later do not write into this test's folder.
    void TearDown() override { unsetenv("SUITE_REGISTRY_DIR"); }

    // A pseudo-terminal mapped to "COM1" with the device served on its far end.
    struct Line {
        // Declared before `server`, which is built from the pseudo-terminal's master end and the
        // device.
        PtyPair pty;
        qltsim::InterfaceDevice device;
        qltsim::LineServer server{pty.Master(), device};
        // Maps "Com1" in the port table to the slave path, which is what OpenSerialComPort opens
        // for "COM1".
        Line() {
            os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
            registry.OpenKey(os::kPortTableKey, true);
            registry.WriteString("Com1", pty.DevicePath());
        }
    };

    // Only the wait per byte is set; every other limit keeps its default.
    static qlt2082::LinkLimits Limits(int waitPerByteMs) {
        qlt2082::LinkLimits limits;
        limits.waitPerByteMs = waitPerByteMs;
        return limits;
    }

    std::filesystem::path folder_;
};

TEST_F(TermiosLine, ExchangesWithTheDeviceOnAPseudoTerminal) {
    using Setup = std::function<void(qltsim::InterfaceDevice&)>;
    struct Case {
        const char* what;
        Setup setup;
        bool read;
        int status;
        int value;  // read back (or, for a write, found in the device)
    };
    // Stale bytes waiting on the line and stray bytes before an acknowledge still let the exchange
    // succeed. Flipping a bit of reply byte 10 gives 5, and `value` stays -1.
    const Case cases[] = {
        {"read", [](auto&) {}, true, 0, 0x1234},
        {"write", [](auto&) {}, false, 0, 0xABCD},
        {"stale input drained",
         [](auto& d) {
             d.QueueStaleInput({0x41, 0x42, 0x00, 0x43});
         },
         true, 0, 0x1234},
        {"stray bytes before an acknowledge",
         [](auto& d) {
             d.SendStrayBytes({0x15, 0x7F});
         },
         false, 0, 0xABCD},
        {"garbled reply", [](auto& d) { d.SetReplyFault([](auto& f) { f[10] ^= 0x08; }); }, true, 5,
         -1},
    };
    for (const Case& c : cases) {
        Line line;
        CQlt2082ComWin98 com(qlt2082::OpenSerialComPort, Limits(kHangGuardMs));
        ASSERT_EQ(com.Open("COM1", 9600), 0) << c.what << ": " << TakeError(com).text;
        // The device is set up only after Open, so the stale input is still waiting when the
        // exchange starts.
        line.server.WithDevice([&](qltsim::InterfaceDevice& device) {
            device.SetRegister(0xB610, 0x1234);
            c.setup(device);
        });
        int value = -1;
        const int status =
            c.read ? com.ReadValueOnce(0xB610, &value) : com.WriteValueOnce(0xB610, 0xABCD);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(com.Close(), 0);
        line.server.WithDevice([&](qltsim::InterfaceDevice& device) {
            EXPECT_EQ(c.read ? value : device.Register(0xB610), c.value) << c.what;
            // A single exchange makes exactly one request, even in the failed case.
            EXPECT_EQ(device.Requests().size(), 1u) << c.what;
        });
    }
}

TEST_F(TermiosLine, ASilentDeviceEndsTheExchangeWithinTheTimeBound) {
    Line line;
    line.server.WithDevice([](qltsim::InterfaceDevice& device) { device.SetSilent(true); });
    // With 30 ms per byte, a device that never answers ends the write with 6 and kLinkBroken.
    CQlt2082ComWin98 com(qlt2082::OpenSerialComPort, Limits(30));
    ASSERT_EQ(com.Open("COM1", 9600), 0);
    EXPECT_EQ(com.WriteValueOnce(1, 2), 6);
    EXPECT_EQ(TakeError(com), (PendingError{6, qlttest::kLinkBroken}));
}

TEST_F(TermiosLine, APortThatIsNotThereOrAlreadyClaimedCannotBeOpened) {
    Line line;
    CQlt2082ComWin98 first(qlt2082::OpenSerialComPort, Limits(kHangGuardMs));
    ASSERT_EQ(first.Open("COM1", 9600), 0);
    CQlt2082ComWin98 second(qlt2082::OpenSerialComPort, Limits(kHangGuardMs));
    // While `first` holds the port, a second object gets status 2; only the start of its text is
    // checked, not the error code that follows it.
    EXPECT_EQ(second.Open("COM1", 9600), 2);
    EXPECT_EQ(TakeError(second).text.rfind("Keinen Handle fuer Treiber erhalten: \\\\.\\COM1; "
                                           "Win32-Fehlercode: ",
                                           0),
              0u);
    first.Close();
    // The same object can open the port once `first` has closed it.
    EXPECT_EQ(second.Open("COM1", 9600), 0) << "Close releases the port";

    os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
    registry.OpenKey(os::kPortTableKey, true);
    // "Com2" is mapped to a path that does not exist, which gives code 2 in the text.
    registry.WriteString("Com2", (folder_ / "missing-tty").string());
    CQlt2082ComWin98 missing(qlt2082::OpenSerialComPort, Limits(kHangGuardMs));
    EXPECT_EQ(missing.Open("COM2", 9600), 2);
    EXPECT_EQ(TakeError(missing), (PendingError{2,
                                                "Keinen Handle fuer Treiber erhalten: \\\\.\\COM2; "
                                                "Win32-Fehlercode: 2"}));
}

}  // namespace
