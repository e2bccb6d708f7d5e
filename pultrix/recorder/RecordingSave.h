#pragma once
// Saving a recording: the recording's data lines copied as they are, followed by the comment
// section "[COMMENT]" and the comment lines.

#include <string>
#include <vector>

namespace pultrix {

inline constexpr const char* kCommentSection = "[COMMENT]";

// Writes the recording at `source` to `target` with its comment section (if it has one) replaced
// by `comment`. The lines before the comment section are copied byte for byte. The copy is
// written beside `target` and renamed over it when complete, so `target` is either the whole new
// file or unchanged, and `source` is only read (it may be `target` itself). Returns the reason
// when it fails, empty on success.
std::string SaveRecordingCopy(const std::string& source, const std::string& target,
                              const std::vector<std::string>& comment);

}  // namespace pultrix
