/*
 * Runs one Modbus request at a time as a timer-driven state machine. A request method checks its
 * reference and counts and builds the PDU. Start frames it with the slave address and CRC in the
 * port's transmit area and runs the first step at once. SendStep sends the frame, over serial or
 * wrapped in a TCP header through the link. Timer ticks then poll for the reply until it looks
 * complete or the time-out has elapsed, and the check step examines it and fills the result
 * values. The outcome is left in the done, timed-out and ok flags and in lastError_; the port's
 * two areas serve as the buffers in both modes.
 */
#include "Modbusmaster.h"

#include <algorithm>
#include <cstring>

#include "ModbusCrc.h"

namespace modbuslink {

namespace {

// References are 1-based per table: coil 1, input register 30001 and holding register 40001 all
// map to protocol address 0.
constexpr int kCoilOffset = 1;
constexpr int kInputOffset = 30001;
constexpr int kHoldingOffset = 40001;
// Bytes of the Modbus TCP header before the unit identifier.
constexpr std::uint32_t kMbapPrefix = 6;

// The 16-bit protocol address of a reference, or -1 when it has none.
int ProtocolAddress(int reference, int offset) {
    // For example 40010 with the holding offset gives 9, while 40000 gives -1 and so a refused
    // request.
    const long address = static_cast<long>(reference) - offset;
    return address < 0 || address > 0xFFFF ? -1 : static_cast<int>(address);
}

bool Fits16(int value) {
    return value >= 0 && value <= 0xFFFF;
}

void Put16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

int Get16(const std::uint8_t* at) {
    return at[0] << 8 | at[1];
}

}  // namespace

ModbusMaster::ModbusMaster(rt::EventLoop& loop) : loop_(loop) {}

ModbusMaster::~ModbusMaster() = default;

void ModbusMaster::EnsureTimer() {
    if (timer_)
        return;
    // The timer is created on first need and then reused; each tick runs one step of the current
    // request.
    timer_ = std::make_unique<rt::TTimer>(&loop_, kStepTimerMs, false);
    timer_->Name = "ModbusStep";
    timer_->OnTimer = [this] { TimerStep(); };
}

void ModbusMaster::StopTimer() {
    if (timer_)
        timer_->SetEnabled(false);
}

void ModbusMaster::Cancel() {
    StopTimer();
    // Unlike Refuse, Cancel leaves done_ false and sets no error.
    state_ = kIdle;
    done_ = false;
    timedOut_ = false;
    ok_ = false;
}

void ModbusMaster::Attach(SerialPort* port) {
    port_ = port;
    // Attaching returns the master to serial mode with correct CRCs, so SetTcpMode must be called
    // after Attach, not before it.
    crcErrorTest_ = false;
    tcpMode_ = false;
    EnsureTimer();
    timer_->SetInterval(kStepTimerMs);
    timer_->SetEnabled(true);
}

void ModbusMaster::SetTcpMode(bool on, TcpLink* link) {
    tcpMode_ = on;
    link_ = link;
}

std::uint32_t ModbusMaster::Crc16(const std::uint8_t* bytes, int n) const {
    const std::uint32_t crc = Crc16Modbus(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
    // With the test flag every sent frame carries a wrong CRC, and a correct received CRC compares
    // unequal.
    return crcErrorTest_ ? crc + 1 : crc;
}

bool ModbusMaster::SetTimeOut(std::int32_t ms) {
    if (ms < 1 || ms > kMaxTimeOutMs)
        return false;
    timeOut_ = ms;
    return true;
}

bool ModbusMaster::SetPollInterval(std::int32_t ms) {
    if (ms < 1 || ms > kMaxPollIntervalMs)
        return false;
    pollInterval_ = ms;
    return true;
}

void ModbusMaster::Refuse() {
    state_ = kIdle;
    done_ = true;
    timedOut_ = false;
    ok_ = false;
    // A refused request reports itself done at once, with ok_ false and the NotSent fault.
    lastError_ = {MasterFault::NotSent, 0};
    StopTimer();
}

void ModbusMaster::Start(const std::uint8_t* pdu, int pduLength, int expectedLength) {
    if (!port_) {
        Refuse();
        return;
    }
    std::uint8_t* frame = port_->TransmitArea.data();
    frame[0] = slaveAddress_;
    // Frame layout: slave address, PDU, then two CRC bytes; for a 5-byte PDU the CRC sits at bytes
    // 6 and 7 and the request is 8 bytes long.
    std::memcpy(frame + 1, pdu, static_cast<std::size_t>(pduLength));
    const int crcAt = 1 + pduLength;
    crc_ = static_cast<std::int32_t>(Crc16(frame, crcAt));
    // The CRC goes on the wire low byte first; with the test flag, CRC + 1 may carry into bit 16,
    // which the two bytes cannot hold.
    frame[crcAt] = static_cast<std::uint8_t>(crc_ & 0xFF);
    frame[crcAt + 1] = static_cast<std::uint8_t>((crc_ >> 8) & 0xFF);
    // The reply must echo this function code; expectedLength_ is the whole RTU reply, address and
    // CRC included.
    expectedFunction_ = pdu[0];
    requestLength_ = crcAt + 2;
    expectedLength_ = expectedLength;
    state_ = kSend;
    // The send step runs at once instead of waiting for the first tick.
    TimerStep();
}

void ModbusMaster::ReadCoils(int reference, int count) {
    const int address = ProtocolAddress(reference, kCoilOffset);
    if (address < 0 || !Fits16(count))
        return Refuse();
    std::uint8_t pdu[5] = {0x01};
    Put16(pdu + 1, address);
    Put16(pdu + 3, count);
    // Reply: address, function code, byte count, the bit bytes and two CRC bytes; 10 coils need 2
    // bit bytes, so 2 + 5 = 7.
    Start(pdu, 5, (count + 7) / 8 + 5);
}

void ModbusMaster::ReadHoldingRegisters(int reference, int count) {
    const int address = ProtocolAddress(reference, kHoldingOffset);
    if (address < 0 || !Fits16(count))
        return Refuse();
    std::uint8_t pdu[5] = {0x03};
    Put16(pdu + 1, address);
    Put16(pdu + 3, count);
    // Two bytes per register plus the five framing bytes: 3 registers give 11.
    Start(pdu, 5, 2 * count + 5);
}

void ModbusMaster::ReadInputRegisters(int reference, int count) {
    const int address = ProtocolAddress(reference, kInputOffset);
    if (address < 0 || !Fits16(count))
        return Refuse();
    std::uint8_t pdu[5] = {0x04};
    Put16(pdu + 1, address);
    Put16(pdu + 3, count);
    Start(pdu, 5, 2 * count + 5);
}

void ModbusMaster::WriteSingleCoil(int reference, bool on) {
    const int address = ProtocolAddress(reference, kCoilOffset);
    if (address < 0)
        return Refuse();
    std::uint8_t pdu[5] = {0x05};
    Put16(pdu + 1, address);
    pdu[3] = on ? 0xFF : 0x00;
    pdu[4] = 0x00;
    // The reply to a single write echoes address and value: 8 bytes including slave address and
    // CRC.
    Start(pdu, 5, 8);
}

void ModbusMaster::WriteSingleRegister(int reference, std::uint16_t value) {
    const int address = ProtocolAddress(reference, kHoldingOffset);
    if (address < 0)
        return Refuse();
    std::uint8_t pdu[5] = {0x06};
    Put16(pdu + 1, address);
    Put16(pdu + 3, value);
    Start(pdu, 5, 8);
}

void ModbusMaster::WriteMultipleCoils(int reference, int count, const std::uint8_t* bitBytes) {
    const int address = ProtocolAddress(reference, kCoilOffset);
    if (address < 0 || count < 0 || count > kMaxWriteCoils)
        return Refuse();
    // Coils are packed eight to a byte, so 10 coils take 2 bytes.
    const int byteCount = (count + 7) / 8;
    if (byteCount > 0 && !bitBytes)
        return Refuse();
    std::uint8_t pdu[6 + 255] = {0x0F};
    Put16(pdu + 1, address);
    Put16(pdu + 3, count);
    pdu[5] = static_cast<std::uint8_t>(byteCount);
    if (byteCount > 0)
        std::memcpy(pdu + 6, bitBytes, static_cast<std::size_t>(byteCount));
    // The reply echoes address and count, 8 bytes like a single write.
    Start(pdu, 6 + byteCount, 8);
}

void ModbusMaster::WriteMultipleRegisters(int reference, int count, const std::uint16_t* words) {
    const int address = ProtocolAddress(reference, kHoldingOffset);
    if (address < 0 || count < 0 || count > kMaxWriteRegisters)
        return Refuse();
    if (count > 0 && !words)
        return Refuse();
    std::uint8_t pdu[6 + 2 * kMaxWriteRegisters] = {0x10};
    Put16(pdu + 1, address);
    Put16(pdu + 3, count);
    pdu[5] = static_cast<std::uint8_t>(2 * count);
    for (int i = 0; i < count; ++i)
        Put16(pdu + 6 + 2 * i, words[i]);
    Start(pdu, 6 + 2 * count, 8);
}

void ModbusMaster::ReadWriteMultipleRegisters(int readReference, int readCount, int writeReference,
                                              int writeCount, const std::uint16_t* words) {
    const int readAddress = ProtocolAddress(readReference, kHoldingOffset);
    const int writeAddress = ProtocolAddress(writeReference, kHoldingOffset);
    if (readAddress < 0 || writeAddress < 0 || !Fits16(readCount))
        return Refuse();
    if (writeCount < 0 || writeCount > kMaxWriteRegisters)
        return Refuse();
    if (writeCount > 0 && !words)
        return Refuse();
    std::uint8_t pdu[10 + 2 * kMaxWriteRegisters] = {0x17};
    Put16(pdu + 1, readAddress);
    Put16(pdu + 3, readCount);
    Put16(pdu + 5, writeAddress);
    Put16(pdu + 7, writeCount);
    pdu[9] = static_cast<std::uint8_t>(2 * writeCount);
    for (int i = 0; i < writeCount; ++i)
        Put16(pdu + 10 + 2 * i, words[i]);
    // The PDU is 10 header bytes plus the write data, while the reply carries only the registers
    // read.
    Start(pdu, 10 + 2 * writeCount, 2 * readCount + 5);
}

void ModbusMaster::TimerStep() {
    switch (state_) {
        case kIdle:
            StopTimer();
            break;
        case kSend:
            if (!port_)
                return Refuse();
            SendStep();
            break;
        case kWait:
            if (!port_)
                state_ = kTimedOutState;
            else if (tcpMode_)
                WaitStepTcp();
            else
                WaitStepSerial();
            break;
        case kCheck:
            StopTimer();
            // For TCP the examined reply is the body copied by WaitStepTcp; afterwards the raw TCP
            // answer, header included, replaces it in the port's receive area.
            ok_ = CheckResponse();
            if (tcpMode_)
                CopyTcpReplyToPort();
            done_ = true;
            state_ = kIdle;
            break;
        case kTimedOutState:
            timedOut_ = true;
            lastError_ = {MasterFault::TimeOut, 0};
            StopTimer();
            state_ = kIdle;
            break;
        default:
            break;
    }
}

void ModbusMaster::SendStep() {
    done_ = false;
    timedOut_ = false;
    ok_ = false;
    lastError_ = {};
    elapsed_ = 0;
    // The count of the previous request must not end this reply's wait early.
    previousCount_ = 0;
    // Serial replies have no TCP header, so the header check starts as passed.
    tcpHeaderValid_ = true;
    if (!tcpMode_) {
        port_->ClearReceive();
        // Bytes that came in before this request was sent cannot answer it: a late reply to an
        // earlier request would otherwise be read as this one's.
        port_->DiscardInput();
        port_->Write(requestLength_);
    } else {
        // Each TCP request gets the next transaction identifier, wrapped to 16 bits, so a late
        // answer to an earlier request can be told apart.
        ++transactionId_;
        transaction_ = static_cast<std::uint16_t>(transactionId_ & 0xFFFF);
        // The TCP frame drops the two CRC bytes and adds the six-byte header: an 8-byte RTU
        // request becomes 6 + 6 = 12 bytes, and the header's length field counts the 6 bytes from
        // the unit identifier on.
        const int frameLength = requestLength_ + 4;
        std::array<std::uint8_t, TcpLink::kBufferSize> frame{};
        Put16(frame.data(), transaction_);
        Put16(frame.data() + 2, 0);
        Put16(frame.data() + 4, requestLength_ - 2);
        std::memcpy(frame.data() + kMbapPrefix, port_->TransmitArea.data(),
                    static_cast<std::size_t>(requestLength_ - 2));
        if (link_) {
            std::memcpy(link_->SendBuffer.data(), frame.data(),
                        static_cast<std::size_t>(frameLength));
            link_->Send(frameLength);
        }
        // The transmit area then holds the TCP frame as sent, so it shows what went out in either
        // mode.
        std::memcpy(port_->TransmitArea.data(), frame.data(),
                    static_cast<std::size_t>(frameLength));
        port_->BytesWritten = static_cast<std::uint32_t>(frameLength);
    }
    EnsureTimer();
    // While waiting, the timer ticks every poll interval, and a tick that finds nothing adds that
    // interval to elapsed_.
    timer_->SetInterval(static_cast<unsigned>(pollInterval_));
    timer_->SetEnabled(true);
    state_ = kWait;
}

void ModbusMaster::WaitStepSerial() {
    // A reply counts as complete when a tick reads no more bytes than the tick before: 7 bytes on
    // one tick and still 7 on the next end the wait. Only an empty area counts toward the
    // time-out, so a reply that stops halfway is examined, not timed out.
    const std::uint32_t count = port_->ReadAppend();
    if (count == 0) {
        elapsed_ += pollInterval_;
        if (elapsed_ >= timeOut_)
            state_ = kTimedOutState;
    } else if (count == previousCount_) {
        state_ = kCheck;
    }
    previousCount_ = count;
}

// Answers that carry another transaction identifier belong to earlier requests that timed out:
// they are dropped whole (their header says how long they are), so only the current request's
// answer can end the wait.
void ModbusMaster::DropEarlierAnswers() {
    // Each pass removes one whole answer from the front; the loop stops at the current
    // transaction's answer or at one that has not fully arrived.
    while (link_->ReceiveCount >= kMbapPrefix) {
        const std::uint8_t* frame = link_->ReceiveBuffer.data();
        if (Get16(frame) == transaction_)
            return;
        // An answer's length is the 6 header bytes plus the header's length field, e.g. 6 + 7 = 13
        // for a 7-byte body.
        const std::uint32_t length = kMbapPrefix + static_cast<std::uint32_t>(Get16(frame + 4));
        if (length > link_->ReceiveCount)
            return;
        std::memmove(link_->ReceiveBuffer.data(), frame + length, link_->ReceiveCount - length);
        link_->ReceiveCount -= length;
    }
}

void ModbusMaster::WaitStepTcp() {
    if (link_ && link_->ReceiveCount > 0)
        DropEarlierAnswers();
    // A buffer left empty after dropping counts toward the time-out, like an empty serial read.
    if (!link_ || link_->ReceiveCount == 0) {
        elapsed_ += pollInterval_;
        if (elapsed_ >= timeOut_)
            state_ = kTimedOutState;
        return;
    }
    const std::uint32_t count = link_->ReceiveCount;
    const std::uint8_t* frame = link_->ReceiveBuffer.data();
    // The header must name this request, the Modbus protocol and exactly the bytes that came.
    tcpHeaderValid_ = count > kMbapPrefix && Get16(frame) == transaction_ &&
                      Get16(frame + 2) == 0 &&
                      static_cast<std::uint32_t>(Get16(frame + 4)) == count - kMbapPrefix;
    const std::uint32_t body = count > kMbapPrefix ? count - kMbapPrefix : 0;
    // The body from the unit identifier on goes where an RTU reply would start, so Examine reads
    // both modes alike.
    std::memcpy(port_->ReceiveArea.data(), frame + kMbapPrefix, body);
    // Two more than the copied bytes: the place of the CRC an RTU reply would carry.
    port_->ReceiveCount = count >= 4 ? count - 4 : 0;
    state_ = kCheck;
}

void ModbusMaster::CopyTcpReplyToPort() {
    if (!link_)
        return;
    std::memcpy(port_->ReceiveArea.data(), link_->ReceiveBuffer.data(), link_->ReceiveCount);
    port_->ReceiveCount = link_->ReceiveCount;
}

bool ModbusMaster::CheckResponse() {
    lastError_ = Examine();
    return lastError_.fault == MasterFault::None;
}

MasterError ModbusMaster::Examine() {
    const auto fault = [](MasterFault kind, std::uint8_t code = 0) {
        return MasterError{kind, code};
    };
    if (!port_)
        return fault(MasterFault::NotSent);
    const std::uint32_t count = port_->ReceiveCount;
    const std::uint8_t* reply = port_->ReceiveArea.data();
    if (tcpMode_ && !tcpHeaderValid_)
        return fault(MasterFault::TcpHeader);
    // Too short to hold a function code: in TCP mode the count holds two bytes for the CRC an
    // RTU reply would carry, so a body of the unit identifier alone counts 3.
    if (count <= (tcpMode_ ? 3u : 2u))
        return fault(MasterFault::Length);
    // The slave address is checked first; in TCP mode it is the unit identifier.
    if (reply[0] != slaveAddress_)
        return fault(MasterFault::Slave);
    // In TCP mode there is no CRC, so it counts as good; the RTU CRC covers all but the last two
    // bytes, which hold it low byte first.
    const bool crcGood =
        tcpMode_ || Crc16(reply, static_cast<int>(count) - 2) ==
                        static_cast<std::uint32_t>(reply[count - 2] | reply[count - 1] << 8);
    if (reply[1] != expectedFunction_) {
        // An exception reply is the function code with the high bit and one code byte.
        if (reply[1] == (expectedFunction_ | 0x80) && count == 5 && crcGood)
            return fault(MasterFault::Exception, reply[2]);
        return fault(MasterFault::Function);
    }
    // The length is checked only once the function code matches, so an exception reply is not
    // reported as a wrong length.
    if (count != static_cast<std::uint32_t>(expectedLength_))
        return fault(MasterFault::Length);
    if (!tcpMode_) {
        // The received CRC is kept in crc_ even when it does not match.
        crc_ = reply[count - 2] | reply[count - 1] << 8;
        if (!crcGood)
            return fault(MasterFault::Crc);
    }
    const int byteCount = reply[2];
    switch (expectedFunction_) {
        case 0x01: {
            // The byte count must agree with the expected reply: for 10 coils, 7 - 5 = 2.
            if (byteCount != expectedLength_ - 5)
                return fault(MasterFault::Length);
            // Results are capped at kResultCount values, and coil bits are unpacked least
            // significant bit first.
            const int values = std::min(byteCount * 8, kResultCount);
            for (int i = 0; i < values; ++i)
                resultValues_[i] = (reply[3 + i / 8] >> (i % 8)) & 1;
            return {};
        }
        case 0x03:
        case 0x04:
        case 0x17: {
            if (byteCount != expectedLength_ - 5)
                return fault(MasterFault::Length);
            const int values = std::min(byteCount / 2, kResultCount);
            for (int i = 0; i < values; ++i)
                resultValues_[i] = Get16(reply + 3 + 2 * i);
            return {};
        }
        case 0x05:
        case 0x06:
        case 0x0F:
        case 0x10:
            return {};
        default:
            return fault(MasterFault::Function);
    }
}

std::string MasterErrorText(const MasterError& error) {
    switch (error.fault) {
        case MasterFault::None:
            return "no error";
        case MasterFault::NotSent:
            return "request not sent";
        case MasterFault::TimeOut:
            return "time-out";
        case MasterFault::TcpHeader:
            return "wrong TCP header";
        case MasterFault::Slave:
            return "wrong slave address";
        case MasterFault::Function:
            return "wrong function code";
        case MasterFault::Exception:
            return "exception code " + std::to_string(error.exceptionCode);
        case MasterFault::Length:
            return "wrong length";
        case MasterFault::Crc:
            return "CRC error";
    }
    // Reached only for a fault value outside the listed enumerators.
    return "unknown error";
}

}  // namespace modbuslink
