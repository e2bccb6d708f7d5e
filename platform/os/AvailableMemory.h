#pragma once
// How much memory the system can still give this program without swapping or ending programs:
// the kernel's estimate of available memory (MemAvailable of /proc/meminfo), and under a memory
// limit of the program's control group (a container, a service slice) no more than the room left
// under that limit and under the limits of the groups above it, since the kernel ends a program
// that goes past any of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Where the figures are read: the process file system and the mount of the unified (version 2)
// control-group hierarchy.
struct MemorySources {
    std::string proc = "/proc";
    std::string cgroup = "/sys/fs/cgroup";
};

// The smaller of MemAvailable and the room under the program's control-group limits; nothing when
// neither tells. A file that is missing or cannot be read sets no limit.
std::optional<std::uint64_t> AvailableMemoryBytes();
std::optional<std::uint64_t> AvailableMemoryBytesFrom(const MemorySources& sources);

// The "MemAvailable:" figure of a /proc/meminfo text, in bytes; nothing when it has none.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);

// The path of the "0::" line of a /proc/<pid>/cgroup text (the group in the unified hierarchy),
// "/" for the root; nothing without such a line, or when the group lies outside the part of the
// hierarchy this program sees (a ".." in the path).
std::optional<std::string> UnifiedCgroupPathOf(std::string_view procCgroup);

// The room under one group's limit from the texts of its memory.max and memory.current: the
// limit less the use, 0 when the use has reached it; nothing for "max" (no limit) or a text that
// is no number of bytes.
std::optional<std::uint64_t> CgroupRoomOf(std::string_view memoryMax,
                                          std::string_view memoryCurrent);

}  // namespace os
