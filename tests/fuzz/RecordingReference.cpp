/*
 * Reads a recording's text into a RecordingReading by following the layout alone. RecordingLines
 * splits the text into lines, and ReadRecording checks the 9 or 24 header lines in order, stopping
 * at the first one the layout refuses. It then walks the data lines and files each under the
 * source its tag names, and finally collects the comment lines after "[COMMENT]". Each heading
 * line records how many data fields it names for its unit, and Written uses those counts to bound
 * the length of that unit's data lines. CommentLineWritten carries a running byte total, so it
 * must be called on the comment lines in file order.
 */
#include "tests/fuzz/RecordingReference.h"

#include <algorithm>

namespace fuzz {

namespace {

constexpr std::size_t kLongestHeading = 64 * 1024 * 1024 + 13;

bool Blank(std::string_view field) {
    // A unit or module line whose field 2 is empty or a single space counts as no source; any
    // other text, even two spaces, makes one.
    return field.empty() || field == " ";
}

// Only fields 1 and 2 are checked; the rest of a heading line is free apart from its length.
bool Heading(std::string_view line, int unit) {
    return RecordingField(line, 1) == "Time " &&
           RecordingField(line, 2) == "Unit " + std::to_string(unit);
}

// The source a data line's tag names: 0 to 3 for "1" to "4", 4 to 18 for "PEBB1" to "PEBB15"
// (written without a leading zero); none for any other text.
int SourceOf(std::string_view tag) {
    // Only the exact text matches: "01" or "1 " names no source, and such a line is counted but
    // filed nowhere.
    for (int unit = 1; unit <= 4; ++unit)
        if (tag == std::to_string(unit))
            return unit - 1;
    for (int module = 1; module <= 15; ++module)
        if (tag == "PEBB" + std::to_string(module))
            return 3 + module;
    return -1;
}

// Whether the recorder writes `line` of the recording whose heading lines name `rows`.
bool Written(const RecordingLine& line, const std::array<std::size_t, 4>& rows) {
    if (!line.ended || line.text.find('\0') != std::string_view::npos)
        return false;
    const std::vector<std::string_view> fields = RecordingFields(line.text);
    for (const std::string_view field : fields)
        if (field.size() > kLongestShortText)
            return false;
    // Only tags "1" to "4" get the length bound. For unit 2 with a 7-field heading, rows[1] is 5
    // and the line may be at most (5 + 2) * 65537 = 458759 bytes.
    const int source = fields.size() >= 2 ? SourceOf(fields[1]) : -1;
    return source < 0 || source >= 4 ||
           line.text.size() <=
               (rows[static_cast<std::size_t>(source)] + 2) * (kLongestShortText + 1);
}

}  // namespace

// "a\nb" gives "a" ended and "b" not ended, and "a\n" gives a single line with no empty one after
// it. A final CR with no LF still marks the line as ended.
std::vector<RecordingLine> RecordingLines(std::string_view text) {
    std::vector<RecordingLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool cr = line.ends_with('\r');
        if (cr)
            line.remove_suffix(1);
        lines.push_back({line, end != std::string_view::npos || cr});
    }
    return lines;
}

// An empty line gives no fields, and a trailing ';' adds no empty field: "a;;b;" gives "a", "",
// "b".
std::vector<std::string_view> RecordingFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t from = 0; from < line.size();) {
        const std::size_t end = line.find(';', from);
        fields.push_back(line.substr(from, end == std::string_view::npos ? end : end - from));
        from = end == std::string_view::npos ? line.size() : end + 1;
    }
    return fields;
}

// The whole line is split again on each call; k of 0 also gives an empty view.
std::string_view RecordingField(std::string_view line, std::size_t k) {
    const std::vector<std::string_view> fields = RecordingFields(line);
    return k >= 1 && k <= fields.size() ? fields[k - 1] : std::string_view();
}

bool CommentLineWritten(std::string_view line, bool ended, std::size_t& bytes) {
    // Save writes each line with CR LF.
    const std::size_t after = bytes + line.size() + 2;
    // A refused line leaves `bytes` unchanged. Sixteen longest lines already pass the cap, since
    // 16 * 65538 = 1048608 > 1048576.
    if (!ended || line.find('\0') != std::string_view::npos || line.size() > kLongestShortText ||
        after > 16 * kLongestShortText)
        return false;
    bytes = after;
    return true;
}

int RecordingReading::ViewCount() const {
    // With no sources the count is 0, which also avoids dividing by zero.
    if (sources == 0)
        return 0;
    // When no '[' line ended the data, one more line is counted; 2 is dropped, the rest is divided
    // per sample and clamped at 0. For example, 2 sources and 9 data lines not ended by '[' give
    // (9 + 1 - 2) / 2 = 4.
    return std::max(0, (dataLines + (dataEnded ? 0 : 1) - 2) / sources);
}

RecordingReading ReadRecording(std::string_view text) {
    RecordingReading reading;
    const std::vector<RecordingLine> lines = RecordingLines(text);
    // Takes 1-based line numbers, the numbering in which faults are reported.
    const auto line = [&](int n) { return lines[static_cast<std::size_t>(n - 1)].text; };
    reading.modules = lines.size() >= 6 && RecordingField(line(6), 1) == "PEBB1";
    const int header = reading.modules ? 24 : 9;
    std::array<std::size_t, 4> rows{};
    for (int n = 1; n <= header; ++n) {
        // A file shorter than its header faults at the first missing line number.
        if (n > static_cast<int>(lines.size())) {
            reading.faultLine = n;
            return reading;
        }
        const std::string_view here = line(n);
        const bool unitLine = n >= 2 && n <= 5;
        const bool moduleLine = reading.modules && n >= 6 && n <= 20;
        bool allowed =
            here.size() <= (n == 1 || unitLine || moduleLine ? kLongestShortText : kLongestHeading);
        if (unitLine)
            allowed = allowed && RecordingField(here, 1) == std::to_string(n - 1);
        else if (moduleLine)
            allowed = allowed && RecordingField(here, 1) == "PEBB" + std::to_string(n - 5);
        else if (n > 5)
            allowed = allowed && Heading(here, n - (reading.modules ? 20 : 5));
        if (!allowed) {
            reading.faultLine = n;
            return reading;
        }
        if (unitLine || moduleLine)
            reading.sources += Blank(RecordingField(here, 2)) ? 0 : 1;
        // rows[i] holds the fields a heading names after "Time " and "Unit k"; a heading with 2 or
        // fewer fields gives 0.
        if (n > (reading.modules ? 20 : 5)) {
            const std::size_t fields = RecordingFields(here).size();
            rows[static_cast<std::size_t>(n - (reading.modules ? 21 : 6))] =
                fields >= 2 ? fields - 2 : 0;
        }
    }
    std::size_t n = static_cast<std::size_t>(header);
    for (; n < lines.size(); ++n) {
        // A '[' line ends the data before Written looks at it, so even an unterminated or overlong
        // '[' line ends the data cleanly.
        if (lines[n].text.starts_with('[')) {
            reading.dataEnded = true;
            break;
        }
        if (!Written(lines[n], rows)) {
            reading.damagedLine = static_cast<int>(n) + 1;
            break;
        }
        const std::string_view time = RecordingField(lines[n].text, 1);
        if (reading.dataLines == 0)
            reading.startTime = time.empty() ? " " : std::string(time);
        // Times that are empty or all spaces never replace endTime.
        if (time.find_first_not_of(' ') != std::string_view::npos)
            reading.endTime = time;
        ++reading.dataLines;
        if (const int source = SourceOf(RecordingField(lines[n].text, 2)); source >= 0)
            reading.lines[static_cast<std::size_t>(source)].push_back(lines[n].text);
    }
    // After a damaged line, the comment is sought from the next line that begins with '['.
    if (reading.damagedLine != 0)
        while (++n < lines.size() && !lines[n].text.starts_with('[')) {
        }
    // If no "[COMMENT]" line follows, n reaches the end and the comment stays empty.
    while (n < lines.size() && lines[n].text != "[COMMENT]")
        ++n;
    std::size_t commentBytes = 0;
    for (++n; n < lines.size(); ++n) {
        // A damaged comment line is recorded 1-based; the lines before it are kept and nothing
        // after it is read.
        if (!CommentLineWritten(lines[n].text, lines[n].ended, commentBytes)) {
            reading.commentDamagedLine = static_cast<int>(n) + 1;
            break;
        }
        reading.comment.emplace_back(lines[n].text);
    }
    return reading;
}

}  // namespace fuzz
