// The available memory the kernel reports, as the recording loader checks against it.

#include "platform/os/AvailableMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(AvailableMemoryTest, ReadsMemAvailableInBytes) {
    EXPECT_EQ(os::MemAvailableOf("\nMemTotal:       24000000 kB\nMemFree:  1000 kB\n"
                                 "MemAvailable:   20000000 kB\nBuffers: 5 kB\n"),
              20000000ull * 1024);
    EXPECT_FALSE(os::MemAvailableOf("\nMemTotal:       24000000 kB\nMemFree:  1000 kB\n"));
    EXPECT_FALSE(os::MemAvailableOf("\nMemAvailable: many kB\n"));
    // This machine tells, and has some.
    const auto available = os::AvailableMemoryBytes();
    ASSERT_TRUE(available);
    EXPECT_GT(*available, 0u);
}

}  // namespace
