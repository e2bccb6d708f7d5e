#pragma once
// Splits what a Modbus RTU line carries into frames, as a server on a line with several units
// sees it: requests to any unit, replies of other units, now and then a garbled fragment. A
// frame ends where its function code's length rules say; a frame whose CRC fits is taken whole,
// so a request to another unit or that unit's reply never costs the next request its place.
// Bytes that fit no frame are dropped one at a time until a frame fits again; what is left when
// the line falls silent for the inter-frame gap is one frame (of a function without a length
// rule) or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace drivesim {

// The Modbus CRC-16 of `size` bytes (polynomial 0xA001 reflected, start 0xFFFF).
std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t size);
// True when the last two of `size` bytes are the CRC of the others, low byte first.
bool CrcFits(const std::uint8_t* frame, std::size_t size);

class RtuFrameReader {
  public:
    using Frame = std::vector<std::uint8_t>;

    // Bytes as they came off the line.
    void Add(const std::uint8_t* bytes, std::size_t size);
    // The next whole request in the bytes so far, with its address and CRC; replies and
    // garbage before it are dropped.
    std::optional<Frame> NextRequest();
    // The line has been silent for the inter-frame gap: the next request among what is left,
    // then, once none is left, an empty buffer.
    std::optional<Frame> NextRequestAtGap();
    // True while bytes wait for the rest of their frame.
    bool Pending() const { return !buffer_.empty(); }

  private:
    std::optional<Frame> Scan(bool lineSilent);
    Frame Take(std::size_t size);

    std::vector<std::uint8_t> buffer_;
    // The first byte of the buffer begins a frame: it came after a gap or after a whole frame.
    bool atFrameStart_ = true;
};

// The inter-frame gap of a line at `baudRate`: 3.5 characters of 11 bits, but never less than
// `floorMs`, since pseudo-terminals and USB adapters hand on bytes in bursts.
int InterFrameGapMs(int baudRate, int floorMs);

}  // namespace drivesim
