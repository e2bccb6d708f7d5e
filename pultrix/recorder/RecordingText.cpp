#include "pultrix/recorder/RecordingText.h"

#include <cstring>
#include <new>

#include "platform/text/Paths.h"

namespace pultrix {

FileBytes::Status FileBytes::Read(const std::string& path, const FreeMemoryProbe& freeMemory) {
    bytes_ = {};
    size_ = 0;
    txt::ReadableFile file(txt::FileSystemPath(path), kRecordingFiles);
    error_ = file.Error();
    if (!file)
        return Status::CannotOpen;
    const std::uint64_t size = file.Size();
    if (freeMemory) {
        if (const std::optional<std::uint64_t> free = freeMemory(); free && size > *free)
            return Status::OutOfMemory;
    }
    try {
        bytes_ = os::LargeBuffer(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    // A file that shrank meanwhile is held as far as it was read.
    std::size_t got = 0;
    while (got < size)
        if (const std::size_t n = file.Read(bytes_.Data() + got, size - got))
            got += n;
        else
            break;
    if ((error_ = file.Error())) {
        bytes_ = {};
        return Status::CannotOpen;
    }
    size_ = got;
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
