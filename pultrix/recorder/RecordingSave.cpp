#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"
#include "pultrix/recorder/RecordingComment.h"
#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingText.h"

namespace pultrix {

namespace {

// The lines of a recording's header without and with the fifteen module lines, and the line that
// tells which (the first module line, whose field 1 is "PEBB1").
constexpr std::size_t kHeaderLines = 1 + kUnitCount + kUnitCount;
constexpr std::size_t kHeaderLinesWithModules = kHeaderLines + kPowerModuleCount;
constexpr std::size_t kFirstModuleLine = 2 + kUnitCount;

std::string_view WithoutLineEnd(const std::string& line) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool IsCommentSection(const std::string& line) {
    return WithoutLineEnd(line) == kCommentSection;
}

// Copies a line with its end. A last line without its end gets one, so the comment section starts
// a line; a CR it ends with was its line end already for the readers.
void CopyLine(std::ostream& out, txt::FileLine& line) {
    if (!line.ended && !line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    out << line.text << (line.ended ? "\n" : "\r\n");
}

// The first lines of a recording, as many as a header with modules has (fewer in a shorter file).
std::vector<txt::FileLine> ReadHead(txt::FileLineStream& lines) {
    std::vector<txt::FileLine> head;
    for (txt::FileLine line; head.size() < kHeaderLinesWithModules && lines.Next(line);)
        head.push_back(line);
    return head;
}

// How many of the first lines the readers take by their place: the whole header, when `head`
// holds it, or none in a file shorter than a header.
std::size_t LinesByPlace(const std::vector<txt::FileLine>& head) {
    const bool modules =
        head.size() >= kFirstModuleLine &&
        RecordFieldView(WithoutLineEnd(head[kFirstModuleLine - 1].text), 1) == "PEBB1";
    const std::size_t headerLines = modules ? kHeaderLinesWithModules : kHeaderLines;
    return head.size() >= headerLines ? headerLines : 0;
}

// Whether `line`, the file's last line, was cut short: it has no line end (no LF, and no CR at
// the end of the file), while the recorder ends every line it writes.
bool CutShort(const txt::FileLine& line) {
    return !line.ended && !line.text.ends_with('\r');
}

// Copies the recording's lines up to its comment section. The readers take the lines of a whole
// header by their place: a "[COMMENT]" line among them is no comment section, and the lines
// after it are kept. A file shorter than a header has its comment section where it stands. A
// last data line cut short is left out: the readers do not take it, and with the line end that
// the comment section needs before it, it would read as a whole line.
void CopyUpToComment(txt::FileLineStream& lines, std::ostream& out) {
    std::vector<txt::FileLine> head = ReadHead(lines);
    const std::size_t byPlace = LinesByPlace(head);
    // The data lines follow a whole header up to a line that begins with '['.
    bool inData = byPlace > 0;
    const auto copyLine = [&](txt::FileLine& line) {
        inData = inData && !line.text.starts_with('[');
        if (!inData || !CutShort(line))
            CopyLine(out, line);
    };
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (i < byPlace) {
            CopyLine(out, head[i]);
            continue;
        }
        if (IsCommentSection(head[i].text))
            return;
        copyLine(head[i]);
    }
    for (txt::FileLine line; lines.Next(line);) {
        if (IsCommentSection(line.text))
            return;
        copyLine(line);
    }
}

void WriteComment(std::ostream& out, const std::vector<std::string>& comment) {
    out << kCommentSection << "\r\n";
    for (const std::string& text : comment)
        out << text << "\r\n";
}

}  // namespace

txt::Refusable<void> SaveRecordingCopy(const std::string& source, const std::string& target,
                                       const std::vector<std::string>& comment) {
    std::size_t commentBytes = 0;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        if (const std::string why = CommentLineFault(comment[i], commentBytes); !why.empty())
            return txt::Refusal{"The recording was not saved as " + target + ": line " +
                                std::to_string(i + 1) + " of the comment " + why + "."};
        commentBytes += CommentBytes(comment[i]);
    }
    txt::ReadableFile in(txt::FileSystemPath(source), kRecordingFiles);
    if (!in)
        return txt::Refusal{
            "The recording " + source + " cannot be opened" + txt::ReasonNote(in.Error()) + ".",
            txt::RefusalKind::FileFault};
    std::string failure;
    const auto copyWithComment = [&](const std::filesystem::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            failure = "No file can be created in the folder of " + target + ".";
            return false;
        }
        // The file is read in pieces: a recording may be larger than memory would hold twice.
        txt::FileLineStream lines(in);
        CopyUpToComment(lines, out);
        if (in.Error()) {
            failure =
                "The recording " + source + " cannot be read" + txt::ReasonNote(in.Error()) + ".";
            return false;
        }
        WriteComment(out, comment);
        out.close();
        if (!out) {
            failure = "The recording cannot be written to " + target + ".";
            return false;
        }
        return true;
    };
    const txt::FileReplacement saved =
        txt::ReplaceFile(txt::FileSystemPath(target), copyWithComment);
    if (saved)
        return {};
    if (failure.empty())
        failure = "The recording cannot be saved as " + target + ": " + saved.error.message();
    return txt::Refusal{failure, txt::RefusalKind::FileFault};
}

}  // namespace pultrix
