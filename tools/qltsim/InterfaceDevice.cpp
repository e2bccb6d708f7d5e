/*
 * Simulates the interface device byte by byte. FromPc takes each PC byte and queues any stray
 * bytes and an ACK (unless one is to be lost). It then passes the byte to TakeRequestByte, which
 * votes each three copies into one request byte and hands a complete ENQ or STX frame to Serve.
 * Serve either stores and logs a written word, or builds an 18-byte reply, lets the fault hook
 * edit it, cuts it and sends its first byte. Each further reply byte waits for the PC's ACK in
 * FromPc. ToPc gives stale bytes first, then queued bytes only while the device is not silent and
 * DTR is raised.
 */
#include "InterfaceDevice.h"

#include "tools/drivesim/WriteLog.h"

namespace qltsim {

namespace {

constexpr std::uint8_t kEnq = 0x05;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kAck = 0x06;
// The unit the write log names: the one drive behind the device.
constexpr int kLoggedUnit = 1;

// Expects exactly three copies and returns the second when the last two agree, otherwise the
// first: {5,7,7} gives 7, {5,5,7} gives 5, {5,6,7} gives 5.
std::uint8_t Majority(const std::vector<std::uint8_t>& copies) {
    return copies[1] == copies[2] ? copies[1] : copies[0];
}

}  // namespace

// An address never set reads as 0 and is not added to memory_.
std::uint16_t InterfaceDevice::Register(std::uint16_t address) const {
    const auto it = memory_.find(address);
    return it == memory_.end() ? 0 : it->second;
}

void InterfaceDevice::SendStrayBytes(std::vector<std::uint8_t> bytes) {
    // Replaces any stray bytes still waiting; they are queued by the next FromPc, ahead of that
    // byte's ACK.
    stray_ = std::move(bytes);
}

void InterfaceDevice::QueueStaleInput(const std::vector<std::uint8_t>& bytes) {
    // These go out before anything else in ToPc, whether or not the device is silent or DTR is
    // raised.
    stale_.insert(stale_.end(), bytes.begin(), bytes.end());
}

void InterfaceDevice::FromPc(std::uint8_t byte) {
    // A silent device does not even record the byte, so Received() leaves it out.
    if (silent_)
        return;
    received_.push_back(byte);
    // While a reply is in progress, the byte is first checked as the ACK for the last reply byte;
    // that ACK is neither acknowledged nor voted as a request byte.
    if (awaitingReplyAck_) {
        awaitingReplyAck_ = false;
        if (byte == kAck) {
            SendReplyByte();
            return;
        }
        // The PC's wait for a reply byte ran out and it begins its next request: the rest of
        // the reply is dropped, so that the next request is served.
        reply_.clear();
    }
    // Stray bytes go out once, just before this byte's acknowledge.
    outgoing_.insert(outgoing_.end(), stray_.begin(), stray_.end());
    stray_.clear();
    // Each lost acknowledge uses up one count; the byte itself is still voted below.
    if (lostAcks_ > 0)
        --lostAcks_;
    else
        outgoing_.push_back(kAck);
    TakeRequestByte(byte);
}

void InterfaceDevice::TakeRequestByte(std::uint8_t byte) {
    copies_.push_back(byte);
    // A request byte is decided only once its third copy is in.
    if (copies_.size() < 3)
        return;
    request_.push_back(Majority(copies_));
    copies_.clear();
    // The first voted byte fixes the frame length: ENQ 4, STX 6, anything else 1. An unknown first
    // byte is therefore dropped alone, and the next voted byte starts a new frame.
    const std::uint8_t kind = request_.front();
    const std::size_t length = kind == kEnq ? 4 : kind == kStx ? 6 : 1;
    if (request_.size() < length)
        return;
    // A full-length frame that does not end in ETX is discarded whole.
    if (length > 1 && request_.back() == kEtx)
        Serve(request_);
    request_.clear();
}

void InterfaceDevice::Serve(const std::vector<std::uint8_t>& request) {
    // The address is big-endian: bytes 0x12, 0x34 give 0x1234.
    const auto address = static_cast<std::uint16_t>(request[1] << 8 | request[2]);
    if (request[0] == kStx) {
        const auto value = static_cast<std::uint16_t>(request[3] << 8 | request[4]);
        memory_[address] = value;
        // A write gets no reply frame, only the ACKs already queued.
        requests_.push_back({true, address, value});
        if (writeLog_)
            writeLog_(drivesim::WriteLogLine(kLoggedUnit, "holding", address, value));
        return;
    }
    requests_.push_back({false, address, 0});
    // A read of an unset address replies with 0.
    const std::uint16_t value = Register(address);
    const std::uint8_t fields[] = {kStx,
                                   static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address),
                                   static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value),
                                   kEtx};
    ReplyFrame frame{};
    // Each field fills three slots: i 0 to 2 take STX, 3 to 5 the address high byte, and so on up
    // to 15 to 17 for ETX.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = fields[i / 3];
    if (replyFault_)
        replyFault_(frame);
    // Only the first replyCut_ bytes (18 by default) are kept, after the fault hook has edited the
    // full frame.
    reply_.assign(frame.begin(), frame.begin() + replyCut_);
    // The ACK for the request's last byte was queued in FromPc before this call, so the first
    // reply byte follows it.
    SendReplyByte();
}

// After every byte, including the last one, the device waits for an ACK; the ACK after the last
// byte finds reply_ empty and ends the exchange.
void InterfaceDevice::SendReplyByte() {
    if (reply_.empty())
        return;
    outgoing_.push_back(reply_.front());
    reply_.erase(reply_.begin());
    awaitingReplyAck_ = true;
}

std::optional<std::uint8_t> InterfaceDevice::ToPc() {
    if (!stale_.empty()) {
        const std::uint8_t byte = stale_.front();
        stale_.pop_front();
        return byte;
    }
    // While the device is silent or DTR is low, queued bytes stay in outgoing_ and go out once it
    // can send again.
    if (silent_ || !dtr_ || outgoing_.empty())
        return std::nullopt;
    const std::uint8_t byte = outgoing_.front();
    outgoing_.pop_front();
    return byte;
}

}  // namespace qltsim
