#pragma once
// Two text helpers of the descriptions and editors.
#include <string>

namespace korvane {

// Replaces every occurrence of `find` in `text`, left to right, never inside a replacement.
// Returns the result's length, or -1 when `text` is already longer than `maxLength` or the
// result would be (`text` then stays unchanged).
int ReplaceText(std::string& text, std::size_t maxLength, const std::string& find,
                const std::string& replacement);

struct TSystemSettings;

// Whether `path` is a usable configuration for the model series of `settings`. 207x: a file
// whose extension is not ".CFG" (any case), or one with [Parameter] "F0"; 208x: a file with
// [Auswahl] "fmaxabs".
bool CheckCnfFile(const TSystemSettings& settings, const char* path);

}  // namespace korvane
