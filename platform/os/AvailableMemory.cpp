#include "platform/os/AvailableMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace os {

std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo) {
    constexpr std::string_view kKey = "\nMemAvailable:";
    const std::size_t at = meminfo.find(kKey);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::istringstream line{std::string(meminfo.substr(at + kKey.size(), 40))};
    std::uint64_t kilobytes = 0;
    std::string unit;
    if (!(line >> kilobytes >> unit) || unit != "kB")
        return std::nullopt;
    return kilobytes * 1024;
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
    std::ifstream file("/proc/meminfo");
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << "\n" << file.rdbuf();
    return MemAvailableOf(text.str());
}

}  // namespace os
