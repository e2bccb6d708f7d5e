// The Modbus master's reply parsing on a serial link (RTU): after one request, the reply bytes
// arrive as the input gives them. A reply is taken only when it answers the request (address,
// function, length, byte count and CRC), with the values the protocol gives; anything else is
// refused for the first check that fails (an exception reply only when it is one, whole and
// with its CRC) and decodes nothing.
//
// The input: the slave address, a choice (odd: the harness ends the reply with its right CRC),
// the request (function, reference, count), then the reply.

#include <algorithm>
#include <memory>

#include "modbuslink/Comport.h"
#include "platform/os/SerialDevice.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/fuzz/ModbusReply.h"

namespace {

// A serial device that takes every write and hands out the reply at the first read.
class ReplyDevice : public os::SerialDevice {
  public:
    explicit ReplyDevice(std::vector<std::uint8_t>& pending) : pending_(pending) {}
    bool Apply(const os::LineSettings&) override { return true; }
    std::size_t Write(const std::uint8_t*, std::size_t size, int) override { return size; }
    std::size_t Read(std::uint8_t* bytes, std::size_t size, int) override {
        const std::size_t n = std::min(size, pending_.size());
        std::copy_n(pending_.begin(), n, bytes);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
    void DiscardInput() override {}

  private:
    std::vector<std::uint8_t>& pending_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t slave = input.Byte();
    const bool appendCrc = input.Byte() & 1;
    std::vector<std::uint8_t> pending;
    rt::ManualLoop loop;
    modbuslink::SerialPort port;
    port.SetDeviceOpener(
        [&](const std::string&) { return std::make_unique<ReplyDevice>(pending); });
    FUZZ_CHECK(port.Open("Com1", "19200,N,8,1"), "the port did not open");
    modbuslink::ModbusMaster master(loop);
    master.Attach(&port);
    master.SetSlaveAddress(slave);
    const auto before = master.ResultValues();

    const fuzz::ModbusRequest request = fuzz::SendRequest(master, input);
    const std::string_view rest = input.Rest();
    std::vector<std::uint8_t> reply(rest.begin(), rest.end());
    if (appendCrc) {
        const std::uint32_t crc = master.Crc16(reply.data(), static_cast<int>(reply.size()));
        reply.push_back(static_cast<std::uint8_t>(crc));
        reply.push_back(static_cast<std::uint8_t>(crc >> 8));
    }
    pending = reply;
    loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 10'000);
    FUZZ_CHECK(master.Done() || master.TimedOut(), "the request did not end");
    const std::vector<std::uint8_t> received(
        reply.begin(), reply.begin() + std::min<std::ptrdiff_t>(reply.size(), 1024));
    fuzz::CheckOutcome(master,
                       received.empty() ? fuzz::Refused(modbuslink::MasterFault::TimeOut)
                                        : fuzz::ExpectedOutcome(received, request, slave, true),
                       before);
    return 0;
}
