// The kernel-driver device object: the shipped channel (no driver installed on this system) and
// a channel of the tests that serves the three requests with the simulated interface device.
#include <gtest/gtest.h>

#include <vector>

#include "SimulatedPort.h"
#include "qlt2082/Qlt2082ComWin2000.h"

namespace {

using qlttest::PendingError;
using qlttest::TakeError;

// Reads little-endian 32-bit field `index` from bytes 4*index to 4*index+3. For example, bytes
// 4..7 of the read request, 0x10,0xB6,0,0, give 0xB610. A short input makes `at` throw.
std::uint32_t Field(const std::vector<std::uint8_t>& in, int index) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | in.at(static_cast<std::size_t>(4 * index + i));
    return value;
}

// Serves requests as a driver would: every request byte in three copies, each acknowledged,
// then the reply bytes, each acknowledged. A device that does not answer fails the request.
class SimulatedDriver : public qlt2082::DriverChannel {
  public:
    // Every request is recorded before it is refused or served, so refused requests show up too.
    struct Call {
        std::uint32_t code;
        std::vector<std::uint8_t> input;
        std::size_t outputSize;
    };
    qltsim::InterfaceDevice device;
    std::vector<Call> calls;
    // Copied into the output up to outputSize bytes; output bytes past its length are left as they
    // were.
    std::string version = "00123";
    bool refuse = false;

    bool Control(std::uint32_t code, const std::vector<std::uint8_t>& input, std::uint8_t* output,
                 std::size_t outputSize) override {
        calls.push_back({code, input, outputSize});
        if (refuse)
            return false;
        // The version request is answered without the device.
        if (code == qlt2082::IoctlGetVersion) {
            for (std::size_t i = 0; i < outputSize && i < version.size(); ++i)
                output[i] = static_cast<std::uint8_t>(version[i]);
            return true;
        }
        // For the write of 0x14567, bytes 8..11 are 0x67,0x45,0x01,0, so the value is 0x14567;
        // only its low 16 bits reach the device as 0x45,0x67, giving register 0x4567.
        const std::uint32_t address = Field(input, 1), value = Field(input, 2);
        std::vector<std::uint8_t> request;
        if (code == qlt2082::IoctlReadValue)
            request = {0x05, std::uint8_t(address >> 8), std::uint8_t(address), 0x03};
        else
            request = {0x02,
                       std::uint8_t(address >> 8),
                       std::uint8_t(address),
                       std::uint8_t(value >> 8),
                       std::uint8_t(value),
                       0x03};
        // Each copy of each request byte must be answered with 0x06; any other answer, or none,
        // fails the request at once.
        for (std::uint8_t byte : request) {
            for (int copy = 0; copy < 3; ++copy) {
                device.FromPc(byte);
                if (device.ToPc() != 0x06)
                    return false;
            }
        }
        // Reply bytes are read up to outputSize and each is answered with 0x06; a device with
        // nothing to send fails the request.
        for (std::size_t i = 0; i < outputSize; ++i) {
            const auto byte = device.ToPc();
            if (!byte)
                return false;
            output[i] = *byte;
            device.FromPc(0x06);
        }
        return true;
    }
};

// Every test object gets the simulated COM port and a driver opener that counts its calls and
// keeps a pointer to the channel it handed out.
struct DriverFixture {
    qlttest::SimulatedLine line;
    SimulatedDriver* driver = nullptr;  // owned by the object while it is open
    int driverOpens = 0;
    // `com` is declared after `line` and `driverOpens`, so both exist when its constructor takes
    // the opener and the lambda uses them.
    CQlt2082ComWin2000 com{line.Opener(), [this](const std::string& path, int&) {
                               EXPECT_EQ(path, "\\\\.\\QLT20821");
                               ++driverOpens;
                               auto channel = std::make_unique<SimulatedDriver>();
                               driver = channel.get();
                               return channel;
                           }};
};

// The object opens the COM port before it looks for the driver, so after the driver fails with
// status 2 the port stays claimed until Close. GetDriverVersion then fails the same way and leaves
// its output alone.
TEST(KernelDriverObject, WithoutAnInstalledDriverOpenFailsAndTheComPortStaysClaimed) {
    qlttest::SimulatedLine line;
    CQlt2082ComWin2000 com(line.Opener());
    EXPECT_EQ(com.Open("COM1", 9600), 2);
    EXPECT_EQ(TakeError(com), (PendingError{2,
                                            "Keinen Handle fuer Treiber erhalten: "
                                            "\\\\.\\QLT20821; Win32-Fehlercode: 2"}));
    EXPECT_TRUE(line.claimed);
    int value = -1;
    EXPECT_EQ(com.ReadValueOnce(1, &value), 6);
    EXPECT_EQ(com.Close(), 0);
    EXPECT_FALSE(line.claimed);

    int version = 77;
    EXPECT_EQ(com.GetDriverVersion(&version), 2);
    EXPECT_EQ(version, 77);
}

// Only the exact names "COM1" and "COM2" are accepted, and a refused name opens neither the port
// nor the driver.
TEST(KernelDriverObject, AcceptsOnlyComOneAndTwo) {
    for (const char* name : {"COM3", "com1", "COM"}) {
        DriverFixture f;
        EXPECT_EQ(f.com.Open(name, 9600), 1) << name;
        EXPECT_EQ(TakeError(f.com), (PendingError{1, qlttest::kNotSupported}));
        EXPECT_EQ(f.line.opened + f.driverOpens, 0) << name;
    }
}

TEST(KernelDriverObject, ReadsAndWritesThroughTheDriverRequests) {
    DriverFixture f;
    ASSERT_EQ(f.com.Open("COM2", 14400), 0);
    f.driver->device.SetRegister(0xB610, 0xFFFF);
    int value = -1;
    ASSERT_EQ(f.com.ReadValueOnce(0xB610, &value), 0);
    EXPECT_EQ(value, 65535);
    ASSERT_EQ(f.com.WriteValueOnce(0x0123, 0x14567), 0);
    EXPECT_EQ(f.driver->device.Register(0x0123), 0x4567);

    ASSERT_EQ(f.driver->calls.size(), 2u);
    const auto& read = f.driver->calls[0];
    // Field 1 of the 16-byte input carries the address and field 2 the value, which is 0 for a
    // read. The read asks for 18 reply bytes and the write for none.
    EXPECT_EQ(read.code, 0x222004u);
    EXPECT_EQ(read.input, (std::vector<std::uint8_t>{0xF8, 0x02, 0, 0, 0x10, 0xB6, 0, 0, 0, 0, 0, 0,
                                                     7, 0, 0, 0}));
    EXPECT_EQ(read.outputSize, 18u);
    const auto& write = f.driver->calls[1];
    EXPECT_EQ(write.code, 0x222008u);
    EXPECT_EQ(write.input, (std::vector<std::uint8_t>{0xF8, 0x02, 0, 0, 0x23, 0x01, 0, 0, 0x67,
                                                      0x45, 0x01, 0, 7, 0, 0, 0}));
    EXPECT_EQ(write.outputSize, 0u);
}

TEST(KernelDriverObject, RefusedRequestsAndBadRepliesGiveTheirStatuses) {
    struct Case {
        const char* what;
        std::function<void(SimulatedDriver&)> fault;
        bool read;
        PendingError error;
    };
    // A refused request and a silent device both make Control return false, so a read gives 6 with
    // kNotOpen and a write gives 4. Flipping frame[4] makes its copies differ and gives 5. `value`
    // stays -1 in every case.
    const Case cases[] = {
        {"refused read", [](auto& d) { d.refuse = true; }, true, {6, qlttest::kNotOpen}},
        {"refused write", [](auto& d) { d.refuse = true; }, false, {4, "Schreibfehler"}},
        {"silent device", [](auto& d) { d.device.SetSilent(true); }, true, {6, qlttest::kNotOpen}},
        {"garbled reply",
         [](auto& d) { d.device.SetReplyFault([](auto& frame) { frame[4] ^= 0x40; }); },
         true,
         {5, qlttest::kBadReply}},
    };
    for (const Case& c : cases) {
        DriverFixture f;
        ASSERT_EQ(f.com.Open("COM1", 9600), 0);
        c.fault(*f.driver);
        int value = -1;
        EXPECT_EQ(c.read ? f.com.ReadValueOnce(2, &value) : f.com.WriteValueOnce(2, 3),
                  c.error.code)
            << c.what;
        EXPECT_EQ(value, -1) << c.what;
        EXPECT_EQ(TakeError(f.com), c.error) << c.what;
    }
}

// While the object is not open, exchanges fail with 6 and never open the driver; after Close they
// fail the same way, so the driver is opened only once, by Open.
TEST(KernelDriverObject, RefusesExchangesWhileNotOpenWithoutAnyRequest) {
    DriverFixture f;
    int value = -1;
    EXPECT_EQ(f.com.ReadValueOnce(1, &value), 6);
    EXPECT_EQ(f.com.WriteValueOnce(1, 1), 6);
    EXPECT_EQ(TakeError(f.com), (PendingError{6, qlttest::kNotOpen}));
    ASSERT_EQ(f.com.Open("COM1", 9600), 0);
    f.com.Close();
    EXPECT_EQ(f.com.ReadValueOnce(1, &value), 6);
    EXPECT_EQ(f.driverOpens, 1);
}

TEST(KernelDriverObject, DriverVersionFromItsLeadingDigits) {
    struct Case {
        std::string digits;
        bool refuse;
        int status;
        int version;
    };
    // Only the leading digits count: "00123" gives 123, "12a45" gives 12 and "" gives 0, all with
    // status 0. A refused request gives status 4 and sets the version to 0, not the -1 it started
    // as.
    const Case cases[] = {{"00123", false, 0, 123},   {"4", false, 0, 4},
                          {"12a45", false, 0, 12},    {"", false, 0, 0},
                          {"99999", false, 0, 99999}, {"00123", true, 4, 0}};
    for (const Case& c : cases) {
        qlttest::SimulatedLine line;
        CQlt2082ComWin2000 com(line.Opener(), [&](const std::string&, int&) {
            auto channel = std::make_unique<SimulatedDriver>();
            channel->version = c.digits;
            channel->refuse = c.refuse;
            return channel;
        });
        int version = -1;
        EXPECT_EQ(com.GetDriverVersion(&version), c.status) << c.digits;
        EXPECT_EQ(version, c.version) << c.digits;
        EXPECT_EQ(TakeError(com).text, c.refuse ? "Version ermitteln, Lesefehler" : "");
        // The version opens the driver alone, so the COM port opener is never called.
        EXPECT_EQ(line.opened, 0) << "the version needs no open port";
    }
}

}  // namespace
