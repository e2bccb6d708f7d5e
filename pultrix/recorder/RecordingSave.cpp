#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"
#include "pultrix/recorder/RecordingFile.h"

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
    std::ifstream in(txt::FileSystemPath(source), std::ios::binary);
    if (!in.is_open())
        return "The recording " + source + " cannot be opened.";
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
        const auto next = [&in](Line& line) {
            if (!std::getline(in, line.text))
                return false;
            line.open = in.eof();
            return true;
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
        if (in.bad()) {
            failure = "The recording " + source + " cannot be read.";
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
