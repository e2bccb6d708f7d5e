// libqlt2082's device objects with an interface device that answers what the input gives, against
// the status and buffer contract written here from the library's interface:
// - a read takes the value exactly when the 18-byte reply frame is six clean triples that echo
//   the address asked for (byte 3 high, byte 6 low): 0 and byte 9 x 256 + byte 12, else 5 and the
//   value as it was; a reply cut short fails the read with 6 (direct UART), a reply buffer the
//   driver filled only in part reads as cleared to zero behind what it wrote (kernel driver);
// - a request carries UART base, address, value and port handle as 32-bit little-endian fields;
// - the driver's version is the number of its leading digits (at most five) in a buffer cleared
//   before the call; a refused request gives 4 and version 0, a driver that does not open 2 and
//   the version as it was;
// - the last-error record hands out the last failure's code and at most size - 2 characters of
//   its text, terminated, nothing written beyond nor into a buffer when none is pending, and is
//   empty afterwards.
//
// The input: one byte of choices (the object, refusals, a driver that does not open), the address
// and value (16 bits each), the size of the text buffer, then the 18 reply bytes (the kernel
// driver: the bytes it writes, however many), the version bytes after a NUL byte.

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlt2082/Qlt2082ComWin2000.h"
#include "qlt2082/Qlt2082ComWin98.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tools/qltsim/SimulatedUart.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kHandle = 7;
constexpr const char* kDriverPath = "\\\\.\\QLT20821";

class Port : public qlt2082::ComPort {
  public:
    explicit Port(os::UartRegisters& uart) : uart_(uart) {}
    int Configure(int) override { return 0; }
    os::UartRegisters& Registers() override { return uart_; }
    std::uint32_t Handle() const override { return kHandle; }

  private:
    os::UartRegisters& uart_;
};

// A driver that writes the input's bytes into the output, or refuses.
class Driver : public qlt2082::DriverChannel {
  public:
    Bytes reply;
    Bytes version;
    bool refuse = false;
    std::vector<std::pair<std::uint32_t, Bytes>> requests;

    bool Control(std::uint32_t code, const Bytes& input, std::uint8_t* output,
                 std::size_t outputSize) override {
        requests.emplace_back(code, input);
        if (refuse)
            return false;
        const Bytes& written = code == qlt2082::IoctlGetVersion ? version : reply;
        if (output && !written.empty())
            std::memcpy(output, written.data(), std::min(outputSize, written.size()));
        return true;
    }
};

Bytes Request(std::uint32_t base, std::uint32_t address, std::uint32_t value) {
    Bytes bytes;
    for (std::uint32_t field : {base, address, value, kHandle})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    return bytes;
}

// The read's status and value by the frame check.
std::pair<int, std::optional<int>> Checked(const Bytes& frame, int address) {
    for (int field = 0; field < 6; ++field)
        if (frame[3 * field] != frame[3 * field + 1] ||
            frame[3 * field + 1] != frame[3 * field + 2])
            return {5, std::nullopt};
    if (frame[3] * 256 + frame[6] != (address & 0xFFFF))
        return {5, std::nullopt};
    return {0, frame[9] * 256 + frame[12]};
}

// The record handed out into a buffer of `size` bytes, with its pending code and text.
void CheckRecord(CQlt2082Com& com, int size, int code, const std::string& text) {
    std::string buffer(static_cast<std::size_t>(std::max(size, 0)) + 8, '\x7E');
    const int handed = com.GetLastErrorText(size > 0 ? buffer.data() : nullptr, size);
    FUZZ_CHECK(handed == code,
               "the record handed out " + std::to_string(handed) + ", not " + std::to_string(code));
    std::string expected(buffer.size(), '\x7E');
    if (code != 0 && size > 0) {
        const std::size_t length =
            std::min<std::size_t>(size >= 2 ? static_cast<std::size_t>(size - 2) : 0, text.size());
        expected.replace(0, length, text.substr(0, length));
        expected[length] = '\0';
    }
    FUZZ_CHECK(buffer == expected, "the record's text was handed out as \"" +
                                       buffer.substr(0, buffer.find('\x7E')) + "\"");
    FUZZ_CHECK(com.GetLastErrorText(buffer.data(), size) == 0, "the record was not emptied");
}

void KernelDriver(std::uint8_t choices, int address, int value, int size, const Bytes& reply,
                  const Bytes& version) {
    const bool opens = !(choices & 2);
    auto shared = std::make_shared<Driver>();
    shared->reply = reply;
    shared->version = version;
    shared->refuse = choices & 4;
    Driver* driver = shared.get();
    // The kernel-driver object claims the port but never touches its registers.
    static qltsim::InterfaceDevice idle;
    static qltsim::SimulatedUart uart(idle, 0);
    CQlt2082ComWin2000 com(
        [](const std::string&, int&) { return std::make_unique<Port>(uart); },
        [shared, opens](const std::string&, int& error) -> std::unique_ptr<qlt2082::DriverChannel> {
            if (!opens) {
                error = 2;
                return nullptr;
            }
            struct Forward : qlt2082::DriverChannel {
                std::shared_ptr<Driver> to;
                bool Control(std::uint32_t c, const Bytes& i, std::uint8_t* o,
                             std::size_t n) override {
                    return to->Control(c, i, o, n);
                }
            };
            auto forward = std::make_unique<Forward>();
            forward->to = shared;
            return forward;
        });
    com.SetRetryPause([](int) {});

    // The version, with or without the object open.
    int number = -1;
    const int versionStatus = com.GetDriverVersion(&number);
    int versionExpected = 0;
    int numberExpected = -1;
    std::string text;
    if (!opens) {
        versionExpected = 2;
        text = std::string("Keinen Handle fuer Treiber erhalten: ") + kDriverPath +
               "; Win32-Fehlercode: 2";
    } else if (driver->refuse) {
        versionExpected = 4;
        numberExpected = 0;
        text = "Version ermitteln, Lesefehler";
    } else {
        Bytes digits(5, 0);
        std::copy_n(version.begin(), std::min<std::size_t>(5, version.size()), digits.begin());
        numberExpected = 0;
        for (std::size_t i = 0; i < 5 && digits[i] >= '0' && digits[i] <= '9'; ++i)
            numberExpected = numberExpected * 10 + (digits[i] - '0');
    }
    FUZZ_CHECK(versionStatus == versionExpected && number == numberExpected,
               "the version gave " + std::to_string(versionStatus) + " and " +
                   std::to_string(number) + ", not " + std::to_string(versionExpected) + " and " +
                   std::to_string(numberExpected));
    CheckRecord(com, size, versionExpected, text);

    if (com.Open("COM2", 9600) != 0) {
        FUZZ_CHECK(!opens, "an object whose driver opens did not open");
        CheckRecord(com, size, 2,
                    std::string("Keinen Handle fuer Treiber erhalten: ") + kDriverPath +
                        "; Win32-Fehlercode: 2");
        int read = 12345;
        FUZZ_CHECK(com.ReadValueOnce(address, &read) == 6 && read == 12345,
                   "a read on an object that did not open");
        CheckRecord(com, size, 6,
                    "Schnittstelle zum QLT2082 nicht g\xF6"
                    "ffnet");
        return;
    }
    driver->requests.clear();
    int read = 12345;
    const int status = com.ReadValueOnce(address, &read);
    FUZZ_CHECK(
        !driver->requests.empty() && driver->requests.back().second ==
                                         Request(0x2F8, static_cast<std::uint32_t>(address), 0),
        "the read request's buffer is not the contract's");
    if (driver->refuse) {
        FUZZ_CHECK(status == 6 && read == 12345, "a refused read gave " + std::to_string(status));
        CheckRecord(com, size, 6,
                    "Schnittstelle zum QLT2082 nicht g\xF6"
                    "ffnet");
    } else {
        Bytes frame(18, 0);
        std::copy_n(reply.begin(), std::min<std::size_t>(18, reply.size()), frame.begin());
        const auto [expected, taken] = Checked(frame, address);
        FUZZ_CHECK(status == expected && read == taken.value_or(12345),
                   "the read gave " + std::to_string(status) + " and " + std::to_string(read) +
                       ", the frame check " + std::to_string(expected) + " and " +
                       std::to_string(taken.value_or(12345)));
        CheckRecord(com, size, expected, expected == 0 ? "" : "Lesefehler");
    }
    const int written = com.WriteValueOnce(address, value);
    FUZZ_CHECK(driver->requests.back().second == Request(0x2F8, static_cast<std::uint32_t>(address),
                                                         static_cast<std::uint32_t>(value)),
               "the write request's buffer is not the contract's");
    FUZZ_CHECK(written == (driver->refuse ? 4 : 0), "the write gave " + std::to_string(written));
    CheckRecord(com, size, driver->refuse ? 4 : 0, driver->refuse ? "Schreibfehler" : "");
}

void DirectUart(std::uint8_t choices, int address, int size, const Bytes& reply) {
    qltsim::InterfaceDevice device;
    qltsim::SimulatedUart uart(device, 0);
    device.SetRegister(static_cast<std::uint16_t>(address), 0x1234);
    qltsim::ReplyFrame frame{};
    std::copy_n(reply.begin(), std::min<std::size_t>(18, reply.size()), frame.begin());
    device.SetReplyFault([frame](qltsim::ReplyFrame& sent) { sent = frame; });
    const bool cut = reply.size() < 18;
    if (cut)
        device.CutReplies(static_cast<int>(reply.size()));
    if (choices & 4)
        device.QueueStaleInput({0x33, 0x06, 0x00});
    std::int64_t clock = 0;
    qlt2082::LinkLimits limits;
    limits.pollsPerByte = 64;
    limits.clockMs = [&clock] { return ++clock; };
    CQlt2082ComWin98 com([&uart](const std::string&, int&) { return std::make_unique<Port>(uart); },
                         limits);
    FUZZ_CHECK(com.Open("COM1", 9600) == 0, "the direct-UART object did not open");
    int read = 12345;
    const int status = com.ReadValueOnce(address, &read);
    if (cut) {
        FUZZ_CHECK(status == 6 && read == 12345, "a reply cut after " +
                                                     std::to_string(reply.size()) + " bytes gave " +
                                                     std::to_string(status));
        CheckRecord(com, size, 6, "Kommunikation mit QLT2082 abgebrochen");
        return;
    }
    const auto [expected, taken] = Checked(Bytes(frame.begin(), frame.end()), address);
    FUZZ_CHECK(status == expected && read == taken.value_or(12345),
               "the read gave " + std::to_string(status) + " and " + std::to_string(read) +
                   ", the frame check " + std::to_string(expected) + " and " +
                   std::to_string(taken.value_or(12345)));
    CheckRecord(com, size, expected, expected == 0 ? "" : "Lesefehler");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choices = input.Byte();
    const int address = input.Word();
    const int value = input.Word();
    const int bufferSize = static_cast<std::int8_t>(input.Byte()) % 40;
    const std::string_view replyText = input.Part('\0');
    const std::string_view versionText = input.Rest();
    const Bytes reply(replyText.begin(), replyText.end());
    const Bytes version(versionText.begin(), versionText.end());
    if (choices & 1)
        DirectUart(choices, address, bufferSize, reply);
    else
        KernelDriver(choices, address, value, bufferSize, reply, version);
    return 0;
}
