// The Modbus master's reply parsing on a TCP link: after one request, the reply arrives in one
// piece as the input gives it. A reply is taken only when its header names this request, the
// Modbus protocol and exactly the bytes that came, and its body answers the request (unit,
// function, length, byte count), with the values the protocol gives; anything else is refused
// for the first check that fails and decodes nothing.
//
// The input: the unit identifier, a choice (odd: the harness puts the right header before the
// reply's body), the request (function, reference, count), then the reply.

#include <algorithm>

#include "modbuslink/Comport.h"
#include "modbuslink/Tcpport.h"
#include "platform/runtime/ManualLoop.h"
#include "tests/fuzz/ModbusReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t unit = input.Byte();
    const bool rightHeader = input.Byte() & 1;
    rt::ManualLoop loop;
    modbuslink::SerialPort port;
    modbuslink::TcpLink link(loop);
    modbuslink::ModbusMaster master(loop);
    master.Attach(&port);
    master.SetTcpMode(true, &link);
    master.SetSlaveAddress(unit);
    const auto before = master.ResultValues();

    const fuzz::ModbusRequest request = fuzz::SendRequest(master, input);
    const std::string_view rest = input.Rest();
    std::vector<std::uint8_t> reply;
    if (rightHeader) {
        const std::size_t length = rest.size();
        const std::uint32_t id = master.TransactionId();
        reply = {static_cast<std::uint8_t>(id >> 8),     static_cast<std::uint8_t>(id),    0, 0,
                 static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    }
    reply.insert(reply.end(), rest.begin(), rest.end());
    reply.resize(std::min<std::size_t>(reply.size(), link.ReceiveBuffer.size()));
    if (!reply.empty())
        link.OnRead(reply.data(), reply.size());
    loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 10'000);
    FUZZ_CHECK(master.Done() || master.TimedOut(), "the request did not end");

    // Answers of other transactions before it belong to earlier requests: each goes whole, by
    // the length its header gives, when it came whole. Then the header names this request,
    // protocol 0 and the length of exactly the bytes that follow it.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(reply[at] << 8 | reply[at + 1]);
    };
    const std::uint32_t transaction = master.TransactionId() & 0xFFFF;
    std::size_t at = 0;
    while (reply.size() - at >= 6 && word(at) != transaction &&
           6 + word(at + 4) <= reply.size() - at)
        at += 6 + word(at + 4);
    const std::size_t count = reply.size() - at;
    const bool header = count > 6 && word(at) == transaction && word(at + 2) == 0 &&
                        static_cast<std::size_t>(word(at + 4)) == count - 6;
    const std::vector<std::uint8_t> body(reply.begin() + std::min(at + 6, reply.size()),
                                         reply.end());
    using modbuslink::MasterFault;
    fuzz::CheckOutcome(master,
                       count == 0 ? fuzz::Refused(MasterFault::TimeOut)
                       : header   ? fuzz::ExpectedOutcome(body, request, unit, false)
                                  : fuzz::Refused(MasterFault::TcpHeader),
                       before);
    return 0;
}
