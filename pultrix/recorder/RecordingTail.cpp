#include "pultrix/recorder/RecordingTail.h"

#include <algorithm>

#include "pultrix/recorder/RecordingComment.h"
#include "pultrix/recorder/RecordingDataLines.h"
#include "pultrix/recorder/RecordingSave.h"

namespace pultrix {

namespace {

// A line longer than the comment section's line and its CR is not that line: while it is sought,
// no more of a line is kept than that and one byte, which tells such a line.
const std::size_t kSoughtLine = std::string_view(kCommentSection).size() + 2;
// Of a comment line no more is kept than the longest one, its CR and one byte, which tells a line
// too long.
constexpr std::size_t kKeptCommentLine = kLongestCommentLine + 2;

}  // namespace

RecordingTail::RecordingTail(bool dataEnded, int firstLine)
    : state_(dataEnded ? State::SeekingComment : State::PassingOver),
      atLineStart_(dataEnded),
      lineNumber_(firstLine) {}

void RecordingTail::Feed(std::string_view bytes) {
    while (!bytes.empty() && !Over()) {
        if (state_ == State::PassingOver) {
            if (atLineStart_ && bytes.front() == '[') {
                state_ = State::SeekingComment;
                continue;
            }
            atLineStart_ = false;
            const std::size_t end = bytes.find('\n');
            if (end == std::string_view::npos)
                return;
            bytes.remove_prefix(end + 1);
            ++lineNumber_;
            atLineStart_ = true;
            continue;
        }
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        const std::size_t kept = state_ == State::InComment ? kKeptCommentLine : kSoughtLine;
        line_ += piece.substr(0, kept - std::min(kept, line_.size()));
        lineOpen_ = true;
        if (state_ == State::InComment) {
            // A fault of the line's beginning is one of the line: it is named before more is read.
            if (const std::string why = CommentLineFault(TextSoFar(), commentBytes_); !why.empty())
                return Damage(why);
        }
        if (end == std::string_view::npos)
            return;
        EndLine();
        bytes.remove_prefix(end + 1);
    }
}

void RecordingTail::Finish() {
    if (!lineOpen_ || Over())
        return;
    // The last comment line: a line that Save wrote ends with CR LF.
    if (state_ == State::InComment && !line_.ends_with('\r'))
        return Damage(DataLineCheck::kCut);
    EndLine();
}

std::string_view RecordingTail::TextSoFar() const {
    std::string_view text(line_);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

void RecordingTail::EndLine() {
    if (line_.ends_with('\r'))
        line_.pop_back();
    if (state_ == State::InComment) {
        // Feed has looked at the line: it holds no fault.
        commentBytes_ += CommentBytes(line_);
        comment_.push_back(std::move(line_));
    } else if (line_ == kCommentSection) {
        state_ = State::InComment;
    }
    line_.clear();
    lineOpen_ = false;
    ++lineNumber_;
}

void RecordingTail::Damage(const std::string& why) {
    state_ = State::Damaged;
    damagedLine_ = lineNumber_;
    damage_ = "line " + std::to_string(lineNumber_) + " " + why;
    line_ = {};
}

std::size_t RecordingTail::HeldBytes() const {
    return commentBytes_ + comment_.capacity() * sizeof(std::string) + line_.capacity();
}

}  // namespace pultrix
