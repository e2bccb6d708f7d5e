#pragma once
// Builds the boot loader's block frames (BlockLayout.h). A block's words are low byte first in
// the image; the frames carry each word high byte first, with the sum of the words as sent. The
// fast frame also carries the unit id and the block's word address.

#include <cstdint>

#include "flash/run/BlockLayout.h"

namespace flash {

// Builds the fast frame of the block at `offset` into `frame` (kFastFrameBytes); returns true
// when every byte of the block is 0xFF.
bool BuildFastFrame(std::uint8_t* frame, const std::uint8_t* block, std::uint8_t unit,
                    std::int32_t offset);

// Builds the slow frame of a block into `frame` (kSlowFrameBytes); `fileOrder` sends the bytes
// in the order of the file (a PLC file) instead of high byte first.
void BuildSlowFrame(std::uint8_t* frame, const std::uint8_t* block, bool fileOrder);

}  // namespace flash
