// Memory for large data: blocks of a huge page or more start on a huge page; small ones are
// ordinary; containers grow and keep their elements.

#include "platform/os/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(LargeMemoryTest, LargeBlocksStartOnAHugePageAndHoldWhatIsWritten) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3} << 20}) {
        os::LargeBuffer buffer(size);
        ASSERT_NE(buffer.Data(), nullptr) << size;
        EXPECT_EQ(buffer.Size(), size);
        if (size >= (std::size_t{2} << 20)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.Data()) % (std::size_t{2} << 20), 0u);
        }
        std::memset(buffer.Data(), 'x', size);
        if (size > 0) {
            EXPECT_EQ(buffer.Data()[size - 1], 'x');
        }
    }
    std::vector<std::uint64_t, os::LargeAllocator<std::uint64_t>> starts;
    for (std::uint64_t i = 0; i < 500'000; ++i)
        starts.push_back(i * 3);
    EXPECT_EQ(starts[499'999], 1'499'997u);
    EXPECT_THROW(os::LargeBuffer(SIZE_MAX - 10), std::bad_alloc);
}

}  // namespace
