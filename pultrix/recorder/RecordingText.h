#pragma once
// A recording file's text as its reader takes it: its bytes read once into memory, walked line
// by line in place. Lines end at LF; a CR right before the LF belongs to the line end, and a
// file that ends with a line break has no empty line after it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/ReadableFile.h"

namespace pultrix {

// Recordings are bounded only by the memory the program can have (their reader asks for it,
// FreeMemoryProbe); only a regular file is read.
inline constinit const txt::FileKind kRecordingFiles{"recording", txt::kNoSizeBound};

// The memory still free for a load, in bytes; nothing when it is not known.
using FreeMemoryProbe = std::function<std::optional<std::uint64_t>()>;

// The lines of a text, one after the other.
class LineWalk {
  public:
    explicit LineWalk(std::string_view text, std::size_t from = 0) : text_(text), at_(from) {}
    // The next line without its line end; false at the end of the text.
    bool Next(std::string_view& line);
    // Where the next line starts.
    std::size_t Offset() const { return at_; }

  private:
    std::string_view text_;
    std::size_t at_;
};

// The line of `text` that starts at `offset`, without its line end.
std::string_view LineAt(std::string_view text, std::size_t offset);

}  // namespace pultrix
