#include "platform/os/LargeMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace os {

namespace {

// The size of a huge page on the systems this runs on.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    void* block = nullptr;
    if (bytes < kHugePage) {
        block = std::malloc(bytes == 0 ? 1 : bytes);
    } else if (bytes <= SIZE_MAX - kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        block = std::aligned_alloc(kHugePage, rounded);
        // Only advice: without huge pages the block works as well, with more page faults.
        if (block)
            ::madvise(block, rounded, MADV_HUGEPAGE);
    }
    if (!block)
        throw std::bad_alloc();
    return block;
}

void ReleaseLarge(void* block) noexcept {
    std::free(block);
}

}  // namespace os
