// UART registers over a serial device: what each register access does to the device.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/os/TermiosUart.h"

namespace {

// Records what reaches the device and hands out queued input.
class RecordingDevice : public os::SerialDevice {
  public:
    // Each device call in order, as compared at the end of the test.
    std::vector<std::string> calls;
    // Bytes the next Read calls hand out.
    std::deque<std::uint8_t> input;

    bool Apply(const os::LineSettings&) override { return true; }
    std::size_t Write(const std::uint8_t* bytes, std::size_t size, int) override {
        for (std::size_t i = 0; i < size; ++i)
            calls.push_back("write " + std::to_string(bytes[i]));
        return size;
    }
    // Logs the wait asked for and hands out at most one byte per call, whatever size is given.
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int waitMs) override {
        calls.push_back("read wait " + std::to_string(waitMs));
        if (size == 0 || input.empty())
            return 0;
        bytes[0] = input.front();
        input.pop_front();
        return 1;
    }
    void DiscardInput() override {}
    // Fails every change of the modem lines; the log shows the UART carrying on with the data
    // write anyway.
    bool SetModemLines(bool dtr, bool rts) override {
        calls.push_back(std::string("dtr ") + (dtr ? "on" : "off") + ", rts " +
                        (rts ? "on" : "off"));
        return false;  // as on a pseudo-terminal
    }
};

TEST(TermiosUart, MapsRegisterAccessesToTheDevice) {
    RecordingDevice device;
    device.input = {0x06};
    const auto uart = os::MakeTermiosUart(device, 1);
    // Interrupt-enable and FIFO-control writes reach the device not at all: the log begins with
    // the modem lines.
    uart->Write(os::kUartInterruptEnable, 0);
    uart->Write(os::kUartFifoControl, 0);
    // Bit 0 drives DTR and bit 1 drives RTS: 0x01 gives DTR on and RTS off, and 0x03 sets both on.
    uart->Write(os::kUartModemControl, 0x01);
    uart->Write(os::kUartModemControl, 0x00);
    uart->Write(os::kUartModemControl, 0x03);
    uart->Write(os::kUartData, 0x05);
    // Status reads poll the device. The byte found is held until a data read takes it, so the
    // second status read still reports data ready. Over the five reads the device sees three read
    // calls, two waiting 1 ms and one waiting 0.
    EXPECT_EQ(uart->Read(os::kUartLineStatus), os::kLineStatusDataReady);
    EXPECT_EQ(uart->Read(os::kUartLineStatus), os::kLineStatusDataReady) << "the byte waits";
    EXPECT_EQ(uart->Read(os::kUartData), 0x06);
    EXPECT_EQ(uart->Read(os::kUartLineStatus), 0);
    EXPECT_EQ(uart->Read(os::kUartData), 0) << "an empty receive buffer reads 0";
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"dtr on, rts off", "dtr off, rts off", "dtr on, rts on",
                                        "write 5", "read wait 1", "read wait 1", "read wait 0"}));
}

}  // namespace
