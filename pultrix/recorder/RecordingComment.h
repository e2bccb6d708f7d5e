#pragma once
// What a recording's comment holds as Save writes it: the lines of the comment memo after the
// "[COMMENT]" line, each followed by CR LF. Save writes no comment beyond these bounds (it
// refuses such a comment, before it writes, with the line and why), so a comment that breaks one
// of them is not what Pultrix wrote whole (what a power failure or another damage left of it):
//   - a comment line is at most kLongestCommentLine bytes, 64 KiB, the bound of every short text
//     of a recording (a field of a data line, a unit line): a line of a note typed into the memo;
//   - the comment, its lines each with its CR LF, is at most kLongestComment bytes, 1 MiB, as
//     many bytes as sixteen such lines: a technician's note, which the memo shows whole;
//   - a comment line holds no NUL byte;
//   - it ends with its line end (LF, or a CR at the end of the file).
// The comment's reader (RecordingTail) takes the lines before the first that breaks one of them
// and names that one, so a damaged file of any size is read with a bounded comment.

#include <cstddef>
#include <string>
#include <string_view>

#include "pultrix/recorder/RecordingHeaderCheck.h"

namespace pultrix {

inline constexpr std::size_t kLongestCommentLine = kLongestHeaderLine;
inline constexpr std::size_t kLongestComment = 16 * kLongestCommentLine;

// The bytes that the comment line `line` (without its line end) takes in the comment as Save
// writes it.
constexpr std::size_t CommentBytes(std::string_view line) {
    return line.size() + 2;
}

// Why the comment line `line` (without its line end), after `before` bytes of the comment
// (CommentBytes of the lines before it), is none that Save writes: it holds a NUL byte ("holds
// NUL bytes, which no recording writes"), is longer than kLongestCommentLine or takes the comment
// beyond kLongestComment; empty when Save writes it. A fault of the beginning of a line is a
// fault of the whole line, so a reader may look at a line while it grows.
std::string CommentLineFault(std::string_view line, std::size_t before);

}  // namespace pultrix
