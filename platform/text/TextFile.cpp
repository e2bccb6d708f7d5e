#include "platform/text/TextFile.h"

#include <system_error>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"

namespace txt {

TextFileReader::TextFileReader(std::size_t maxLineLength) : maxLineLength_(maxLineLength) {}

bool TextFileReader::Open(std::string_view path) {
    Close();
    const auto fsPath = FileSystemPath(path);
    std::error_code error;
    if (std::filesystem::is_directory(fsPath, error))
        return false;
    file_.open(fsPath, std::ios::binary);
    return file_.is_open();
}

void TextFileReader::Close() {
    if (file_.is_open())
        file_.close();
    file_.clear();
    lineNumber_ = 0;
    cutLines_.clear();
}

bool TextFileReader::ReadLine(std::string& line) {
    line.clear();
    if (!file_.is_open())
        return false;
    bool any = false;
    bool cut = false;
    for (int c = file_.get(); c != std::char_traits<char>::eof(); c = file_.get()) {
        any = true;
        if (c == '\n')
            break;
        if (maxLineLength_ == 0 || line.size() < maxLineLength_ + 1)
            line += static_cast<char>(c);
        else
            cut = true;
    }
    if (!any)
        return false;
    ++lineNumber_;
    // The buffer keeps one character beyond the limit so that a CR that ends a full-length
    // line is not taken for an overflow.
    if (!line.empty() && line.back() == '\r' && !cut)
        line.pop_back();
    if (maxLineLength_ != 0 && line.size() > maxLineLength_) {
        line.resize(maxLineLength_);
        cut = true;
    }
    if (cut)
        cutLines_.push_back(lineNumber_);
    return true;
}

bool CanOpenForReading(std::string_view path) {
    TextFileReader reader;
    return reader.Open(path);
}

bool ReadTextLines(std::string_view path, std::vector<std::string>& lines) {
    std::string content;
    if (ReadFileBytes(FileSystemPath(path), content))
        return false;
    lines = SplitTextLines(content);
    return true;
}

std::error_code ReadSettingsLines(std::string_view path, std::vector<std::string>& lines) {
    std::string content;
    const std::error_code error = ReadSettingsBytes(FileSystemPath(path), content);
    lines = SplitTextLines(content);
    return error;
}

std::vector<std::string> SplitTextLines(std::string_view content) {
    std::vector<std::string> lines;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines,
                    std::error_code* reason) {
    const FileReplacement written = WriteFileBytes(FileSystemPath(path), JoinTextLines(lines));
    if (reason)
        *reason = written.error;
    return static_cast<bool>(written);
}

FileReplacement UpdateTextLines(
    std::string_view path, const std::function<bool(std::vector<std::string>& lines)>& change) {
    return UpdateFile(
        FileSystemPath(path),
        [&change](const std::optional<std::string>& old) -> std::optional<std::string> {
            std::vector<std::string> lines;
            if (old)
                lines = SplitTextLines(*old);
            if (!change(lines))
                return std::nullopt;
            return JoinTextLines(lines);
        });
}

}  // namespace txt
