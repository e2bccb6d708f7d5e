#pragma once
// The 207x drive's command buffer: its blocks counted, listed, written and cleared through the
// text protocol, and the buffer stored in the drive's EEPROM.
#include <string>

#include "korvane/drive/DriveStatus.h"

namespace korvane {

class TextExchange;

class CommandBufferBlocks {
  public:
    explicit CommandBufferBlocks(TextExchange& exchange) : exchange_(exchange) {}

    // The number of blocks (32 or 64), or a status.
    DriveResult SelectCommandBlock();
    // The length of block `block`'s listing (0: empty), or a status; `listing` (may be null)
    // receives it.
    DriveResult OpenCommandBlock(int block, std::string* listing);
    // Writes `program` (lines ended by CR, at most 256 characters) into block `block`.
    DriveStatus WriteBlockLine(int block, const std::string& program);
    DriveStatus ClearCommandBlock(int block);
    DriveStatus StoreCommandBuffer();
    // Polls every `pollMs`, up to `polls` times, for `expected` within the first `size`
    // characters of the reply: kOk, else kNotConfirmed.
    DriveStatus AwaitText(const std::string& expected, int polls, int pollMs, int size);

  private:
    TextExchange& exchange_;
};

}  // namespace korvane
