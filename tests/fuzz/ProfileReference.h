#pragma once
// A profile (ini) file read as its format says, for the harnesses of the readers that take their
// values from one (Korvane.ini, the 207x configuration files, the 208x parameter-set files):
//
//   [Section]
//   Key=Value
//
// A line ends at LF (a CR before it belongs to the line end); a UTF-8 byte order mark at the
// start of the file is no part of the first line. Blanks and tabs around a line, a section's name,
// a key and a value are no part of them, and a value in double quotes loses them. A section line
// begins with '[' and names what stands up to its first ']'; a key line is any other line with a
// '=' that does not begin with ';'. Names compare without regard to case (fuzz::SameName). Of a
// section the file gives twice only the first is read, of a key its section gives twice the first;
// lines before the first section belong to none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A text as one field of a 207x configuration value holds it: a ';', CR, LF or NUL, which a field
// cannot hold, is a blank.
std::string AsCfgField(std::string text);
// The fields of a 207x configuration value, split at each ';'.
std::vector<std::string> CfgFields(std::string_view value);

class ProfileReference {
  public:
    explicit ProfileReference(std::string_view text);

    // The value of `key` in `section`; nothing when the file gives none.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The keys of `section` in file order, as the file spells them.
    std::vector<std::string> Keys(std::string_view section) const;

  private:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries_;
};

}  // namespace fuzz
