// The available memory the kernel reports, as the recording loader checks against it: the
// smaller of MemAvailable and the room under the memory limits of the program's control group and
// the groups above it, read from a tree of files laid out as /proc and the cgroup2 mount are.

#include "platform/os/AvailableMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

namespace {

namespace fs = std::filesystem;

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

TEST(AvailableMemoryTest, TheUnifiedGroupLineGivesTheGroupsPath) {
    struct Case {
        const char* text;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"0::/user.slice/user-1000.slice/session-2.scope\n",
         "/user.slice/user-1000.slice/session-2.scope"},
        {"12:memory:/docker/abc\n4:cpu:/\n0::/system.slice/drive.service\n",
         "/system.slice/drive.service"},
        {"0::/\n", "/"},
        {"0::/a/b", "/a/b"},                                           // no line end
        {"12:memory:/docker/abc\n1:name=systemd:/x\n", std::nullopt},  // version 1 only
        {"", std::nullopt},
        {"0::\n", std::nullopt},
        {"0::relative/path\n", std::nullopt},
        {"0::/../../user.slice\n", std::nullopt},  // outside this program's view
        {"0::/a/..\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(os::UnifiedCgroupPathOf(c.text), c.path);
    }
}

TEST(AvailableMemoryTest, TheRoomUnderAGroupsLimitIsTheLimitLessTheUse) {
    struct Case {
        const char* max;
        const char* current;
        std::optional<std::uint64_t> room;
    };
    const Case cases[] = {
        {"536870912\n", "104857600\n", 536870912 - 104857600},
        {"536870912\n", "536870912\n", 0},
        {"536870912\n", "600000000\n", 0},  // the use can go past the limit for a moment
        {"18446744073709551615\n", "0\n", 18446744073709551615ull},
        {"max\n", "104857600\n", std::nullopt},
        {"", "104857600\n", std::nullopt},
        {"536870912\n", "", std::nullopt},
        {"-5\n", "1\n", std::nullopt},
        {"512M\n", "1\n", std::nullopt},
        {"536870912\n", "12 kB\n", std::nullopt},
        {"18446744073709551616\n", "1\n", std::nullopt},  // beyond 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.max) + " / " + c.current);
        EXPECT_EQ(os::CgroupRoomOf(c.max, c.current), c.room);
    }
}

// A /proc and a cgroup2 mount of files written by the test.
class AvailableMemoryTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("available-memory-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        sources_.proc = (root_ / "proc").string();
        sources_.cgroup = (root_ / "cgroup").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes `text` at `path` below the tree's root.
    void Put(const std::string& path, const std::string& text) {
        const fs::path file = root_ / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A group's limit and use, "" leaving the file out.
    void PutGroup(const std::string& path, const std::string& max, const std::string& current) {
        if (!max.empty())
            Put("cgroup" + path + "/memory.max", max + "\n");
        if (!current.empty())
            Put("cgroup" + path + "/memory.current", current + "\n");
    }

    fs::path root_;
    os::MemorySources sources_;
};

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr const char* kMemInfo2GiB =
    "MemTotal:       8000000 kB\nMemFree:  1000 kB\nMemAvailable:    2097152 kB\n";

TEST_F(AvailableMemoryTree, TheSmallestRoomOfTheGroupItsParentsAndTheSystemCounts) {
    struct Group {
        std::string path, max, current;
    };
    struct Case {
        const char* name;
        const char* meminfo;  // nullptr: no /proc/meminfo
        const char* cgroup;   // nullptr: no /proc/self/cgroup
        std::vector<Group> groups;
        std::optional<std::uint64_t> available;
    };
    const std::string service = "/system.slice/drive.service";
    const Case cases[] = {
        {"no control group file", kMemInfo2GiB, nullptr, {}, 2048 * kMiB},
        {"the root group, no limit", kMemInfo2GiB, "0::/\n", {}, 2048 * kMiB},
        {"limit of the own group",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "536870912", "104857600"}},
         512 * kMiB - 100 * kMiB},
        {"limit of a parent slice",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "max", "104857600"}, {"/system.slice", "314572800", "209715200"}},
         100 * kMiB},
        {"the own group is the tighter",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "209715200", "157286400"}, {"/system.slice", "314572800", "209715200"}},
         50 * kMiB},
        {"a container's root group has a limit",
         kMemInfo2GiB,
         "0::/\n",
         {{"", "268435456", "67108864"}},
         192 * kMiB},
        {"use past the limit leaves no room",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "104857600", "110000000"}},
         0},
        {"the system has less than the limits",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "8589934592", "104857600"}},
         2048 * kMiB},
        {"no limit anywhere",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "max", "104857600"}, {"/system.slice", "max", "209715200"}},
         2048 * kMiB},
        {"unreadable and missing files set no limit",
         kMemInfo2GiB,
         "0::/system.slice/drive.service\n",
         {{service, "a lot", "104857600"}, {"/system.slice", "314572800", ""}},
         2048 * kMiB},
        {"a group that is gone",
         kMemInfo2GiB,
         "0::/system.slice/gone.service\n",
         {{"/system.slice", "314572800", "209715200"}},
         100 * kMiB},
        {"no meminfo, a limit", nullptr, "0::/a\n", {{"/a", "314572800", "209715200"}}, 100 * kMiB},
        {"neither tells", nullptr, "0::/a\n", {{"/a", "max", "209715200"}}, std::nullopt},
        {"a group outside the view",
         kMemInfo2GiB,
         "0::/../b\n",
         {{"", "268435456", "67108864"}, {"/b", "314572800", "209715200"}},
         2048 * kMiB},
        {"version 1 lines only",
         kMemInfo2GiB,
         "7:memory:/a\n",
         {{"/a", "314572800", "209715200"}},
         2048 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        fs::create_directories(sources_.cgroup);
        if (c.meminfo)
            Put("proc/meminfo", c.meminfo);
        if (c.cgroup)
            Put("proc/self/cgroup", c.cgroup);
        for (const Group& g : c.groups)
            PutGroup(g.path, g.max, g.current);
        EXPECT_EQ(os::AvailableMemoryBytesFrom(sources_), c.available);
    }
}

TEST_F(AvailableMemoryTree, FilesThatCannotBeReadAsTextSetNoLimit) {
    Put("proc/meminfo", kMemInfo2GiB);
    Put("proc/self/cgroup", "0::/a\n");
    // Folders where the files should be, and no tree at all for the mount.
    fs::create_directories(root_ / "cgroup/a/memory.max");
    fs::create_directories(root_ / "cgroup/a/memory.current");
    EXPECT_EQ(os::AvailableMemoryBytesFrom(sources_), 2048 * kMiB);
    sources_.cgroup = (root_ / "nowhere").string();
    EXPECT_EQ(os::AvailableMemoryBytesFrom(sources_), 2048 * kMiB);
    sources_.proc = (root_ / "nowhere").string();
    EXPECT_EQ(os::AvailableMemoryBytesFrom(sources_), std::nullopt);
}

// The figure of /proc/meminfo is a count of kilobytes: one beyond what 64 bits count in bytes is
// as many bytes as they count (not a wrapped small number), and a negative one is no figure.
TEST_F(AvailableMemoryTree, MemAvailableIsReadAsAnUnsignedCountOfKilobytes) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const struct {
        const char* figure;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"2097152 kB", 2048 * kMiB},
        {"18014398509481983 kB", 18014398509481983ull * 1024},  // the last that fits
        {"18014398509481984 kB", kMost},                        // x 1024 is 2^64
        {"18446744073709551615 kB", kMost},
        {"18446744073709551616 kB", std::nullopt},  // no 64-bit count of kilobytes
        {"-1 kB", std::nullopt},
        {"+5 kB", std::nullopt},
        {"5kB", std::nullopt},
        {"5 MB", std::nullopt},
        {"5 kBytes", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        Put("proc/meminfo",
            std::string("MemTotal: 8000000 kB\nMemAvailable:   ") + c.figure + "\nBuffers: 5 kB\n");
        EXPECT_EQ(os::AvailableMemoryBytesFrom(sources_), c.bytes);
    }
}

}  // namespace
