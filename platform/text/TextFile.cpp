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
    TextFileReader reader;
    if (!reader.Open(path))
        return false;
    lines.clear();
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return true;
}

bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines,
                    std::error_code* reason) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    const FileReplacement written = WriteFileBytes(FileSystemPath(path), text);
    if (reason)
        *reason = written.error;
    return static_cast<bool>(written);
}

}  // namespace txt
