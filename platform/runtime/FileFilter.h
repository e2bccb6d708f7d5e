#pragma once
// The file dialogs' filter and default-extension rules, kept in this one place for every dialog
// implementation. Filters come in the old form "Text files (*.txt)|*.txt|All files (*.*)|*.*":
// pairs of a label and a ';'-separated list of patterns.

#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct FileFilterEntry {
    std::string label;                  // "Text files (*.txt)"
    std::vector<std::string> patterns;  // {"*.txt"}
};

// Splits a filter into its entries. A label without patterns gets "*"; a missing label is the
// patterns themselves. An empty filter gives no entries (every file is offered).
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter);

// The text a dialog shows and matches for one entry: the label without a trailing
// parenthesised pattern list, then the patterns in parentheses, separated by blanks:
// "Bin files (*.bin *.cbin)" with {"*.bin", "*.cbin"} -> "Bin files (*.bin *.cbin)".
std::string FilterDisplayText(const FileFilterEntry& entry);

// The extension a default-extension setting names, without dot: ".SET" -> "SET",
// "KOM;UPD" -> "KOM" (the first of a list), "*.KOM" -> "KOM", "" -> "".
std::string NormalizeDefaultExtension(std::string_view defaultExt);

// Appends "." and the default extension to a chosen name whose file part has no extension.
std::string ApplyDefaultExtension(std::string_view path, std::string_view defaultExt);

}  // namespace rt
