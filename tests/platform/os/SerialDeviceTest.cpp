/*
 * Tests the serial-port layer in three parts: parsing line-definition text into LineSettings,
 * mapping Com names to device paths, and a termios device opened on a pseudo-terminal. Name
 * mapping is checked against the built-in defaults, against an injected PortTable, and against the
 * registry-backed table found through SUITE_REGISTRY_DIR. The PtyDevice fixture makes a fresh
 * pseudo-terminal for each test. The device under test opens its device side by path while the
 * test drives the master end, and the applied termios settings are read back from the held
 * descriptor. Timing checks use a steady clock, with upper bounds far above the expected times so
 * that only a real hang fails them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/os/LineSettings.h"
#include "platform/os/PortNames.h"
#include "platform/os/Registry.h"
#include "platform/os/SerialDevice.h"

namespace {

using os::LineSettings;

// Each text must parse and compare equal to its expected settings. Spaces around fields are
// accepted and a lower-case parity letter is raised, so " 38400 , e , 7 , 1 " gives {38400, 'E',
// 7, 1}. With only three fields ("N,8,2"), the baud rate stays empty.
TEST(LineDefinition, ReadsTheTextsThePortsAreOpenedWith) {
    struct Case {
        const char* text;
        LineSettings expected;
    };
    const Case cases[] = {
        {"9600,N,8,1", {9600, 'N', 8, 1}},    {"19200,E,8,1", {19200, 'E', 8, 1}},
        {"57600,O,8,1", {57600, 'O', 8, 1}},  {"2400,N,8,2", {2400, 'N', 8, 2}},
        {"N,8,2", {std::nullopt, 'N', 8, 2}}, {" 38400 , e , 7 , 1 ", {38400, 'E', 7, 1}},
        {"14400,N,8,2", {14400, 'N', 8, 2}},
    };
    for (const Case& c : cases) {
        // The ASSERT leaves the test at the first unparsed text, so *parsed is never read from an
        // empty result.
        const auto parsed = os::ParseLineDefinition(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(LineDefinition, RefusesWhatCannotBeReadOrSet) {
    // Refused: a wrong number of fields, other parity letters, data bits 9 or 4, stop bits 3 or
    // 1.5, letters in the rate, a negative or zero rate, separators other than commas, and a rate
    // too large.
    for (const char* text :
         {"", "9600", "9600,N,8", "9600,N,8,1,1", "9600,X,8,1", "9600,M,8,1", "9600,N,9,1",
          "9600,N,4,1", "9600,N,8,3", "9600,N,8,1.5", "96OO,N,8,1", "-9600,N,8,1", "0,N,8,1",
          "9600,NN,8,1", "9600;N;8;1", "99999999999,N,8,1"}) {
        EXPECT_FALSE(os::ParseLineDefinition(text)) << text;
    }
}

// Default mapping as listed: Com1 to Com4 go to ttyS0 to ttyS3, Com5 to Com12 to ttyUSB0 to
// ttyUSB7, and Com13 to Com20 to ttyACM0 to ttyACM7. For example, Com10 gives ttyUSB(10-5) =
// ttyUSB5. Case is ignored and a "\\.\" prefix is accepted; numbers 0 or above 20, leading zeros
// and trailing spaces give no device.
TEST(PortNames, MapComNamesToTheDefaultDevices) {
    struct Case {
        const char* name;
        const char* path;  // nullptr: no device
    };
    const Case cases[] = {
        {"Com1", "/dev/ttyS0"},    {"COM4", "/dev/ttyS3"},    {"com5", "/dev/ttyUSB0"},
        {"Com9", "/dev/ttyUSB4"},  {"Com10", "/dev/ttyUSB5"}, {"Com12", "/dev/ttyUSB7"},
        {"Com13", "/dev/ttyACM0"}, {"Com20", "/dev/ttyACM7"}, {"\\\\.\\Com10", "/dev/ttyUSB5"},
        {"Com21", nullptr},        {"Com99", nullptr},        {"Com100", nullptr},
        {"Com0", nullptr},         {"Com01", nullptr},        {"Com", nullptr},
        {"Lpt1", nullptr},         {"/dev/ttyS0", nullptr},   {"Com1 ", nullptr},
    };
    for (const Case& c : cases) {
        // With a default-constructed table only the built-in mapping answers.
        const auto path = os::PortDevicePath(c.name, os::PortTable{});
        if (c.path)
            EXPECT_EQ(path, std::optional<std::string>(c.path)) << c.name;
        else
            EXPECT_FALSE(path) << c.name;
    }
}

TEST(PortNames, TheTableOverridesTheDefaults) {
    // The table is asked first and nullopt falls back to the defaults, so Com2 still gives ttyS1.
    // Com42 lies beyond the default range and is found only through the table.
    const os::PortTable table = [](int number) -> std::optional<std::string> {
        if (number == 3)
            return "/dev/pts/7";
        if (number == 42)
            return "/dev/ttyUSB9";
        return std::nullopt;
    };
    EXPECT_EQ(os::PortDevicePath("Com3", table), "/dev/pts/7");
    EXPECT_EQ(os::PortDevicePath("Com42", table), "/dev/ttyUSB9");
    EXPECT_EQ(os::PortDevicePath("Com2", table), "/dev/ttyS1");
}

TEST(PortNames, TheRegistryPortTableNamesTheDevices) {
    // The folder name carries the process id, so runs of the suite in parallel do not share one
    // registry.
    const auto folder =
        std::filesystem::temp_directory_path() / ("port-table-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Points the registry at the temporary folder before the first lookup; the final 1 replaces
    // any value already set.
    setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1);
    EXPECT_EQ(os::PortDevicePath("Com2"), "/dev/ttyS1");  // no table yet
    {
        // Scoped so that the writing registry object is destroyed before PortDevicePath reads the
        // table.
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey(os::kPortTableKey, true));
        // Written as "com2" yet found for "Com2": keys are matched without regard to case.
        registry.WriteString("com2", "/dev/pts/9");
        registry.WriteString("Com33", "/dev/ttyXR0");
        registry.WriteInteger("Com4", 7);  // not a path: ignored
    }
    EXPECT_EQ(os::PortDevicePath("Com2"), "/dev/pts/9");
    EXPECT_EQ(os::PortDevicePath("Com33"), "/dev/ttyXR0");
    EXPECT_EQ(os::PortDevicePath("Com4"), "/dev/ttyS3");
    EXPECT_EQ(os::PortDevicePath("Com1"), "/dev/ttyS0");
    unsetenv("SUITE_REGISTRY_DIR");
    std::filesystem::remove_all(folder);
}

// A pseudo-terminal: the device side is opened by path like a serial port; the test plays the
// other end through the master descriptor.
class PtyDevice : public ::testing::Test {
  protected:
    // openpty gives the master end, the device-side descriptor and that side's path, which the
    // tests open as a port.
    void SetUp() override {
        char name[128];
        ASSERT_EQ(openpty(&master, &held, name, nullptr, nullptr), 0);
        path = name;
        termios raw{};
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
    }
    void TearDown() override {
        close(master);
        close(held);
    }
    // The test's end of the pseudo-terminal: it writes input for the device here.
    int master = -1;
    // The device side kept open from SetUp to TearDown; the tests read the applied termios
    // settings through it and poll it for arrived input.
    int held = -1;
    std::string path;
};

using Clock = std::chrono::steady_clock;
// Elapsed whole milliseconds, truncated.
long MillisSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST_F(PtyDevice, IsHeldExclusivelyWhileOpen) {
    // While the first handle is open a second open of the same path fails; after reset releases
    // it, the path opens again.
    auto first = os::OpenTermiosDevice(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(os::OpenTermiosDevice(path));
    first.reset();
    EXPECT_TRUE(os::OpenTermiosDevice(path));
    // /dev/null opens as a file but is no terminal, so it is refused.
    EXPECT_FALSE(os::OpenTermiosDevice("/dev/null"));  // not a serial device
    EXPECT_FALSE(os::OpenTermiosDevice("/dev/no-such-tty"));
}

// A pseudo-terminal keeps the speed and the stop bits it is given (it forces 8 bits without
// parity, so those two cannot be seen here).
TEST_F(PtyDevice, AppliesLineSettingsInRawMode) {
    auto device = os::OpenTermiosDevice(path);
    ASSERT_TRUE(device);
    // Speed and stop bits can be seen afterwards; the parity and 7 data bits cannot, as the
    // comment above says.
    ASSERT_TRUE(device->Apply({19200, 'E', 7, 2}));
    termios tio{};
    ASSERT_EQ(tcgetattr(held, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    // Raw mode: no canonical line input, echo or signal keys, and no output processing.
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_oflag & OPOST);

    // Without a baud rate the current one stays.
    ASSERT_TRUE(device->Apply({std::nullopt, 'N', 8, 1}));
    ASSERT_EQ(tcgetattr(held, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    // A rate outside the standard termios constants is still accepted.
    EXPECT_TRUE(device->Apply({14400, 'N', 8, 2}));  // not a standard rate
}

TEST_F(PtyDevice, ReadReturnsAtOnceOrWaitsForTheFirstByte) {
    auto device = os::OpenTermiosDevice(path);
    ASSERT_TRUE(device);
    std::uint8_t buffer[16];

    // A zero wait returns at once with nothing queued.
    EXPECT_EQ(device->Read(buffer, sizeof buffer, 0), 0u);

    auto start = Clock::now();
    // With no input, a 250 ms wait lasts its full time; 240 leaves 10 ms of slack for clock
    // rounding.
    EXPECT_EQ(device->Read(buffer, sizeof buffer, 250), 0u);
    EXPECT_GE(MillisSince(start), 240);

    // A byte that comes during the wait ends it long before its limit.
    std::thread peer([&] {
        // The peer writes two bytes 60 ms after the read starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ASSERT_EQ(write(master, "\x11\x22", 2), 2);
    });
    start = Clock::now();
    // Returns as soon as any byte is there, so one or both bytes may come back.
    const std::size_t got = device->Read(buffer, sizeof buffer, 60'000);
    const long waited = MillisSince(start);
    peer.join();
    EXPECT_GE(got, 1u);
    // 30 s, half of the 60 s limit, shows that the wait ended early without depending on exact
    // timing.
    EXPECT_LT(waited, 30'000);
}

TEST_F(PtyDevice, WriteGivesUpAtItsTimeOutAndDiscardDropsWaitingInput) {
    auto device = os::OpenTermiosDevice(path);
    ASSERT_TRUE(device);
    // Nobody reads the other side: the pseudo-terminal's buffer fills and the write must stop.
    std::vector<std::uint8_t> lots(1 << 20, 0x55);
    const auto start = Clock::now();
    // 1 MiB with a 300 ms limit; the result is the count written before the limit.
    const std::size_t written = device->Write(lots.data(), lots.size(), 300);
    const long took = MillisSince(start);
    EXPECT_LT(written, lots.size());
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 30'000);

    // Discard once the bytes have crossed the pseudo-terminal.
    ASSERT_EQ(write(master, "\x01\x02\x03", 3), 3);
    pollfd arrived{held, POLLIN, 0};
    // Waits until the bytes are readable on the device side, so DiscardInput acts on data that has
    // arrived instead of racing its delivery.
    ASSERT_EQ(poll(&arrived, 1, 30'000), 1);
    device->DiscardInput();
    std::uint8_t buffer[8];
    // A zero-wait read finding nothing shows that the discard emptied the input.
    EXPECT_EQ(device->Read(buffer, sizeof buffer, 0), 0u);
}

}  // namespace
