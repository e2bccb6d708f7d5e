#pragma once
// What Korvane knows of the drive's command buffer: its size (from the data file, then from the
// drive), the characters each block holds and which blocks are open in an editor window. The
// fields keep their names and read as plain values; they change only through the named steps
// below (ReadOnlyField.h), which keep the total with the fills and the block count within the
// arrays.

#include <array>
#include <cstdint>
#include <vector>

#include "korvane/drive/ReadOnlyField.h"

namespace korvane {

inline constexpr int kMaxBlocks = 64;

struct CommandBufferState {
    template <class T>
    using Field = ReadOnlyField<T, CommandBufferState>;
    template <class T>
    using PerBlock = std::array<T, kMaxBlocks>;

    // The number of blocks (32 or 64); -1 unknown. Never above kMaxBlocks.
    Field<std::int32_t> BlockCount{-1};
    // The capacity of the buffer in characters; -1 unknown.
    Field<std::int32_t> BufferCapacity{-1};
    // The characters each block holds.
    Field<PerBlock<std::int32_t>> BlockFill{PerBlock<std::int32_t>{}};
    // 1 while the block is open in an editor window; the block choice offers only blocks of 0.
    Field<PerBlock<std::uint8_t>> BlockSelection{PerBlock<std::uint8_t>{}};
    // The sum of BlockFill.
    Field<std::int32_t> TotalFill{0};
    // 1 while BlockFill and TotalFill hold the drive's current state.
    Field<std::uint8_t> BlockFillValid{0};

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
