/*
 * Keeps the model of the drive's command buffer consistent, with every write to its fields going
 * through these methods. The block count is held at or below kMaxBlocks, TotalFill tracks the sum
 * of BlockFill, and BlockFillValid marks fills read whole from the drive. TakeFills replaces all
 * fills at once, while SetFill changes one block and moves the total by the difference. Indexes
 * outside the arrays are ignored.
 */
#include "korvane/drive/CommandBufferState.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace korvane {

namespace {

// Checks against the array size, not BlockCount, so with 32 blocks known, block 40 is still
// accepted.
bool InArrays(int block) {
    return block >= 0 && block < kMaxBlocks;
}

}  // namespace

void CommandBufferState::SetSize(int count, int capacity) {
    SetBlockCount(count);
    BufferCapacity.Set(capacity);
}

void CommandBufferState::SetBlockCount(int count) {
    // A count of 100 becomes 64; -1 (unknown) and other values below 64 pass unchanged.
    BlockCount.Set(std::min(count, kMaxBlocks));
}

void CommandBufferState::Reset() {
    BlockFillValid.Set(0);
    BlockSelection.Set({});
    BlockFill.Set({});
    TotalFill.Set(0);
}

void CommandBufferState::Invalidate() {
    BlockFillValid.Set(0);
}

void CommandBufferState::TakeFills(const std::vector<int>& fills) {
    SetBlockCount(static_cast<int>(fills.size()));
    const auto taken = static_cast<std::size_t>(BlockCount);
    BlockFill.Set({});  // no fill of an earlier, longer read stays behind the new count
    std::copy_n(fills.begin(), taken, BlockFill.Edit().begin());
    // Sums only the taken fills: 70 fills give BlockCount 64 and the total of the first 64.
    TotalFill.Set(std::accumulate(fills.begin(), fills.begin() + BlockCount, 0));
    BlockFillValid.Set(1);
}

void CommandBufferState::SetFill(int block, int fill) {
    if (!InArrays(block))
        return;
    auto& held = BlockFill.Edit()[static_cast<std::size_t>(block)];
    // Moves the total by the difference: total 100 with the block at 30 set to 50 gives 120.
    // BlockFillValid is left as it was.
    TotalFill.Set(TotalFill + fill - held);
    held = fill;
}

void CommandBufferState::Select(int block) {
    if (InArrays(block))
        BlockSelection.Edit()[static_cast<std::size_t>(block)] = 1;
}

void CommandBufferState::Release(int block) {
    if (InArrays(block))
        BlockSelection.Edit()[static_cast<std::size_t>(block)] = 0;
}

}  // namespace korvane
