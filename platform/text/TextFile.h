#pragma once
// Text files of lines. Lines end at LF; a CR right before the LF belongs to the line end, so
// files written on either system read alike. Files are written with CR LF.

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/WholeFile.h"

namespace txt {

// Reads a file line by line. With a line limit, a longer line is cut to the limit and the rest of
// that line is skipped: the next ReadLine returns the next line of the file, and reading goes on
// to the end. The numbers of the cut lines are kept for the caller to report.
class TextFileReader {
  public:
    // `maxLineLength` 0 means no limit.
    explicit TextFileReader(std::size_t maxLineLength = 0);

    // Opens `path` (a Windows-1252 path text) for reading; false when it cannot be opened.
    bool Open(std::string_view path);
    bool IsOpen() const { return file_.is_open(); }
    void Close();

    // The next line without its line end; false at the end of the file. A file that ends with a
    // line break has no empty line after it.
    bool ReadLine(std::string& line);

    // 1-based numbers of the lines that were longer than the limit.
    const std::vector<std::size_t>& CutLines() const { return cutLines_; }

  private:
    std::size_t maxLineLength_;
    std::ifstream file_;
    std::size_t lineNumber_ = 0;
    std::vector<std::size_t> cutLines_;
};

// True when `path` exists and opens for reading.
bool CanOpenForReading(std::string_view path);

// All lines of `path`; false when it cannot be read.
bool ReadTextLines(std::string_view path, std::vector<std::string>& lines);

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
// when another program holds the file's update lock for the whole wait, or the file exists and
// cannot be read.
FileReplacement UpdateTextLines(std::string_view path,
                                const std::function<bool(std::vector<std::string>& lines)>& change);

// Writes `lines`, each ended by CR LF, as the file `path`, whole or not at all
// (WriteFileBytes, WholeFile.h). False when that fails, with the system's reason in `reason` when
// given; the old file is then unchanged and no temporary file is left.
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines,
                    std::error_code* reason = nullptr);

}  // namespace txt
