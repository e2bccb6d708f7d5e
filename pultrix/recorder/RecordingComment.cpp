/*
 * Checks one comment line against Save's bounds: NUL bytes first, then the line's own length, then
 * the running total, and reports the first fault found. For example, with 1 MiB being 1048576
 * bytes, before = 1048570 and a 5-byte line take 7 more bytes, reaching 1048577, so the line is
 * refused.
 */
#include "pultrix/recorder/RecordingComment.h"

#include "pultrix/recorder/RecordingDataLines.h"

namespace pultrix {

std::string CommentLineFault(std::string_view line, std::size_t before) {
    if (line.find('\0') != std::string_view::npos)
        return DataLineCheck::kNulBytes;
    if (line.size() > kLongestCommentLine)
        return "is longer than " + std::to_string(kLongestCommentLine) +
               " bytes, more than a recording's comment line holds";
    if (before + CommentBytes(line) > kLongestComment)
        return "takes the comment beyond " + std::to_string(kLongestComment) +
               " bytes, more than a recording's comment holds";
    return {};
}

}  // namespace pultrix
