#pragma once
// Text files of lines. Lines end at LF; a CR right before the LF belongs to the line end, so
// files written on either system read alike. Files are written with CR LF.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/ReadableFile.h"
#include "platform/text/WholeFile.h"

namespace txt {

// Reads a file line by line. The file is read whole when it is opened, as a file of its kind
// (ReadFileBytes, ReadableFile.h): a FIFO, a device, a folder or a file larger than the kind
// allows does not open, and Error() says why. With a line limit, a longer line is cut to the
// limit and the rest of that line is skipped: the next ReadLine returns the next line of the
// file, and reading goes on to the end. The numbers of the cut lines are kept for the caller to
// report.
class TextFileReader {
  public:
    // `maxLineLength` 0 means no limit.
    explicit TextFileReader(const FileKind& kind, std::size_t maxLineLength = 0);

    // Opens `path` (a Windows-1252 path text) for reading; false when it cannot be read, with the
    // reason in Error().
    bool Open(std::string_view path);
    bool IsOpen() const { return open_; }
    void Close();
    std::error_code Error() const { return error_; }

    // The next line without its line end; false at the end of the file. A file that ends with a
    // line break has no empty line after it.
    bool ReadLine(std::string& line);

    // 1-based numbers of the lines that were longer than the limit.
    const std::vector<std::size_t>& CutLines() const { return cutLines_; }

  private:
    const FileKind& kind_;
    std::size_t maxLineLength_;
    bool open_ = false;
    std::error_code error_;
    std::string content_;
    std::size_t at_ = 0;
    std::size_t lineNumber_ = 0;
    std::vector<std::size_t> cutLines_;
};

// A line of a file as it stands there: its bytes without the LF that ends it (a CR before the LF
// stays), and whether an LF ended it (only the file's last line may end without one).
struct FileLine {
    std::string text;
    bool ended = true;
};

// Reads the lines of an open file piece by piece, so that a file of any size takes the memory of
// one piece and of its longest line. Each line comes as it stands in the file, so that a copy of
// the lines gives the file's bytes back. A failure to read ends the lines; the file's Error()
// then says why.
class FileLineStream {
  public:
    explicit FileLineStream(ReadableFile& file) : file_(file) {}

    // The next line; false at the end of the file. A file that ends with a line break has no
    // empty line after it.
    bool Next(FileLine& line);

  private:
    ReadableFile& file_;
    std::string pieces_;
    std::size_t at_ = 0;
    bool allRead_ = false;
};

// True when `path` is a regular file (links followed) that opens for reading. A FIFO, a device or
// a folder is not opened and gives false.
bool CanOpenForReading(std::string_view path);

// All lines of `path`, read as a file of `kind` (ReadFileBytes, ReadableFile.h): the reason when
// it cannot be read, and then no lines.
std::error_code ReadTextLines(std::string_view path, const FileKind& kind,
                              std::vector<std::string>& lines);

// All lines of the settings file `path`, read as ReadSettingsBytes (WholeFile.h) reads it: the
// reason when it cannot be read (a missing file, a file that is no regular file or is larger than
// any settings file), and then no lines.
std::error_code ReadSettingsLines(std::string_view path, std::vector<std::string>& lines);

// The lines of a file's content, as ReadTextLines reads them.
std::vector<std::string> SplitTextLines(std::string_view content);

// The lines ended by CR LF, as WriteTextLines writes them.
std::string JoinTextLines(const std::vector<std::string>& lines);

// One locked read, change and replace of the text file `path` (UpdateFile, WholeFile.h):
// `change` gets the file's lines (none for a missing file) and returns whether they are to be
// written back (with CR LF); the file stays as it is otherwise. Refused, with the file unchanged,
// when the file's update lock is not given within its wait, or the file exists and cannot be
// read.
FileReplacement UpdateTextLines(std::string_view path,
                                const std::function<bool(std::vector<std::string>& lines)>& change);

// Writes `lines`, each ended by CR LF, as the file `path`, whole or not at all
// (WriteFileBytes, WholeFile.h). False when that fails, with the system's reason in `reason` when
// given; the old file is then unchanged and no temporary file is left.
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines,
                    std::error_code* reason = nullptr);

}  // namespace txt
