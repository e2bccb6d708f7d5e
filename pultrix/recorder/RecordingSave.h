#pragma once
// Saving a recording: the recording's data lines copied as they are, followed by the comment
// section "[COMMENT]" and the comment lines.

#include <string>
#include <vector>

#include "platform/text/Refusal.h"

namespace pultrix {

inline constexpr const char* kCommentSection = "[COMMENT]";

// Writes the recording at `source` to `target` with its comment section (if it has one) replaced
// by `comment`. The lines before the comment section are copied byte for byte, but for a last
// data line cut short (without its line end), which is left out as the readers leave it
// (RecordingCopy); they are read in pieces of 64 KiB, so that a line of any length takes no more
// memory than a piece. The copy is written beside `target` and renamed over it when complete, so
// `target` is either the whole new file or unchanged, and `source` is only read (it may be
// `target` itself). A comment that the readers would not take whole (RecordingComment.h: a line
// holds a NUL byte or is longer than 64 KiB, or the comment is larger than 1 MiB) is refused
// before anything is written, with the comment's line and why. Refused with the reason the user
// reads when it fails.
txt::Refusable<void> SaveRecordingCopy(const std::string& source, const std::string& target,
                                       const std::vector<std::string>& comment);

}  // namespace pultrix
