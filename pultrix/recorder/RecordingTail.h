#pragma once
// What follows a recording's data lines, read in pieces as they come, holding no more than the
// comment and the beginning of the line being read: the data lines end at the first line that
// begins with '[', and the comment is every line after the first "[COMMENT]" line from there on.
// After a damaged data line the lines up to the next one that begins with '[' are passed over, so
// that the comment of a damaged recording is kept as well.
//
// The comment ends before its first line that Save does not write (RecordingComment.h): one that
// holds NUL bytes, is longer than a comment line, takes the comment beyond its largest size or is
// the last one and was cut short. That line is named and nothing after it is read, so the comment
// held is never more than a recording's comment, whatever follows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pultrix {

class RecordingTail {
  public:
    // The first bytes fed begin the line that ended the data lines (`dataEnded`), or the damaged
    // data line, which is passed over; it is line `firstLine` of the file, counted from 1.
    RecordingTail(bool dataEnded, int firstLine);

    // The next bytes of the file.
    void Feed(std::string_view bytes);
    // The file has ended.
    void Finish();
    // The comment has ended before a damaged line: nothing more is needed.
    bool Over() const { return state_ == State::Damaged; }

    // The comment lines, without their line ends.
    std::vector<std::string> TakeComment() { return std::move(comment_); }
    // The damaged comment line the comment ends before, counted from 1; 0 when there is none.
    // Damage() names it and says why ("line 12 holds NUL bytes, which no recording writes").
    int DamagedLine() const { return damagedLine_; }
    const std::string& Damage() const { return damage_; }
    // The bytes it holds.
    std::size_t HeldBytes() const;

  private:
    enum class State { PassingOver, SeekingComment, InComment, Damaged };

    // The line being read has ended (at a LF, or at the end of the file).
    void EndLine();
    // The comment ends before the line being read, for `why`.
    void Damage(const std::string& why);
    // The line being read without a CR at its end, which may be its line end.
    std::string_view TextSoFar() const;

    State state_;
    bool atLineStart_;
    int lineNumber_;
    bool lineOpen_ = false;  // bytes of the line being read have come
    std::string line_;       // the line being read, or its beginning
    std::vector<std::string> comment_;
    std::size_t commentBytes_ = 0;  // the comment's lines, as Save writes them
    int damagedLine_ = 0;
    std::string damage_;
};

}  // namespace pultrix
