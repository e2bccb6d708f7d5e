#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>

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
        // The header's lines are read by their place: a "[COMMENT]" line among them is no
        // comment section to the readers, and the lines after it are kept.
        std::size_t headerLines = kHeaderLines;
        std::size_t copied = 0;
        std::string line;
        while (std::getline(in, line) && (copied < headerLines || !IsCommentSection(line))) {
            if (++copied == kFirstModuleLine && RecordFieldView(WithoutLineEnd(line), 1) == "PEBB1")
                headerLines = kHeaderLinesWithModules;
            // A last line without its end gets one, so the comment section starts a line; a CR
            // it ends with was its line end already for the readers.
            if (in.eof() && !line.empty() && line.back() == '\r')
                line.pop_back();
            out << line << (in.eof() ? "\r\n" : "\n");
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
