#pragma once
// A command file split into its parameter part and its program part for editing, and joined
// again afterwards. The parameter part runs from the start to the first line beginning with
// "=P"; a file without a complete parameter block ("P=", "=P" and "U1") gets an empty block
// and keeps all its lines in the program part. A file counts as marked when a line begins with
// text 13050; Korvane's own files end with the text 13051 line, which begins with it. Lines of
// an unmarked file are converted from code page 850 on the way. The marker and the texts of the
// empty block are `language`'s (empty without one).
#include <string>

namespace korvane {

class TSprache;

struct CommandPartPaths {
    std::string para;
    std::string prog;
};

// The part files of `commandPath` in its folder, named for this program instance and this call
// ("tmp~para.<process>-<count>.tmp", "tmp~prog..."), so that two instances, or two editors of one
// program, never share one.
CommandPartPaths PartPathsFor(const std::string& commandPath);

// Writes the two parts. Part files left from earlier are removed first; the parts are created
// new, never through a symbolic link, readable by the user alone. False when a file cannot be read
// or written: no part file is then left, and the command file is unchanged.
bool SplitCommandFile(TSprache* language, const std::string& commandPath,
                      const std::string& paraPath, const std::string& progPath);

// Writes the command file anew from its parts, its previous content kept under the extension
// ".bak"; the marker line is renewed. The new file replaces the old one only once it is
// complete, and the parts (and their ".bak" files) are deleted only then. The file keeps its
// permissions, and a link to it stays a link. False when a part cannot be read or the file
// cannot be written (also when the user may not write it): the command file is then as it was.
bool JoinCommandFile(TSprache* language, const std::string& commandPath,
                     const std::string& paraPath, const std::string& progPath);

}  // namespace korvane
