#pragma once
// Helpers of the parameter-set files: the value lines of a 207x parameter block, the backup
// name and the safe replacement of a file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Lines of a text file read one at a time, as the parameter-set readers take them.
struct LineSource {
    std::vector<std::string> lines;
    std::size_t next = 0;
    bool Read(std::string& line) {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    }
};

// The 16-bit drive word that hexadecimal digits write, as a signed value: the digits are the
// word's bits, so "FFFF" is -1. Nothing for a number of more than 16 bits (or none).
std::optional<int> WordOfHex(long long number);

// Why a value line holds no value: it holds a number no 16-bit word holds (a decimal outside
// -32768..32767, more than 16 bits in hexadecimal), or no number in the file's notation (which
// writes a negative number as its magnitude followed by 'n': -5 is "5n").
enum class ValueLineFault { BeyondAWord, NotTheNotation };

// Parses the value line `line`: an optional 'M', then '[' and a hexadecimal number (the bits of
// the word), or a decimal number that a following 'N' makes negative. While `line` is a comment
// (';'), the next line of `file`, in upper case, takes its place. False when no value can be
// read, with the reason in `fault`: a number no word holds is not taken as another one.
bool ParseRawValueLine(LineSource& file, std::string& line, int& valueOut,
                       ValueLineFault* fault = nullptr);

// The path with the extension ".bak" in place of its own.
std::string BackupPath(const std::string& path);

// The bytes of a file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// The lines of `bytes`: a line ends at LF, a CR before the LF belongs to the line end.
std::vector<std::string> SplitLines(const std::string& bytes);

class TSprache;

// Text `id` of `language` as the parameter-set files carry it (empty without a language).
std::string FileText(TSprache* language, int id);

}  // namespace korvane
