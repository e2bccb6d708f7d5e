#pragma once
// The text a 207x drive has sent since the last command: at most 1999 characters in a buffer of
// 2000. The receive thread appends to it while the window thread copies and empties it, so
// every access holds the one lock.
#include <cstddef>
#include <mutex>
#include <string>

namespace korvane {

class ReceiveText {
  public:
    static constexpr int kBufferSize = 2000;

    // Appends `n` bytes as text; a NUL byte ends the appended piece. A piece that would bring
    // the text to the buffer size or beyond is dropped whole: returns -1, else the new length.
    int Append(const char* bytes, std::size_t n);
    void Clear();
    // Copies at most size - 1 characters, terminated; returns the length of the whole text.
    int Copy(char* buffer, int size) const;
    // Line n (from 1): the text after the n-th carriage return up to the next one or the end,
    // copied without its carriage return (at most size - 1 characters, terminated). Returns the
    // line's length, or -1 when the text holds fewer than n carriage returns.
    int Line(char* buffer, int size, int n) const;

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace korvane
