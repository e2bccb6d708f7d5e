#include "pultrix/recorder/RecordingCopy.h"

#include <algorithm>

#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingSave.h"

namespace pultrix {

namespace {

// The lines of a recording's header without and with the fifteen module lines, and the line that
// tells which (the first module line, whose field 1 is "PEBB1").
constexpr std::size_t kHeaderLines = 1 + kUnitCount + kUnitCount;
constexpr std::size_t kHeaderLinesWithModules = kHeaderLines + kPowerModuleCount;
constexpr std::size_t kFirstModuleLine = 2 + kUnitCount;
// Of a line its first bytes are kept: more than the comment section's line with its CR, which
// tells a longer line, and than the first module line's field 1.
const std::size_t kKeptBeginning = std::string_view(kCommentSection).size() + 2;

}  // namespace

RecordingCopy::RecordingCopy(std::ostream& out) : out_(out), headerLines_(kHeaderLines) {}

bool RecordingCopy::Feed(std::string_view bytes) {
    while (!bytes.empty() && !done_) {
        if (!lineOpen_) {
            lineOpen_ = true;
            lineStart_ = written_;
            begin_.clear();
            lineLength_ = 0;
        }
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        begin_ += part.substr(0, kKeptBeginning - std::min(kKeptBeginning, begin_.size()));
        lineLength_ += part.size();
        if (!part.empty())
            last_ = part.back();
        Write(part);
        if (end == std::string_view::npos)
            break;
        Write("\n");
        EndLine(true);
        bytes.remove_prefix(end + 1);
    }
    return !done_;
}

void RecordingCopy::Finish() {
    if (lineOpen_ && !done_)
        EndLine(false);
    // A file shorter than a header has its comment section where it stands.
    if (!done_ && lines_ < headerLines_ && sectionInHeader_)
        TakeBack(*sectionInHeader_);
}

std::string_view RecordingCopy::Text() const {
    std::string_view text(begin_);
    if (lineLength_ == begin_.size() && text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

void RecordingCopy::EndLine(bool ended) {
    lineOpen_ = false;
    ++lines_;
    const bool section = lineLength_ <= begin_.size() && Text() == kCommentSection;
    if (lines_ == kFirstModuleLine && RecordFieldView(Text(), 1) == "PEBB1")
        headerLines_ = kHeaderLinesWithModules;
    if (lines_ <= headerLines_) {
        // A line of the header, taken by its place when the file holds a whole header.
        if (section && !sectionInHeader_)
            sectionInHeader_ = lineStart_;
        if (lines_ == headerLines_) {
            sectionInHeader_.reset();
            inData_ = true;
        }
    } else if (section) {
        TakeBack(lineStart_);
        done_ = true;
        return;
    } else {
        // The data lines follow a whole header up to a line that begins with '['.
        inData_ = inData_ && !begin_.starts_with('[');
    }
    if (ended)
        return;
    if (inData_ && lines_ > headerLines_ && last_ != '\r')
        TakeBack(lineStart_);
    else
        Write(last_ == '\r' ? "\n" : "\r\n");
}

void RecordingCopy::Write(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written_ += bytes.size();
}

void RecordingCopy::TakeBack(std::uint64_t at) {
    out_.seekp(static_cast<std::streamoff>(at));
    written_ = at;
}

}  // namespace pultrix
