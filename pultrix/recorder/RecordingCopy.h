#pragma once
// The lines of a recording before its comment section, copied as they are read, piece by piece,
// so that a line of any length takes no more memory than its beginning: that tells the comment
// section's line ("[COMMENT]"), a line that begins with '[' and the first module line ("PEBB1").
//
// What is copied is what the readers take before the comment section:
//   - the readers take the lines of a whole header by their place: a "[COMMENT]" line among them
//     is no comment section, and the lines after it are kept; in a file shorter than a header
//     the comment section stands where it is;
//   - a last data line cut short (without its line end) is left out: the readers do not take it,
//     and with the line end that the comment section needs before it, it would read as a whole
//     line;
//   - a last line without its line end otherwise gets one (a CR it ends with was its line end
//     already for the readers), so that the comment section starts a line;
//   - every other line is copied byte for byte.
// The copy is written as it is read, and what turns out not to belong to it (a comment section in
// a file shorter than a header with the lines after it, a last line cut short) is taken back:
// the comment section is written from End(), and the file is cut where the writing ends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pultrix {

class RecordingCopy {
  public:
    explicit RecordingCopy(std::ostream& out);

    // The next bytes of the recording; false once its comment section has come, after which
    // nothing more of it is copied.
    bool Feed(std::string_view bytes);
    // The recording has ended.
    void Finish();
    // Where the copy ends in `out`, and the writing goes on.
    std::uint64_t End() const { return written_; }

  private:
    // The line being read has ended, at a LF (`ended`) or at the end of the recording.
    void EndLine(bool ended);
    void Write(std::string_view bytes);
    // The copy ends at `at` again: what was written from there is taken back.
    void TakeBack(std::uint64_t at);
    // The line's text without a CR at its end, when its beginning is the whole line.
    std::string_view Text() const;

    std::ostream& out_;
    std::uint64_t written_ = 0;
    std::uint64_t lineStart_ = 0;  // where the line being read starts in the copy
    bool lineOpen_ = false;        // bytes of the line being read have come
    std::string begin_;            // the line's first bytes
    std::size_t lineLength_ = 0;
    char last_ = 0;            // the line's last byte so far
    std::size_t lines_ = 0;    // the lines read whole
    std::size_t headerLines_;  // the lines of a whole header, as far as the lines read tell
    // Where a "[COMMENT]" line among the lines of the header starts: it is the comment section
    // when the file ends before its header.
    std::optional<std::uint64_t> sectionInHeader_;
    bool inData_ = false;
    bool done_ = false;
};

}  // namespace pultrix
