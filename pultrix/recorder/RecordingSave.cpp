#include "pultrix/recorder/RecordingSave.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/text/Paths.h"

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
    std::ifstream in(txt::FileSystemPath(source), std::ios::binary);
    if (!in.is_open())
        return "The recording " + source + " cannot be opened.";
    const std::filesystem::path targetPath = txt::FileSystemPath(target);
    // Beside the target, so the rename stays on one file system.
    auto temporary = targetPath;
    temporary += ".tmp" + std::to_string(::getpid());

    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return "No file can be created in the folder of " + target + ".";
        std::string line;
        while (std::getline(in, line) && !IsCommentSection(line)) {
            out << line;
            // A last line without its end gets one, so the comment section starts a line.
            out << (in.eof() ? "\r\n" : "\n");
        }
        if (in.bad()) {
            out.close();
            std::filesystem::remove(temporary, ignored);
            return "The recording " + source + " cannot be read.";
        }
        out << kCommentSection << "\r\n";
        for (const std::string& text : comment)
            out << text << "\r\n";
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ignored);
            return "The recording cannot be written to " + target + ".";
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, targetPath, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return "The recording cannot be saved as " + target + ": " + error.message();
    }
    return {};
}

}  // namespace pultrix
