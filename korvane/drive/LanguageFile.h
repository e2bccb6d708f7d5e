#pragma once
// A language file: the lift tool's texts by numeric id, its menu, accelerators, dialog
// templates, pictures (icons and tool bar buttons) and version strings, as data. Nothing in it is
// ever run. The file is Windows-1252 text; its first line is the header "KORVANE LANGUAGE 1":
//
//   [Version]                  version strings: Name=Value
//   [Strings]                  texts: Id=Text, with \t \n \r \\ as escapes
//   [Menu 10000]               Popup=Caption ... End, Item=Id,Caption, Separator
//   [Accelerators 10000]       Id=Key, for example 10057=Ctrl+O
//   [Dialog 10150]             Caption=, Size=Width,Height, Font=Name,Points,
//                              Control=Kind,Id,X,Y,Width,Height,Text (dialog units)
//   [Picture 24332]            Color=c RRGGBB (one character per colour), Row=cccc...
//
// Blank lines and lines starting with ';' are comments.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/ResourceTemplates.h"

namespace korvane {

inline constexpr const char* kLanguageFileHeader = "KORVANE LANGUAGE 1";

struct LanguageData {
    std::map<int, std::string> strings;
    std::map<int, ui::MenuTemplate> menus;
    std::map<int, std::vector<ui::AcceleratorEntry>> accelerators;
    std::map<int, ui::DialogTemplate> dialogs;
    std::map<int, gfx::Bitmap> pictures;
    // The version strings; nothing when the file has no [Version] section.
    std::optional<std::map<std::string, std::string>> version;
};

struct LanguageLoad {
    std::optional<LanguageData> data;
    std::string error;  // why the file could not be read, with the line number
};

// Reads and checks a language file; a file without the header is not a language file.
LanguageLoad ReadLanguageFile(const std::string& path);
LanguageLoad ParseLanguageFile(const std::vector<std::string>& lines);

// Whether `path` starts with the language file header.
bool IsLanguageFile(const std::string& path);

}  // namespace korvane
