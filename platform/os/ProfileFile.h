#pragma once
// Profile (ini) files as the lift tool keeps its settings and data in them:
//
//   [Section]
//   Key=Value
//
// Sections and keys match without regard to case and keep the spelling they were first written
// with. Blanks around sections, keys and values are dropped, and a value in double quotes loses
// them. A
// missing file, section or key reads as the caller's default. A write changes only its own line:
// the other keys, their order, comments and blank lines stay as they are; a new key goes to the
// end of its section, a new section to the end of the file. Files are written with CR LF through
// a temporary file renamed over the old one. Texts and paths are Windows-1252.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Whether two section or key names are the same name to a profile file: letters compare without
// regard to case.
bool SameProfileName(std::string_view a, std::string_view b);

// The value of `key` in `section` of `file`, or `defaultValue` when there is none.
std::string ReadProfileString(const std::string& file, const std::string& section,
                              const std::string& key, const std::string& defaultValue);

// The value as a decimal integer (an optional sign, then the leading digits; a value without
// digits reads as 0), or `defaultValue` when the key is missing.
int ReadProfileInt(const std::string& file, const std::string& section, const std::string& key,
                   int defaultValue);

// Whether `section` can be written as a section line that reads back under the same name: it
// holds no CR, LF or ']' and neither begins nor ends with a blank or tab.
bool IsWritableProfileSection(const std::string& section);

// Whether `key` can be written as a key line that reads back under the same name: it holds no
// CR, LF or '=', neither begins nor ends with a blank or tab, and does not begin with ';' (a
// comment) or '[' (a section).
bool IsWritableProfileKey(const std::string& key);

// Whether `value` can be written as the value of a key line: it holds no CR or LF. (A value that
// begins or ends with a blank or tab, or is enclosed in double quotes, is written in double
// quotes, so that it reads back as it was.)
bool IsWritableProfileValue(const std::string& value);

// Writes `key`=`value` into `section`; without a value the key is deleted. False when the section,
// the key or the value is not writable (above) or the file cannot be written; the file is then
// unchanged.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::optional<std::string>& value);

// The keys of `section` in file order, each with its stored spelling; empty when there is none.
std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section);

}  // namespace os
