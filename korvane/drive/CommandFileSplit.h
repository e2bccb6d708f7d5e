#pragma once
// A command file split into its parameter part and its program part for editing, and joined
// again afterwards. The parameter part runs from the start to the end line of the block: the
// first line beginning with "=P" behind the first line beginning with "P=" (both in either case);
// a file without a complete parameter block (those two lines and a line beginning with "U1") gets
// an empty block and keeps all its lines in the program part. A file counts as marked when a line
// begins with text 13050; Korvane's own files end with the text 13051 line, which begins with it.
// Lines of an unmarked file are converted from code page 850 on the way. The marker and the texts
// of the empty block are `language`'s (empty without one).
#include <string>
#include <system_error>

namespace korvane {

class TSprache;

struct CommandPartPaths {
    std::string para;
    std::string prog;
};

// How a split ended: the part files it made, or why it made none (`folder` is the folder that
// could not hold them; empty when the command file could not be read).
struct CommandSplit {
    CommandPartPaths parts;
    std::string folder;
    std::error_code error;

    explicit operator bool() const { return !error; }
};

// Writes the two parts into two files made new in the folder of `commandPath`, readable by the
// user alone: "tmp~para.<process>.tmp" and "tmp~prog.<process>.tmp" (the process number tells
// running programs apart), or, while a file of such a name exists (another editor of this program,
// another program with the same number in a container of its own, or a part file that a run
// which ended left), the same names with "-2", "-3", ... or with letters that follow. Each is
// created exclusively, never through a symbolic link, and no file this call did not make is ever
// removed or written: a part file left by an ended run keeps the changes it holds. Fails when the
// command file cannot be read or no part file can be made (the folder and the system's reason
// are given): no part file is then left, and the command file is unchanged.
CommandSplit SplitCommandFile(TSprache* language, const std::string& commandPath);

// Tells the user why a command file could not be split into its parts (message 2426): the folder
// that cannot hold them, or that the command file cannot be read, with the system's reason.
void ReportFailedSplit(TSprache& language, const std::string& commandPath,
                       const CommandSplit& split);

// Writes the command file anew from its parts, its previous content kept under the extension
// ".bak"; the program part's first marker line is renewed (or, when only the parameter part holds
// one, its first; when neither does, the marker line is appended), so a split and a join add no
// line. The new file replaces the old one only once it is complete, and the parts (which the
// split made) are deleted only then. The file keeps its permissions, and a link to it stays a
// link. False when a part cannot be read or the file cannot be written (also when the user may
// not write it): the command file is then as it was.
bool JoinCommandFile(TSprache* language, const std::string& commandPath,
                     const std::string& paraPath, const std::string& progPath);

}  // namespace korvane
