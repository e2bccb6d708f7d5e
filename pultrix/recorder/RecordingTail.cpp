#include "pultrix/recorder/RecordingTail.h"

#include <algorithm>

#include "pultrix/recorder/RecordingSave.h"

namespace pultrix {

namespace {

// A line longer than the comment section's line and its CR is not that line: while it is sought,
// no more of a line is kept than that and one byte, which tells such a line.
const std::size_t kSoughtLine = std::string_view(kCommentSection).size() + 2;

}  // namespace

RecordingTail::RecordingTail(bool dataEnded)
    : state_(dataEnded ? State::SeekingComment : State::PassingOver), atLineStart_(dataEnded) {}

void RecordingTail::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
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
            atLineStart_ = true;
            continue;
        }
        const std::size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        if (state_ == State::SeekingComment)
            piece = piece.substr(0, kSoughtLine - std::min(kSoughtLine, line_.size()));
        line_ += piece;
        lineOpen_ = true;
        if (end == std::string_view::npos)
            return;
        EndLine();
        bytes.remove_prefix(end + 1);
    }
}

void RecordingTail::Finish() {
    if (lineOpen_)
        EndLine();
}

void RecordingTail::EndLine() {
    if (line_.ends_with('\r'))
        line_.pop_back();
    if (state_ == State::InComment) {
        commentBytes_ += line_.size();
        comment_.push_back(std::move(line_));
    } else if (line_ == kCommentSection) {
        state_ = State::InComment;
    }
    line_.clear();
    lineOpen_ = false;
}

std::size_t RecordingTail::HeldBytes() const {
    return commentBytes_ + line_.capacity();
}

}  // namespace pultrix
