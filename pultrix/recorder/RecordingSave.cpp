#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"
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

}  // namespace

std::string SaveRecordingCopy(const std::string& source, const std::string& target,
                              const std::vector<std::string>& comment) {
    txt::ReadableFile in(txt::FileSystemPath(source), kRecordingFiles);
    if (!in)
        return "The recording " + source + " cannot be opened" + txt::ReasonNote(in.Error()) + ".";
    std::string failure;
    const auto copyWithComment = [&](const std::filesystem::path& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            failure = "No file can be created in the folder of " + target + ".";
            return false;
        }
        // A line as read, and whether it ended without its line end (the file's last line).
        struct Line {
            std::string text;
            bool open = false;
        };
        // The file is read in pieces: a recording may be larger than memory would hold twice.
        std::string pieces;
        std::size_t at = 0;
        bool allRead = false;
        const auto next = [&](Line& line) {
            for (;;) {
                if (const std::size_t end = pieces.find('\n', at); end != std::string::npos) {
                    line.text.assign(pieces, at, end - at);
                    line.open = false;
                    at = end + 1;
                    return true;
                }
                if (allRead) {
                    if (at >= pieces.size())
                        return false;
                    line.text.assign(pieces, at);
                    line.open = true;
                    at = pieces.size();
                    return true;
                }
                pieces.erase(0, at);
                at = 0;
                char piece[65536];
                const std::size_t n = in.Read(piece, sizeof piece);
                allRead = n == 0;
                pieces.append(piece, n);
            }
        };
        const auto copy = [&out](Line& line) {
            // A last line without its end gets one, so the comment section starts a line; a CR
            // it ends with was its line end already for the readers.
            if (line.open && !line.text.empty() && line.text.back() == '\r')
                line.text.pop_back();
            out << line.text << (line.open ? "\r\n" : "\n");
        };
        // The readers take the lines of a whole header by their place: a "[COMMENT]" line among
        // them is no comment section, and the lines after it are kept. A file shorter than a
        // header has its comment section where it stands.
        std::vector<Line> head;
        for (Line line; head.size() < kHeaderLinesWithModules && next(line);)
            head.push_back(line);
        const bool modules =
            head.size() >= kFirstModuleLine &&
            RecordFieldView(WithoutLineEnd(head[kFirstModuleLine - 1].text), 1) == "PEBB1";
        const std::size_t headerLines = modules ? kHeaderLinesWithModules : kHeaderLines;
        const std::size_t byPlace = head.size() >= headerLines ? headerLines : 0;
        bool commentFound = false;
        for (std::size_t i = 0; i < head.size() && !commentFound; ++i) {
            commentFound = i >= byPlace && IsCommentSection(head[i].text);
            if (!commentFound)
                copy(head[i]);
        }
        for (Line line; !commentFound && next(line);) {
            commentFound = IsCommentSection(line.text);
            if (!commentFound)
                copy(line);
        }
        if (in.Error()) {
            failure =
                "The recording " + source + " cannot be read" + txt::ReasonNote(in.Error()) + ".";
            return false;
        }
        out << kCommentSection << "\r\n";
        for (const std::string& text : comment)
            out << text << "\r\n";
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
    if (!failure.empty())
        return failure;
    return "The recording cannot be saved as " + target + ": " + saved.error.message();
}

}  // namespace pultrix
