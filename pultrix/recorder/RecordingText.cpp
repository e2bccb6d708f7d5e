/*
 * Walks a text in memory line by line in place, each line a view into it without its LF or a CR
 * before that LF.
 */
#include "pultrix/recorder/RecordingText.h"

#include <cstring>

namespace pultrix {

bool LineWalk::Next(std::string_view& line) {
    if (at_ >= text_.size())
        return false;
    const char* start = text_.data() + at_;
    const void* end = std::memchr(start, '\n', text_.size() - at_);
    std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : text_.size() - at_;
    // Skipping the LF starts the next line after it; a text ending in LF then reaches its end, so
    // no empty last line follows.
    at_ += end ? length + 1 : length;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    line = {start, length};
    return true;
}

std::string_view LineAt(std::string_view text, std::size_t offset) {
    std::string_view line;
    LineWalk(text, offset).Next(line);
    return line;
}

}  // namespace pultrix
