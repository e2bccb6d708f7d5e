#pragma once
// Helpers of the parameter-set files: the value lines of a 207x parameter block, the backup
// name and the safe replacement of a file.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/drive/CfgEntry.h"
#include "korvane/drive/TextFormat.h"
#include "korvane/drive/WordNotation.h"
#include "platform/text/ReadWork.h"
#include "platform/text/Refusal.h"

namespace korvane {

// Lines of a text file read one at a time, as the parameter-set readers take them; each line
// read is a step of `work` when there is a counter.
struct LineSource {
    std::vector<std::string> lines;
    std::size_t next = 0;
    txt::ReadWork* work = nullptr;
    bool Read(std::string& line) {
        if (next >= lines.size())
            return false;
        txt::CountWork(work);
        line = lines[next++];
        return true;
    }
};

// Parses the value line `line`: an optional 'M', then a word in the 207x notation (ReadNotation:
// '[' and the hexadecimal bits of the word, or a decimal magnitude that a following 'N' makes
// negative, followed by nothing but blanks, then a ';' comment or the line end). While `line` is
// a comment (';'), the next line of `file`, in upper case, takes its place. Refused when no value
// can be read (also when the file ends in comments), as ReadNotation: a number no word holds is
// not taken as another one.
txt::Refusable<int> ParseRawValueLine(LineSource& file, std::string& line);

// The value a 208x parameter-set file gives an entry of `type` ('b' on/off, 'g' integer, 'f'
// real), by the one rule of both forms of the file: the text is one number and nothing else
// (FileInt, FileFloat), an integer a whole number within int, an on/off value 0 or 1. Refused,
// never taken as its leading number nor as another value, with the kind the read names the
// parameter by: NotOnOrOff for an on/off value, BeyondTheField for any other.
txt::Refusable<TypedNumber> FileTypedValue(const std::string& text, char type);

// The path with the extension ".bak" in place of its own.
std::string BackupPath(const std::string& path);

// Before a save replaces the parameter-set file `path`: its content in `old` (empty when there
// is no such file), copied to its backup (BackupPath). False when the file is there but cannot
// be read as a parameter-set file (FileKinds.h) or backed up: the save is then refused, so that
// nothing the file holds is lost.
bool BackUpOldFile(const std::string& path, std::string& old);

class TSprache;

// Text `id` of `language` as the parameter-set files carry it (empty without a language).
std::string FileText(TSprache* language, int id);

// A parameter-set file refused for another cause than one of its values: text `id` of `language`
// filled with `args` as the reason (empty without a language).
txt::Refusal FileFault(TSprache* language, int id, std::initializer_list<TextArg> args);

}  // namespace korvane
