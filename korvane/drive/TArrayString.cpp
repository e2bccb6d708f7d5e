/*
 * Keeps text lines in a list and reads them back one by one at a cursor, optionally copying each
 * line into a caller's buffer.
 */
#include "korvane/drive/TArrayString.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace korvane {

bool TArrayString::Add(const std::string& text) {
    try {
        lines_.push_back(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::optional<std::string> TArrayString::Get(bool advance, char* buffer, std::size_t size) {
    if (cursor_ == lines_.end())
        return std::nullopt;
    std::string line = *cursor_;
    if (buffer && size > 0) {
        // This leaves room for the terminator: with size 4 and the line "hello", only "hel" is
        // copied.
        const std::size_t length = std::min(line.size(), size - 1);
        std::memcpy(buffer, line.data(), length);
        buffer[length] = '\0';
    }
    if (advance)
        ++cursor_;
    return line;
}

}  // namespace korvane
