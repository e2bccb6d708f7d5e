#pragma once
// A recording file's text as its readers take it: the bytes of the whole file read once into
// memory, walked line by line in place. Lines end at LF; a CR right before the LF belongs to the
// line end, and a file that ends with a line break has no empty line after it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/LargeMemory.h"
#include "platform/text/ReadableFile.h"

namespace pultrix {

// Recordings are read whole as far as the memory the program can have allows (their readers ask
// for it, FreeMemoryProbe); only a regular file is read.
inline constinit const txt::FileKind kRecordingFiles{"recording", txt::kNoSizeBound};

// The memory still free for a load, in bytes; nothing when it is not known.
using FreeMemoryProbe = std::function<std::optional<std::uint64_t>()>;

// The bytes of one file, held once.
class FileBytes {
  public:
    enum class Status { Read, CannotOpen, OutOfMemory };

    // Reads the whole file at `path`, replacing what was held; on failure nothing is held. A file
    // larger than the memory `freeMemory` reports, or whose bytes cannot be allocated, is not
    // read: OutOfMemory.
    Status Read(const std::string& path, const FreeMemoryProbe& freeMemory = {});
    std::string_view Text() const { return {bytes_.Data(), size_}; }
    // Why the last Read could not open or read the file (CannotOpen).
    std::error_code Error() const { return error_; }

  private:
    os::LargeBuffer bytes_;
    std::size_t size_ = 0;
    std::error_code error_;
};

// The lines of a text, one after the other.
class LineWalk {
  public:
    explicit LineWalk(std::string_view text, std::size_t from = 0) : text_(text), at_(from) {}
    // The next line without its line end; false at the end of the text.
    bool Next(std::string_view& line);
    // The next line, or the empty line once the text has ended.
    std::string_view NextOrEmpty();
    // Where the next line starts.
    std::size_t Offset() const { return at_; }

  private:
    std::string_view text_;
    std::size_t at_;
};

// The line of `text` that starts at `offset`, without its line end.
std::string_view LineAt(std::string_view text, std::size_t offset);

}  // namespace pultrix
