#pragma once
// A list of text lines read one after the other: lines keep the order they were added in, and a
// cursor names the line the next read returns (none after construction and after the last line;
// adding lines does not move it).

#include <cstddef>
#include <list>
#include <optional>
#include <string>

namespace korvane {

class TArrayString {
  public:
    TArrayString() = default;
    virtual ~TArrayString() = default;
    TArrayString(const TArrayString&) = delete;
    TArrayString& operator=(const TArrayString&) = delete;

    // Appends a copy of `text`; false when memory ran out (the list stays as it was).
    bool Add(const std::string& text);
    // The line at the cursor, or nothing when the cursor is at the end. With `buffer`, at most
    // `size` - 1 characters of the line are copied into it and terminated. With `advance` the
    // cursor moves on to the next line.
    std::optional<std::string> Get(bool advance, char* buffer = nullptr, std::size_t size = 0);
    bool AtEnd() const { return cursor_ == lines_.end(); }
    void Rewind() { cursor_ = lines_.begin(); }
    bool IsEmpty() const { return lines_.empty(); }

  private:
    std::list<std::string> lines_;
    std::list<std::string>::iterator cursor_ = lines_.end();
};

}  // namespace korvane
