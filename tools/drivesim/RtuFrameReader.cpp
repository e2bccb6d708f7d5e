/*
 * Keeps received bytes in one buffer and looks at its front for a frame on each call. A request
 * whose CRC fits is handed out whole, and another unit's reply whose CRC fits is dropped whole
 * before the search goes on. Otherwise one byte is dropped to resynchronise. NextRequest stops as
 * soon as more bytes could still complete a frame; NextRequestAtGap, for a silent line, never
 * waits.
 */
#include "RtuFrameReader.h"

#include <algorithm>

#include "FrameRules.h"

namespace drivesim {

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// Fewer than four bytes cannot hold an address, a function code and the two CRC bytes.
bool CrcFits(const std::uint8_t* frame, std::size_t size) {
    if (size < 4)
        return false;
    const std::uint16_t crc = Crc16(frame, size - 2);
    return frame[size - 2] == (crc & 0xFF) && frame[size - 1] == (crc >> 8);
}

void RtuFrameReader::Add(const std::uint8_t* bytes, std::size_t size) {
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

std::optional<RtuFrameReader::Frame> RtuFrameReader::NextRequest() {
    return Scan(false);
}

std::optional<RtuFrameReader::Frame> RtuFrameReader::NextRequestAtGap() {
    if (auto frame = Scan(true))
        return frame;
    // A silent scan only ends with an empty buffer; setting atFrameStart_ again makes the first
    // byte after the gap begin a frame.
    buffer_.clear();
    atFrameStart_ = true;
    return std::nullopt;
}

RtuFrameReader::Frame RtuFrameReader::Take(std::size_t size) {
    Frame frame(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
    atFrameStart_ = true;
    return frame;
}

std::optional<RtuFrameReader::Frame> RtuFrameReader::Scan(bool lineSilent) {
    // Address, PDU and CRC: a frame's length is its PDU's and three.
    auto frameLength = [](int pduLength) { return pduLength > 0 ? pduLength + 3 : pduLength; };
    while (!buffer_.empty()) {
        const std::uint8_t* bytes = buffer_.data();
        const std::size_t size = buffer_.size();
        // A rule result of -1 means no length rule, and any other non-positive one means too few
        // bytes to tell; a 5-byte PDU, for example, gives an 8-byte frame.
        const int request = frameLength(RequestPduLength(bytes + 1, size - 1));
        const int reply = frameLength(ReplyPduLength(bytes + 1, size - 1));
        bool waiting = false;
        if (request > 0 && static_cast<std::size_t>(request) <= size) {
            if (CrcFits(bytes, static_cast<std::size_t>(request)))
                return Take(static_cast<std::size_t>(request));
        } else if (request != -1) {
            waiting = true;  // too few bytes to tell, or to hold the whole request
        }
        if (reply > 0 && static_cast<std::size_t>(reply) <= size) {
            if (CrcFits(bytes, static_cast<std::size_t>(reply))) {
                Take(static_cast<std::size_t>(reply));  // another unit's reply
                continue;
            }
        } else if (reply != -1) {
            waiting = true;
        }
        // Only at a frame start, since after a dropped byte any byte could look like such a
        // function code.
        if (request == -1 && reply == -1 && atFrameStart_) {
            // A function without a length rule: the gap ends its frame.
            if (lineSilent && CrcFits(bytes, size))
                return Take(size);
            waiting = true;
        }
        if (waiting && !lineSilent)
            return std::nullopt;
        // Nothing fits here: resynchronise one byte further on.
        buffer_.erase(buffer_.begin());
        atFrameStart_ = false;
    }
    return std::nullopt;
}

int InterFrameGapMs(int baudRate, int floorMs) {
    // Rounds 38500 / baudRate up: at 9600 baud (38500 + 9599) / 9600 = 5 ms, at 19200 baud 3 ms,
    // before the floor applies.
    const int gap = baudRate > 0 ? (35 * 11 * 1000 / 10 + baudRate - 1) / baudRate : floorMs;
    return std::max(gap, floorMs);
}

}  // namespace drivesim
