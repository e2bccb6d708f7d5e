#pragma once
// Profile (ini) files as the lift tool keeps its settings and data in them:
//
//   [Section]
//   Key=Value
//
// Sections and keys match without regard to case and keep the spelling they were first written
// with. Blanks around sections, keys and values are dropped, and a value in double quotes loses
// them. A
// missing file, section or key reads as the caller's default. Of a section that the file holds
// twice, and of a key that its section holds twice, the first is read and written. A UTF-8 byte
// order mark at the start of the file is no part of the first line and stays where it is.
//
// A write changes only its own line: the other keys, their order, comments and blank lines stay
// as they are; a new key goes to the end of its section, a new section to the end of the file.
// Files are written with CR LF, whole or not at all. A save of one key or of many is one locked
// read, change and replace (txt::UpdateTextLines): it holds the file's update lock
// (txt::FileUpdateLock) from its read to its replace, so two programs writing one file at once
// keep each other's keys, and it refuses to write a file it cannot read. Texts and paths are
// Windows-1252.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/text/ReadWork.h"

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

// `value` as a key line holds it, so that it reads back as itself: in double quotes when the
// reading would otherwise drop blanks around it or quotes enclosing it. (A value must be writable,
// IsWritableProfileValue.)
std::string StoredProfileValue(const std::string& value);

// One change of a profile file: `key`=`value` in `section`; without a value the key is deleted
// (every line of it in its section).
struct ProfileChange {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// How a save of profile keys ended: the changes left out because their section, key or value is
// not writable (above), and why the file was not written (nothing when it was, or when there was
// nothing to change).
struct ProfileSave {
    std::vector<ProfileChange> refused;
    std::error_code error;

    explicit operator bool() const { return refused.empty() && !error; }
    // The reason the file was not written, as the user reads it ("the settings file is in use by
    // another program", or the system's reason); empty when it was.
    std::string Reason() const;
};

// Writes the changes in their order as one locked read, change and replace of `file`: the file
// then holds what writing them one by one would give, and two programs writing one file keep each
// other's keys. A change that is not writable is left out and named in the result; the others are
// written. Nothing is written when another program holds the file's update lock for the whole
// wait, or when the file exists and cannot be read: the file is then unchanged byte for byte.
// `before` edits the file's lines (without a byte order mark) in the same update, before the
// changes; it returns whether it changed them.
ProfileSave WriteProfileStrings(
    const std::string& file, const std::vector<ProfileChange>& changes,
    const std::function<bool(std::vector<std::string>& lines)>& before = nullptr);

// Writes `key`=`value` into `section` as a save of one key (WriteProfileStrings); without a value
// the key is deleted (every line of it in its section). Refused (the change in `refused`, or the
// reason in `error`) when the section, the key or the value is not writable (above) or the file
// cannot be read or written; the file is then unchanged.
ProfileSave WriteProfileString(const std::string& file, const std::string& section,
                               const std::string& key, const std::optional<std::string>& value);

// The keys of `section` in file order, each with its stored spelling; empty when there is none.
std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section);

// The value of a profile key as a decimal integer, as ReadProfileInt reads it.
int ProfileIntValue(std::string_view value);

// A profile file read once into an index, for a reader that looks up many keys: each lookup gives
// what the reads above give on the file as it was read, in time that does not grow with the file.
// Handed a counter, the index counts a step for each line of the file it reads and for each
// look-up.
class ProfileIndex {
  public:
    // Reads `file`; a missing file is an empty index.
    explicit ProfileIndex(const std::string& file, txt::ReadWork* work = nullptr);
    // The lines of a profile file held in memory, read as the file would be.
    explicit ProfileIndex(std::vector<std::string> lines, txt::ReadWork* work = nullptr);

    // The value of `key` in `section`; null when there is none.
    const std::string* Find(std::string_view section, std::string_view key) const;
    std::string String(std::string_view section, std::string_view key,
                       const std::string& defaultValue) const;
    int Int(std::string_view section, std::string_view key, int defaultValue) const;
    // The keys of `section` in file order, each with its stored spelling.
    std::vector<std::string> Keys(std::string_view section) const;

  private:
    struct Section {
        std::unordered_map<std::string, std::string> values;  // by the key's folded name
        std::vector<std::string> keys;
    };
    std::unordered_map<std::string, Section> sections_;  // by the section's folded name
    txt::ReadWork* work_;
};

}  // namespace os
