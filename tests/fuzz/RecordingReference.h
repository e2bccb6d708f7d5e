#pragma once
// A recording read as its layout says, written here from the layout and not from the reader:
//   - lines end at LF; a CR before the LF, or at the very end of the file, belongs to the line
//     end; a file that ends with a line end has no empty line after it;
//   - the header: the date line, the unit lines of channels 1 to 4 (field 1 "1" to "4"), the
//     fifteen module lines (field 1 "PEBB1" to "PEBB15", known by line 6) or none, the heading
//     lines of units 1 to 4 (field 1 "Time ", field 2 "Unit 1" to "Unit 4"); the date, unit and
//     module lines at most 64 KiB, a heading line at most the largest description file (64 MiB)
//     and its beginning;
//   - the data lines follow up to the first line that begins with '[', or up to the first one
//     the recorder does not write: a line with a NUL byte, with a field (a text between two ';',
//     or after the last) longer than 64 KiB, a line of unit k (tag "k") longer than the heading's
//     rows and two more fields of 64 KiB with their ';', or a last line without its line end;
//   - the comment: every line after the first "[COMMENT]" line from the first line that begins
//     with '[' on (after a damaged line, the next such line), up to the first one that Save does
//     not write: a line with a NUL byte, longer than 64 KiB, one that takes the comment (each
//     line with CR LF) beyond 1 MiB, or a last line without its line end;
//   - a source is present when field 2 of its unit or module line is not blank; a data line
//     belongs to the source its tag ("1" to "4", "PEBB1" to "PEBB15") names.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

constexpr std::size_t kRecordingSources = 19;
constexpr std::size_t kLongestShortText = 64 * 1024;

// The lines of a recording with whether each ended with a LF.
struct RecordingLine {
    std::string_view text;
    bool ended = true;
};
std::vector<RecordingLine> RecordingLines(std::string_view text);

// The fields of a line: the texts before each ';', and the text after the last one when it is
// not empty.
std::vector<std::string_view> RecordingFields(std::string_view line);
// Field `k` from 1; empty when the line has fewer.
std::string_view RecordingField(std::string_view line, std::size_t k);

// Whether Save writes `line` as a comment line (it ends with its line end when `ended`) after
// `bytes` bytes of the comment; if so, `bytes` counts it.
bool CommentLineWritten(std::string_view line, bool ended, std::size_t& bytes);

struct RecordingReading {
    int faultLine = 0;  // the first line the header does not allow; 0 for a recording
    bool modules = false;
    int sources = 0;  // the sources whose lines each sample carries
    int dataLines = 0;
    bool dataEnded = false;  // by a line that begins with '['
    int damagedLine = 0;     // the damaged data line the data lines end before; 0 for none
    std::string startTime;   // field 1 of the first data line (" " when it is empty)
    std::string endTime;     // the last field 1 that is not blank
    std::vector<std::string> comment;
    int commentDamagedLine = 0;  // the damaged comment line the comment ends before; 0 for none
    std::array<std::vector<std::string_view>, kRecordingSources> lines;

    int SampleCount() const { return sources == 0 ? 0 : dataLines / sources; }
    // The view's count: the data lines and the read that finds their end, less 2, per sample.
    int ViewCount() const;
};

RecordingReading ReadRecording(std::string_view text);

}  // namespace fuzz
