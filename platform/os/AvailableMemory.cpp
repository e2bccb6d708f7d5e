#include "platform/os/AvailableMemory.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/text/ReadableFile.h"

namespace os {

namespace {

// The /proc and cgroup files read here hold a few lines.
constexpr std::uintmax_t kLargestSystemFile = txt::kMiB;
constinit const txt::FileKind kSystemFiles{"system file", kLargestSystemFile};

// The whole of a small file (a /proc or cgroup file); nothing when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::string text;
    if (txt::ReadFileBytes(path, kSystemFiles, text))
        return std::nullopt;
    return text;
}

// A number of bytes written in decimal digits only, as the kernel writes them; blanks and the
// line end after it are allowed.
std::optional<std::uint64_t> DecimalBytes(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\n");
    if (end == std::string_view::npos)
        return std::nullopt;
    text = text.substr(0, end + 1);
    std::uint64_t value = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || last != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The smaller of two figures, either of which may be unknown.
std::optional<std::uint64_t> Smaller(std::optional<std::uint64_t> a,
                                     std::optional<std::uint64_t> b) {
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// The room under the limit of the group in folder `folder`; nothing when it has none or its files
// cannot be read.
std::optional<std::uint64_t> GroupRoom(const std::string& folder) {
    const std::optional<std::string> max = ReadSmallFile(folder + "/memory.max");
    const std::optional<std::string> current = ReadSmallFile(folder + "/memory.current");
    if (!max || !current)
        return std::nullopt;
    return CgroupRoomOf(*max, *current);
}

// The least room under the limits of the group at `groupPath` and of every group above it up to
// the root of the mount at `mount`.
std::optional<std::uint64_t> CgroupRoom(const std::string& mount, std::string_view groupPath) {
    std::string folder = mount;
    std::optional<std::uint64_t> room = GroupRoom(folder);
    while (!groupPath.empty()) {
        const std::size_t slash = groupPath.find('/');
        const std::string_view name = groupPath.substr(0, slash);
        groupPath =
            slash == std::string_view::npos ? std::string_view() : groupPath.substr(slash + 1);
        if (name.empty())
            continue;
        folder += '/';
        folder += name;
        room = Smaller(room, GroupRoom(folder));
    }
    return room;
}

}  // namespace

std::optional<std::uint64_t> MemAvailableOf(std::string_view meminfo) {
    constexpr std::string_view kKey = "\nMemAvailable:";
    const std::size_t at = meminfo.find(kKey);
    if (at == std::string_view::npos)
        return std::nullopt;
    // "MemAvailable:", blanks, the digits of the kilobytes, blanks and "kB".
    std::string_view rest = meminfo.substr(at + kKey.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    std::uint64_t kilobytes = 0;
    const auto [last, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    if (error != std::errc() || last == rest.data())
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(last - rest.data()));
    const std::size_t unit = rest.find_first_not_of(" \t");
    if (unit == 0 || unit == std::string_view::npos || rest.substr(unit, 2) != "kB" ||
        (rest.size() > unit + 2 && rest[unit + 2] != '\n' && rest[unit + 2] != ' '))
        return std::nullopt;
    // More kilobytes than 64 bits can count in bytes: as many bytes as they can count.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    return kilobytes > kMost / 1024 ? kMost : kilobytes * 1024;
}

std::optional<std::string> UnifiedCgroupPathOf(std::string_view procCgroup) {
    constexpr std::string_view kUnified = "0::";
    while (!procCgroup.empty()) {
        const std::size_t end = procCgroup.find('\n');
        const std::string_view line = procCgroup.substr(0, end);
        procCgroup =
            end == std::string_view::npos ? std::string_view() : procCgroup.substr(end + 1);
        if (line.substr(0, kUnified.size()) != kUnified)
            continue;
        const std::string_view path = line.substr(kUnified.size());
        if (path.empty() || path.front() != '/')
            return std::nullopt;
        // A group outside this program's view of the hierarchy shows as a path up from its root.
        const std::string wrapped = std::string(path) + '/';
        if (wrapped.find("/../") != std::string::npos)
            return std::nullopt;
        return std::string(path);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> CgroupRoomOf(std::string_view memoryMax,
                                          std::string_view memoryCurrent) {
    const std::optional<std::uint64_t> limit = DecimalBytes(memoryMax);
    const std::optional<std::uint64_t> used = DecimalBytes(memoryCurrent);
    if (!limit || !used)
        return std::nullopt;
    return *used >= *limit ? 0 : *limit - *used;
}

std::optional<std::uint64_t> AvailableMemoryBytesFrom(const MemorySources& sources) {
    std::optional<std::uint64_t> available;
    if (const std::optional<std::string> meminfo = ReadSmallFile(sources.proc + "/meminfo"))
        available = MemAvailableOf("\n" + *meminfo);
    const std::optional<std::string> groups = ReadSmallFile(sources.proc + "/self/cgroup");
    if (!groups)
        return available;
    const std::optional<std::string> path = UnifiedCgroupPathOf(*groups);
    if (!path)
        return available;
    return Smaller(available, CgroupRoom(sources.cgroup, *path));
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
    return AvailableMemoryBytesFrom(MemorySources{});
}

}  // namespace os
