/*
 * Reads and writes text files as lines. TextFileReader reads the whole file at Open through
 * ReadFileBytes, then walks that buffer with at_, counting lines and recording the ones it cuts.
 * FileLineStream instead pulls 64 KiB pieces from an already open ReadableFile and keeps only the
 * bytes not yet returned. The whole-file helpers split with SplitTextLines and join with
 * JoinTextLines, writing through WriteFileBytes or, under the update lock, through UpdateFile. A
 * reader that was not opened returns no lines.
 */
#include "platform/text/TextFile.h"

#include <system_error>

#include "platform/text/Paths.h"
#include "platform/text/WholeFile.h"

namespace txt {

namespace {

// What CanOpenForReading takes: any regular file, whatever its size.
constinit const FileKind kAnyFile{"file", kNoSizeBound};

}  // namespace

TextFileReader::TextFileReader(const FileKind& kind, std::size_t maxLineLength)
    : kind_(kind), maxLineLength_(maxLineLength) {}

bool TextFileReader::Open(std::string_view path) {
    // Close comes first, so a failed Open leaves no content and no cut lines of an earlier file.
    Close();
    error_ = ReadFileBytes(FileSystemPath(path), kind_, content_);
    open_ = !error_;
    return open_;
}

void TextFileReader::Close() {
    open_ = false;
    content_.clear();
    // clear keeps the capacity; shrink_to_fit asks for the buffer of a large file to be given
    // back.
    content_.shrink_to_fit();
    at_ = 0;
    lineNumber_ = 0;
    cutLines_.clear();
}

bool TextFileReader::ReadLine(std::string& line) {
    line.clear();
    if (!open_ || at_ >= content_.size())
        return false;
    // For the content "ab\r\ncd", the first call finds the LF at 3, returns "ab" and sets at_ to
    // 4. The second finds none, returns "cd" and sets at_ to 6, the size, so the third call
    // returns false.
    const std::size_t found = content_.find('\n', at_);
    const std::size_t end = found == std::string::npos ? content_.size() : found;
    std::string_view text(content_.data() + at_, end - at_);
    at_ = found == std::string::npos ? end : end + 1;
    ++lineNumber_;
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    // The CR before the LF belongs to the line end, also after a line as long as the limit.
    if (maxLineLength_ != 0 && text.size() > maxLineLength_) {
        // With a limit of 2, the line "abc" gives "ab" and its number goes into cutLines_; the
        // rest is skipped because at_ already points past the LF.
        text = text.substr(0, maxLineLength_);
        cutLines_.push_back(lineNumber_);
    }
    line.assign(text);
    return true;
}

bool FileLineStream::Next(FileLine& line) {
    for (;;) {
        // at_ marks where the bytes not yet returned begin in pieces_; a CR before the LF stays in
        // the text.
        if (const std::size_t end = pieces_.find('\n', at_); end != std::string::npos) {
            line.text.assign(pieces_, at_, end - at_);
            line.ended = true;
            at_ = end + 1;
            return true;
        }
        // A line without an LF is final only after a Read has returned 0; at_ equal to the size
        // means everything was returned.
        if (allRead_) {
            if (at_ >= pieces_.size())
                return false;
            line.text.assign(pieces_, at_);
            line.ended = false;
            at_ = pieces_.size();
            return true;
        }
        // Returned lines are dropped before the next piece is appended, so pieces_ holds at most
        // an unfinished line plus one piece.
        pieces_.erase(0, at_);
        at_ = 0;
        char piece[65536];
        const std::size_t n = file_.Read(piece, sizeof piece);
        // Read returns 0 both at the end of the file and after a failure; either ends the lines,
        // and the file's Error() tells them apart.
        allRead_ = n == 0;
        pieces_.append(piece, n);
    }
}

bool CanOpenForReading(std::string_view path) {
    // The temporary object is destroyed at once, which closes its descriptor; kAnyFile's bound is
    // the largest uintmax_t, so no size is refused.
    return static_cast<bool>(ReadableFile(FileSystemPath(path), kAnyFile));
}

std::error_code ReadTextLines(std::string_view path, const FileKind& kind,
                              std::vector<std::string>& lines) {
    std::string content;
    const std::error_code error = ReadFileBytes(FileSystemPath(path), kind, content);
    // On failure ReadFileBytes leaves the content empty, so `lines` is empty too.
    lines = SplitTextLines(content);
    return error;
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
        // "a\n\nb\n" gives "a", "" and "b": an empty line between two LFs is kept, and the final
        // LF adds none.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    // Two bytes per line are counted for CR LF, so the text is built with one allocation.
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
    // `reason` gets written.error whether or not the write succeeded.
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
            // A missing file comes as no value and gives `change` an empty list.
            if (old)
                lines = SplitTextLines(*old);
            // nullopt tells UpdateFile to write nothing, so the file stays as it is.
            if (!change(lines))
                return std::nullopt;
            return JoinTextLines(lines);
        });
}

}  // namespace txt
