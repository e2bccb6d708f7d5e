#pragma once
// The boot loader's block frames. A block is 128 image bytes taken as 64 words (low byte
// first in the image); the frames carry each word high byte first, with the sum of the words
// as sent. The fast frame also carries the unit id and the block's word address.

#include <cstdint>

namespace flash {

inline constexpr int kBlockBytes = 128;
inline constexpr int kFastFrameBytes = 139;
inline constexpr int kFastHeaderBytes = 9;
inline constexpr int kSlowFrameBytes = 132;
inline constexpr std::uint32_t kFastAckBytes = 11;
inline constexpr std::uint32_t kSlowAckBytes = 4;

// Builds the fast frame of the block at `offset` into `frame` (139 bytes); returns true when
// every byte of the block is 0xFF.
bool BuildFastFrame(std::uint8_t* frame, const std::uint8_t* block, std::uint8_t unit,
                    std::int32_t offset);

// Builds the slow frame of a block into `frame` (132 bytes); `fileOrder` sends the bytes in the
// order of the file (a PLC file) instead of high byte first.
void BuildSlowFrame(std::uint8_t* frame, const std::uint8_t* block, bool fileOrder);

}  // namespace flash
