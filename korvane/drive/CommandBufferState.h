#pragma once
// What Korvane knows of the drive's command buffer: its size (from the data file, then from the
// drive), the characters each block holds and which blocks are open in an editor window. The
// fields keep their names; they change only through the named steps below, which keep the
// total with the fills and the block count within the arrays.

#include <array>
#include <cstdint>
#include <vector>

namespace korvane {

inline constexpr int kMaxBlocks = 64;

struct CommandBufferState {
    // The number of blocks (32 or 64); -1 unknown. Never above kMaxBlocks.
    std::int32_t BlockCount = -1;
    // The capacity of the buffer in characters; -1 unknown.
    std::int32_t BufferCapacity = -1;
    // The characters each block holds.
    std::array<std::int32_t, kMaxBlocks> BlockFill{};
    // 1 while the block is open in an editor window; the block choice offers only blocks of 0.
    std::array<std::uint8_t, kMaxBlocks> BlockSelection{};
    // The sum of BlockFill.
    std::int32_t TotalFill = 0;
    // 1 while BlockFill and TotalFill hold the drive's current state.
    std::uint8_t BlockFillValid = 0;

    // The size of the model's buffer: block count (cut to kMaxBlocks) and capacity.
    void SetSize(int count, int capacity);
    // The block count the drive reported, cut to kMaxBlocks.
    void SetBlockCount(int count);
    // No block open and no fill known: the start of the MDI client.
    void Reset();
    // The fills no longer hold the drive's state: blocks were changed behind them.
    void Invalidate();
    // The fills of all blocks the drive has, read in block order: the block count becomes
    // their number, the total their sum, and they hold the drive's state.
    void TakeFills(const std::vector<int>& fills);
    // Block `block` holds `fill` characters now; the total follows. A block outside the arrays
    // changes nothing.
    void SetFill(int block, int fill);
    // Marks block `block` open in an editor window, or no longer (Release); a block outside
    // the arrays changes nothing.
    void Select(int block);
    void Release(int block);
};

}  // namespace korvane
