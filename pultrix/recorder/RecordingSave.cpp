#include "pultrix/recorder/RecordingSave.h"

#include <filesystem>
#include <fstream>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"
#include "pultrix/recorder/RecordingText.h"

namespace pultrix {

namespace {

bool IsCommentSection(const std::string& line) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text == kCommentSection;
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
        // The lines up to the comment section, each with the end it has.
        std::string line;
        bool atComment = false;
        char piece[65536];
        for (std::size_t n = 0; !atComment && (n = in.Read(piece, sizeof piece)) > 0;) {
            for (std::string_view rest(piece, n); !rest.empty() && !atComment;) {
                const std::size_t end = rest.find('\n');
                line.append(rest.substr(0, end));
                if (end == std::string_view::npos)
                    break;
                rest.remove_prefix(end + 1);
                atComment = IsCommentSection(line);
                if (!atComment)
                    out << line << '\n';
                line.clear();
            }
        }
        if (in.Error()) {
            failure =
                "The recording " + source + " cannot be read" + txt::ReasonNote(in.Error()) + ".";
            return false;
        }
        // A last line without its end gets one, so the comment section starts a line.
        if (!atComment && !line.empty() && !IsCommentSection(line))
            out << line << "\r\n";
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
