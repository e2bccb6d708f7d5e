/*
 * Simulates the far end of a flashing run, one drive that speaks Modbus RTU until an unlock write
 * and then a boot loader that writes blocks into a 0xFF-filled flash image. Receive is the single
 * entry point: it first calls Tick, then either buffers boot bytes for ServeBoot or feeds the RTU
 * reader and hands each request to ServeModbus and Answer. ServeBoot checks each frame with
 * TakeFastFrame or TakeSlowFrame, which arm the fault flags through AimedFaults. Acknowledge then
 * consumes those flags. Every reply leaves as an Outgoing whose due time is the frame's end plus
 * turnaround plus the reply's own line time.
 */
#include "tools/bootsim/BootDrive.h"

#include <algorithm>

namespace bootsim {

namespace {

constexpr std::uint8_t kIllegalDataAddress = 2;
constexpr std::uint8_t kIllegalDataValue = 3;
constexpr std::uint8_t kDeviceFailure = 4;

// Reads a big-endian word: bytes 0x12 0x34 give 0x1234.
std::uint16_t Word(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Appends the Modbus RTU CRC low byte first, so it must come after every other byte of the frame.
void AppendCrc(std::vector<std::uint8_t>& frame) {
    const std::uint16_t crc = drivesim::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

// An exception reply is the unit, the function with bit 7 set, and the code. For example, unit 1,
// function 6 and code 3 give 01 86 03 plus CRC.
std::vector<std::uint8_t> Exception(const std::vector<std::uint8_t>& request, std::uint8_t code) {
    std::vector<std::uint8_t> reply{request[0], static_cast<std::uint8_t>(request[1] | 0x80), code};
    AppendCrc(reply);
    return reply;
}

// The block frames' layout, as Flash sends them, in the sizes the buffers count in.
constexpr std::size_t kBlockBytes = flash::kBlockBytes;
constexpr std::size_t kBlockWords = flash::kBlockWords;
constexpr std::size_t kFastHeaderBytes = flash::kFastHeaderBytes;
constexpr std::size_t kFastDataSumAt = flash::kFastDataSumAt;
constexpr std::size_t kFastDataAt = flash::kFastDataAt;
constexpr std::size_t kFastFrameBytes = flash::kFastFrameBytes;
constexpr std::size_t kFastAckBytes = flash::kFastAckBytes;
constexpr std::size_t kSlowDataSumAt = flash::kSlowDataSumAt;
constexpr std::size_t kSlowDataAt = flash::kSlowDataAt;
constexpr std::size_t kSlowFrameBytes = flash::kSlowFrameBytes;
constexpr std::size_t kSlowAckBytes = flash::kSlowAckBytes;

// The words of a frame's data, high byte first, summed modulo 65536.
std::uint16_t DataSum(const std::uint8_t* data) {
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < kBlockWords; ++k)
        sum += Word(data + 2 * k);
    return static_cast<std::uint16_t>(sum);
}

}  // namespace

BootDrive::BootDrive(DriveConfig config)
    : config_(config), mode_(config.startsInBootLoader ? Mode::BootLoader : Mode::Modbus) {}

void BootDrive::Receive(const std::uint8_t* bytes, std::size_t size, double nowMs, int baud,
                        int bitsPerChar, std::vector<Outgoing>& out) {
    // The tick comes first so that a boot loader that has been quiet long enough is back in Modbus
    // before these bytes are read.
    Tick(nowMs);
    if (faults_.fault == Fault::Silent || size == 0)
        return;
    // Line time of one character. At 9600 baud with 11 bits it is 1000*11/9600, about 1.15 ms; a
    // zero baud is raised to 1 to avoid dividing by zero.
    const double charMs = 1000.0 * bitsPerChar / std::max(baud, 1);
    if (mode_ == Mode::BootLoader) {
        // The arrival time is only taken for the first byte of a frame, so a frame split over
        // several writes is timed from its start.
        if (bootBuffer_.empty())
            frameStartMs_ = nowMs;
        bootBuffer_.insert(bootBuffer_.end(), bytes, bytes + size);
        ServeBoot(nowMs, charMs, baud, out);
        return;
    }
    if (!reader_.Pending())
        frameStartMs_ = nowMs;
    reader_.Add(bytes, size);
    while (auto request = reader_.NextRequest()) {
        // A request cannot end before its bytes could cross the line: an 8-byte request starting
        // at 0 ms at 1.15 ms per character ends at about 9.2 ms. The next request is timed from
        // there.
        const double endMs =
            std::max(nowMs, frameStartMs_ + static_cast<double>(request->size()) * charMs);
        frameStartMs_ = endMs;
        ServeModbus(*request, endMs, charMs, out);
        // After an accepted unlock, the reader's remaining bytes are not served as Modbus and are
        // not handed to the boot buffer.
        if (mode_ == Mode::BootLoader)
            break;
    }
}

void BootDrive::Tick(double nowMs) {
    // A restart needs at least one good boot frame and restartQuietMs since the last one. A drive
    // that starts in its boot loader therefore stays there until frames arrive.
    if (mode_ != Mode::BootLoader || goodFrames_ == 0 ||
        nowMs - lastBootMs_ < config_.restartQuietMs)
        return;
    mode_ = Mode::Modbus;
    config_.versionWord = config_.newVersionWord;
    bootBuffer_.clear();
    reader_ = drivesim::RtuFrameReader();
    ++restarts_;
}

void BootDrive::ServeModbus(const std::vector<std::uint8_t>& request, double endMs, double charMs,
                            std::vector<Outgoing>& out) {
    // Requests shorter than unit, function and CRC, or for another unit, get no answer at all, as
    // on a shared bus.
    if (request.size() < 4 || request[0] != config_.unit)
        return;
    ++modbusRequests_;
    std::vector<std::uint8_t> reply = Answer(request);
    if (reply.empty())
        return;
    if (faults_.fault == Fault::WrongAnswer)
        reply.back() ^= 0x5A;
    const double due = endMs + config_.turnaroundMs + static_cast<double>(reply.size()) * charMs;
    out.push_back({std::move(reply), due});
}

std::vector<std::uint8_t> BootDrive::Answer(const std::vector<std::uint8_t>& request) {
    // Only the fixed 8-byte form (unit, function, address word, count or value word, CRC) is
    // understood.
    if (request.size() != 8)
        return Exception(request, kIllegalDataValue);
    const std::uint8_t function = request[1];
    const int address = Word(&request[2]);
    const std::uint16_t value = Word(&request[4]);
    // Function 4 reads input registers numbered from 30001 and function 3 reads holding registers
    // from 40001. Function 4 at address 16 is register 30017, the software version, and a count of
    // 2 there also returns the option word.
    if (function == 4 || function == 3) {
        const int base = function == 4 ? 30001 : 40001;
        std::vector<std::uint8_t> reply{request[0], function, static_cast<std::uint8_t>(2 * value)};
        if (value < 1 || value > 2)
            return Exception(request, kIllegalDataValue);
        for (int n = 0; n < value; ++n) {
            const int reference = base + address + n;
            int word = -1;
            if (reference == kProductIdRegister)
                word = config_.productId;
            else if (reference == kSoftwareVersionRegister)
                word = config_.versionWord;
            else if (reference == kDspVersionRegister)
                word = config_.dspWord != 0 ? config_.dspWord : config_.versionWord;
            else if (reference == kSoftwareVersionRegister + 1 ||
                     reference == kDspVersionRegister + 1)
                word = config_.optionWord;
            else if (reference == kDowngradeOverrideRegister)
                word = config_.downgradeOverride;
            // One unknown register among the requested ones fails the whole read with exception 2.
            if (word < 0)
                return Exception(request, kIllegalDataAddress);
            reply.push_back(static_cast<std::uint8_t>(word >> 8));
            reply.push_back(static_cast<std::uint8_t>(word & 0xFF));
        }
        AppendCrc(reply);
        return reply;
    }
    if (function != 6)
        return Exception(request, 1);
    const int reference = 40001 + address;
    // Every function-6 write is recorded, whichever register it names and whether or not it is
    // refused below.
    unlockWrites_.push_back(reference);
    if (reference != kPlcFlashCommandRegister && reference != kMegaFlashCommandRegister &&
        reference != kEncryptedFlashCommandRegister)
        return Exception(request, kIllegalDataAddress);
    if (reference == kEncryptedFlashCommandRegister && !config_.takesEncrypted)
        return Exception(request, kIllegalDataValue);
    if (faults_.fault == Fault::Running)
        return Exception(request, kIllegalDataAddress);
    if (faults_.fault == Fault::RefuseUnlock)
        return Exception(request, kDeviceFailure);
    // Major in bits 8-13 times 100 plus minor. For example, 0x0405 gives 405 and needs
    // kUnlockFrom404, while 0x0403 gives 403 and needs kUnlockBefore404.
    const int version = (config_.versionWord >> 8 & 0x3F) * 100 + (config_.versionWord & 0xFF);
    if (value != (version <= 403 ? kUnlockBefore404 : kUnlockFrom404))
        return Exception(request, kIllegalDataValue);
    mode_ = Mode::BootLoader;
    plcOrder_ = reference == kPlcFlashCommandRegister;
    unlockedBy_ = reference;
    slowOffset_ = 0;
    goodFrames_ = 0;
    takenAt_.clear();
    bootBuffer_.clear();
    // The accepted write is answered by echoing the request, and the boot state starts over for
    // the new transfer.
    return request;
}

void BootDrive::ServeBoot(double nowMs, double charMs, int baud, std::vector<Outgoing>& out) {
    while (bootBuffer_.size() >= 2) {
        const bool fast = bootBuffer_[0] == ';' && bootBuffer_[1] == ';';
        const bool slow = bootBuffer_[0] == ':' && bootBuffer_[1] == ':';
        // Bytes that start no frame marker are dropped one at a time until ";;" or "::" leads the
        // buffer. Each drop restarts the frame's timing at now.
        if (!fast && !slow) {
            bootBuffer_.erase(bootBuffer_.begin());
            frameStartMs_ = nowMs;
            continue;
        }
        const std::size_t need = fast ? kFastFrameBytes : kSlowFrameBytes;
        if (bootBuffer_.size() < need)
            return;
        const double endMs = std::max(nowMs, frameStartMs_ + static_cast<double>(need) * charMs);
        const bool dead = faults_.deadBauds.count(baud) != 0;
        const std::uint8_t* frame = bootBuffer_.data();
        // Fast frames carry a 24-bit word address in bytes 3-5, doubled into a byte offset: word
        // address 0x000100 is byte 512. Slow frames have no address and go where the previous one
        // ended.
        const std::size_t offset = fast ? 2 * (static_cast<std::size_t>(frame[3]) << 16 |
                                               static_cast<std::size_t>(frame[4]) << 8 | frame[5])
                                        : slowOffset_;
        // At a dead baud the frame is still recorded in framesSeen_ but counts as bad and gets no
        // acknowledgement.
        const bool good = !dead && (fast ? TakeFastFrame(frame) : TakeSlowFrame(frame));
        framesSeen_.push_back({offset, endMs, baud, good});
        if (good) {
            lastBootMs_ = endMs;
            const double saved = frameStartMs_;
            // Acknowledge times its reply from frameStartMs_, so that field holds the frame's end
            // while it runs.
            frameStartMs_ = endMs;
            Acknowledge(bootBuffer_.data(), fast ? kFastAckBytes : kSlowAckBytes, charMs, out);
            frameStartMs_ = saved;
        } else {
            ++badFrames_;
        }
        bootBuffer_.erase(bootBuffer_.begin(), bootBuffer_.begin() + static_cast<long>(need));
        frameStartMs_ = endMs;
    }
}

bool BootDrive::TakeFastFrame(const std::uint8_t* frame) {
    const std::uint8_t headerSum =
        static_cast<std::uint8_t>(frame[2] + frame[3] + frame[4] + frame[5]);
    // Byte 6 must equal the 8-bit sum of unit and address bytes, and bytes 7-8 must be "::".
    if (frame[2] != config_.unit || frame[6] != headerSum || frame[7] != ':' || frame[8] != ':')
        return false;
    if (DataSum(frame + kFastDataAt) != Word(frame + kFastDataSumAt))
        return false;
    const std::size_t offset = 2 * (static_cast<std::size_t>(frame[3]) << 16 |
                                    static_cast<std::size_t>(frame[4]) << 8 | frame[5]);
    if (offset + kBlockBytes > flash_.size())
        return false;
    ++goodFrames_;
    // The counter includes this frame, so with loseAckEvery 3 the 3rd, 6th and 9th good frames go
    // unacknowledged. The block is still written, and a resend overwrites it in place.
    if (faults_.loseAckEvery > 0 && goodFrames_ % static_cast<unsigned>(faults_.loseAckEvery) == 0)
        lostAck_ = true;
    AimedFaults(offset);
    for (std::size_t k = 0; k < kBlockWords; ++k) {
        // Each word arrives high byte first and is stored low byte first.
        flash_[offset + 2 * k] = frame[kFastDataAt + 2 * k + 1];
        flash_[offset + 2 * k + 1] = frame[kFastDataAt + 2 * k];
    }
    flashedEnd_ = std::max(flashedEnd_, offset + kBlockBytes);
    return true;
}

bool BootDrive::TakeSlowFrame(const std::uint8_t* frame) {
    if (DataSum(frame + kSlowDataAt) != Word(frame + kSlowDataSumAt) ||
        slowOffset_ + kBlockBytes > flash_.size())
        return false;
    ++goodFrames_;
    ++slowFrames_;
    // Without an address a slow frame cannot be told from its repetition, so a lost
    // acknowledgement here is a frame lost on the line: nothing is written.
    if (faults_.loseAckEvery > 0 && goodFrames_ % static_cast<unsigned>(faults_.loseAckEvery) == 0)
        lostAck_ = true;
    AimedFaults(slowOffset_);
    if (lostAck_)
        return true;
    for (std::size_t k = 0; k < kBlockWords; ++k) {
        const std::uint8_t first = frame[kSlowDataAt + 2 * k];
        const std::uint8_t second = frame[kSlowDataAt + 2 * k + 1];
        // Frames after an unlock through the PLC command register keep their byte order; the other
        // registers swap each word's two bytes.
        flash_[slowOffset_ + 2 * k] = plcOrder_ ? first : second;
        flash_[slowOffset_ + 2 * k + 1] = plcOrder_ ? second : first;
    }
    slowOffset_ += kBlockBytes;
    flashedEnd_ = std::max(flashedEnd_, slowOffset_);
    return true;
}

void BootDrive::AimedFaults(std::size_t offset) {
    // Only the first good frame taken at an offset triggers the aimed faults, so a resend of that
    // block is handled normally.
    if (takenAt_[offset]++ != 0)
        return;
    if (faults_.loseFirstAckAt.count(offset) != 0)
        lostAck_ = true;
    if (const auto delay = faults_.delayFirstAckAt.find(offset);
        delay != faults_.delayFirstAckAt.end())
        ackDelayMs_ = delay->second;
}

void BootDrive::Acknowledge(const std::uint8_t* frame, std::size_t ackBytes, double charMs,
                            std::vector<Outgoing>& out) {
    // The aimed delay and the lost flag are consumed on every call, so each applies to one frame
    // only. A lost acknowledgement does not count toward acksSent_.
    const double aimedDelayMs = ackDelayMs_;
    ackDelayMs_ = 0;
    if (lostAck_) {
        lostAck_ = false;
        return;
    }
    // Once ackLimit acknowledgements have gone out, frames are still taken and written but get no
    // answer.
    if (faults_.ackLimit > 0 && acksSent_ >= static_cast<unsigned>(faults_.ackLimit))
        return;
    // The fast acknowledgement echoes the frame's header with two bytes of its own; the slow
    // one echoes the marker and the data sum.
    std::vector<std::uint8_t> ack(
        frame, frame + (ackBytes == kFastAckBytes ? kFastHeaderBytes : kSlowAckBytes));
    if (ackBytes == kFastAckBytes) {
        ack.push_back(0x06);
        ack.push_back(0x06);
    }
    double due = frameStartMs_ + config_.turnaroundMs + static_cast<double>(ackBytes) * charMs;
    // Late acknowledgements are counted over all good frames, including those whose
    // acknowledgement was lost.
    if (faults_.lateAckEvery > 0 && goodFrames_ % static_cast<unsigned>(faults_.lateAckEvery) == 0)
        due += faults_.lateAckMs;
    due += aimedDelayMs;
    ++acksSent_;
    out.push_back({std::move(ack), due});
}

}  // namespace bootsim
