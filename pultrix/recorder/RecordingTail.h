#pragma once
// What follows a recording's data lines, read in pieces as they come, holding no more than the
// comment and the line being read: the data lines end at the first line that begins with '[',
// and the comment is every line after the first "[COMMENT]" line from there on. After a damaged
// data line the lines up to the next one that begins with '[' are passed over, so that the
// comment of a damaged recording is kept as well.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pultrix {

class RecordingTail {
  public:
    // The first bytes fed begin the line that ended the data lines (`dataEnded`), or the damaged
    // data line, which is passed over.
    explicit RecordingTail(bool dataEnded);

    // The next bytes of the file.
    void Feed(std::string_view bytes);
    // The file has ended.
    void Finish();

    // The comment lines, without their line ends.
    std::vector<std::string> TakeComment() { return std::move(comment_); }
    // The bytes it holds.
    std::size_t HeldBytes() const;

  private:
    enum class State { PassingOver, SeekingComment, InComment };

    // The line being read has ended (at a LF, or at the end of the file).
    void EndLine();

    State state_;
    bool atLineStart_;
    bool lineOpen_ = false;  // bytes of the line being read have come
    std::string line_;       // the line being read (while the comment is sought, its beginning)
    std::vector<std::string> comment_;
    std::size_t commentBytes_ = 0;
};

}  // namespace pultrix
