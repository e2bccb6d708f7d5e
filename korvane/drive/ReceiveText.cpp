/*
 * Keeps the receive text behind one lock. Append adds a piece and Clear empties the text; Copy and
 * Line hand out the whole text or one line into a caller's C buffer through CopyOut.
 */
#include "korvane/drive/ReceiveText.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// With no buffer or no room, nothing is written and only the length is returned, so a caller can
// ask for the size it needs. Otherwise "HELLO" into size 4 copies "HEL" plus a NUL and returns 5.
int CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(text.size());
}

}  // namespace

int ReceiveText::Append(const char* bytes, std::size_t n) {
    const std::size_t piece = strnlen(bytes, n);
    std::lock_guard lock(mutex_);
    if (text_.size() + n >= kBufferSize)
        return -1;
    text_.append(bytes, piece);
    return static_cast<int>(text_.size());
}

void ReceiveText::Clear() {
    std::lock_guard lock(mutex_);
    text_.clear();
}

int ReceiveText::Copy(char* buffer, int size) const {
    std::lock_guard lock(mutex_);
    return CopyOut(text_, buffer, size);
}

int ReceiveText::Line(char* buffer, int size, int n) const {
    std::lock_guard lock(mutex_);
    std::size_t start = 0;
    // Skips n carriage returns. For "AB\rCD\rEF", n 1 starts at 3 and stops at the CR at 5, giving
    // "CD"; n 2 runs to the end, giving "EF"; n 3 returns -1.
    for (int i = 0; i < n; ++i) {
        const std::size_t cr = text_.find('\r', start);
        if (cr == std::string::npos)
            return -1;
        start = cr + 1;
    }
    const std::size_t end = std::min(text_.find('\r', start), text_.size());
    const std::string line = text_.substr(start, end - start);
    CopyOut(line, buffer, size);
    return static_cast<int>(line.size());
}

}  // namespace korvane
