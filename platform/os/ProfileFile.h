#pragma once
// Profile (ini) files as the lift tool keeps its settings and data in them:
//
//   [Section]
//   Key=Value
//
// Sections and keys match without regard to case and keep the spelling they were first written
// with. Blanks around keys and values are dropped, and a value in double quotes loses them. A
// missing file, section or key reads as the caller's default. A write changes only its own line:
// the other keys, their order, comments and blank lines stay as they are; a new key goes to the
// end of its section, a new section to the end of the file. Files are written with CR LF through
// a temporary file renamed over the old one. Texts and paths are Windows-1252.

#include <optional>
#include <string>
#include <vector>

namespace os {

// The value of `key` in `section` of `file`, or `defaultValue` when there is none.
std::string ReadProfileString(const std::string& file, const std::string& section,
                              const std::string& key, const std::string& defaultValue);

// The value as a decimal integer (an optional sign, then the leading digits; a value without
// digits reads as 0), or `defaultValue` when the key is missing.
int ReadProfileInt(const std::string& file, const std::string& section, const std::string& key,
                   int defaultValue);

// Whether `key` can be written as a key line that reads back under the same name: it holds no
// CR, LF or '=', and its first character after leading blanks is neither ';' (a comment) nor '['
// (a section).
bool IsWritableProfileKey(const std::string& key);

// Writes `key`=`value` into `section`; without a value the key is deleted. False when the key is
// not writable (IsWritableProfileKey) or the file cannot be written; the file is then unchanged.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::optional<std::string>& value);

// The keys of `section` in file order, each with its stored spelling; empty when there is none.
std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section);

}  // namespace os
