#pragma once
// The most memory the test program has held in RAM at once (the kernel's "VmHWM" of
// /proc/self/status), from a point the test sets on: a count of what a piece of work takes at its
// peak in bytes, not in time, whatever the allocator or the container the work uses.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace test_support {

// The program's peak resident memory so far, in bytes; nothing where the kernel does not tell it.
inline std::optional<std::uint64_t> PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoull(line.substr(6)) * 1024;
    return std::nullopt;
}

// Sets the peak back to the memory held now and gives it; nothing where the kernel does not let
// it be set back.
inline std::optional<std::uint64_t> ResetPeakResidentBytes() {
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        if (!clear)
            return std::nullopt;
    }
    return PeakResidentBytes();
}

}  // namespace test_support
