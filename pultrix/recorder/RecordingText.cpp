#include "pultrix/recorder/RecordingText.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "platform/text/Paths.h"

namespace pultrix {

FileBytes::Status FileBytes::Read(const std::string& path, const FreeMemoryProbe& freeMemory) {
    bytes_ = {};
    size_ = 0;
    // Only a file has a size to read: a folder or a device cannot be opened as a recording.
    const std::filesystem::path name = txt::FileSystemPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error))
        return Status::CannotOpen;
    std::ifstream file(name, std::ios::binary | std::ios::ate);
    if (!file.is_open())
        return Status::CannotOpen;
    const std::streamoff end = file.tellg();
    if (end < 0 || !file.seekg(0))
        return Status::CannotOpen;
    const auto size = static_cast<std::uint64_t>(end);
    if (freeMemory) {
        if (const std::optional<std::uint64_t> free = freeMemory(); free && size > *free)
            return Status::OutOfMemory;
    }
    try {
        bytes_ = os::LargeBuffer(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    file.read(bytes_.Data(), static_cast<std::streamsize>(size));
    // A file that shrank meanwhile is held as far as it was read.
    size_ = static_cast<std::size_t>(file.gcount());
    return Status::Read;
}

bool LineWalk::Next(std::string_view& line) {
    if (at_ >= text_.size())
        return false;
    const char* start = text_.data() + at_;
    const void* end = std::memchr(start, '\n', text_.size() - at_);
    std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : text_.size() - at_;
    at_ += end ? length + 1 : length;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    line = {start, length};
    return true;
}

std::string_view LineWalk::NextOrEmpty() {
    std::string_view line;
    return Next(line) ? line : std::string_view();
}

std::string_view LineAt(std::string_view text, std::size_t offset) {
    std::string_view line;
    LineWalk(text, offset).Next(line);
    return line;
}

}  // namespace pultrix
