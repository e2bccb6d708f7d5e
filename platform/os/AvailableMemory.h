#pragma once
// How much memory the system can still give this program without swapping or ending programs:
// the kernel's estimate of available memory (MemAvailable of /proc/meminfo).

#include <cstdint>
#include <optional>
#include <string_view>

namespace os {

// Nothing when the system does not tell.
std::optional<std::uint64_t> AvailableMemoryBytes();

// The "MemAvailable:" figure of a /proc/meminfo text, in bytes; nothing when it has none.
std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo);

}  // namespace os
