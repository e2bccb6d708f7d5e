#pragma once
// Path texts (Windows-1252, like every text of the programs). The old programs joined with '\';
// splitting accepts '\' and '/', joining writes '/'.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace txt {

// The characters after the last '\' or '/': "C:\drive\ABC.csv" -> "ABC.csv".
std::string BaseName(std::string_view path);

// The characters before the last '\' or '/', "" when there is none: "dir/sub/x" -> "dir/sub".
std::string FolderOf(std::string_view path);

// `folder` + '/' + `name`; no separator is doubled, and an empty folder gives `name`.
std::string JoinPath(std::string_view folder, std::string_view name);

// The file-system path of a path text: converted to UTF-8, with every '\' turned into '/'.
std::filesystem::path FileSystemPath(std::string_view path);

// The names of the entries of `folder` (path texts), in no particular order; none when the folder
// cannot be read.
std::vector<std::string> NamesInFolder(std::string_view folder);

}  // namespace txt
