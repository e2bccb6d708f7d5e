#pragma once
// A simulated QLT2082 interface device with the register memory of a lift drive behind it.
//
// It takes the PC's bytes one at a time and acknowledges each with ACK. Every request byte
// comes in three copies; the device takes the majority of each three. A read request (ENQ,
// address high, address low, ETX) is answered with an 18-byte reply frame, six fields of one
// byte repeated three times: STX, address high, address low, value high, value low, ETX. The
// first reply byte goes out after the request's last ACK, every further one after the PC's ACK
// for the one before; any other byte in place of that ACK ends the reply (the PC gave up waiting
// for it) and is taken as the first byte of the next request. A write request (STX, address
// high, address low, value high, value low, ETX) stores the value. Requests of any other form
// are dropped.
//
// The device sends only while the PC holds DTR raised (a link without modem lines keeps it
// raised). Faults: a silent device takes and sends nothing; lost acknowledges; a reply that is
// garbled or cut short; stray bytes before an ACK; stale input waiting before an exchange.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qltsim {

using ReplyFrame = std::array<std::uint8_t, 18>;

struct Request {
    bool write = false;
    std::uint16_t address = 0;
    std::uint16_t value = 0;  // writes only
    bool operator==(const Request&) const = default;
};

class InterfaceDevice {
  public:
    // Register memory.
    void SetRegister(std::uint16_t address, std::uint16_t value) { memory_[address] = value; }
    std::uint16_t Register(std::uint16_t address) const;

    // Faults.
    void SetSilent(bool silent) { silent_ = silent; }
    // The next `count` acknowledges of request bytes are lost (the bytes themselves arrive).
    void LoseAcknowledges(int count) { lostAcks_ = count; }
    // Each reply frame is changed by `edit` before it goes out (nothing: sent as built).
    void SetReplyFault(std::function<void(ReplyFrame&)> edit) { replyFault_ = std::move(edit); }
    // Only the first `bytes` of each reply frame go out.
    void CutReplies(int bytes) { replyCut_ = bytes; }
    // Before the next acknowledge, `bytes` go out first.
    void SendStrayBytes(std::vector<std::uint8_t> bytes);
    // Bytes already waiting at the PC's receiver before the next exchange.
    void QueueStaleInput(const std::vector<std::uint8_t>& bytes);

    // The byte side.
    void FromPc(std::uint8_t byte);
    void SetDtr(bool raised) { dtr_ = raised; }
    // The next byte the device puts on the line now, if any.
    std::optional<std::uint8_t> ToPc();

    // Every word a write request stored goes to `log` as the simulated Modbus drive logs a
    // register written (drivesim::WriteLogLine): "unit 1 holding ADDRESS VALUE", both in decimal,
    // the drive behind the device counted as unit 1. Nothing: no log.
    void SetWriteLog(std::function<void(const std::string& line)> log) {
        writeLog_ = std::move(log);
    }

    // Requests served, in order.
    const std::vector<Request>& Requests() const { return requests_; }
    // Bytes received from the PC, in order.
    const std::vector<std::uint8_t>& Received() const { return received_; }

  private:
    void TakeRequestByte(std::uint8_t byte);
    void Serve(const std::vector<std::uint8_t>& request);
    void SendReplyByte();

    std::map<std::uint16_t, std::uint16_t> memory_;
    bool silent_ = false;
    int lostAcks_ = 0;
    std::function<void(ReplyFrame&)> replyFault_;
    int replyCut_ = 18;
    std::vector<std::uint8_t> stray_;
    bool dtr_ = true;
    std::function<void(const std::string&)> writeLog_;

    std::deque<std::uint8_t> stale_;     // sent whatever DTR says: they are on the line already
    std::deque<std::uint8_t> outgoing_;  // sent while DTR is raised
    std::vector<std::uint8_t> copies_;   // copies of the request byte being received
    std::vector<std::uint8_t> request_;  // request bytes voted so far
    std::vector<std::uint8_t> reply_;    // reply bytes still to send
    bool awaitingReplyAck_ = false;
    std::vector<Request> requests_;
    std::vector<std::uint8_t> received_;
};

}  // namespace qltsim
