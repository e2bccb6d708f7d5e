#pragma once
// The file behind one registry root: an ini-style text file with one section per key and one
// typed value per line, for example
//
//   [Software\Valdrex\Flash]
//   ComPort=int:1
//   Path=str:H:\TQ\PLC\WORK
//
// Key paths and value names keep the spelling they were written with and match without regard
// to case. Bytes that would break the layout (control characters, '%', '=' and brackets where
// they matter) are written as %XX. Lines end with CR LF; LF alone is read too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Every failure of the registry store; the message names the value, key or file concerned.
class ERegistryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class RegistryDataType { Unknown, String, Integer };

struct RegistryValue {
    std::string name;
    RegistryDataType type = RegistryDataType::Unknown;
    std::int32_t integer = 0;
    std::string text;
};

struct RegistryKeyData {
    std::string path;  // components joined by '\', without leading or trailing '\'
    std::vector<RegistryValue> values;
};

// Compares names as the registry does: without regard to case (Windows-1252 letters).
bool SameRegistryName(std::string_view a, std::string_view b);
// The name with its letters in one case: names that SameRegistryName takes as one give one key.
std::string FoldedRegistryName(std::string_view name);

class RegistryFile {
  public:
    // Reads `file`; a missing file is an empty store. A file that cannot be read or parsed
    // throws ERegistryException naming the file and the line.
    static RegistryFile Load(const std::filesystem::path& file);
    static RegistryFile Parse(std::string_view content, const std::string& origin);

    std::string Serialize() const;
    // Writes the file whole or not at all (txt::WriteFileBytes), creating the folder when needed.
    // Throws ERegistryException with the system's reason on failure; the old file then stays
    // intact.
    void Save(const std::filesystem::path& file) const;

    const RegistryKeyData* FindKey(std::string_view path) const;
    RegistryKeyData& FindOrAddKey(std::string_view path);
    // True when the key exists by itself or as the parent of a stored key.
    bool KeyExists(std::string_view path) const;
    // The names of the keys directly below `path`, each once, in stored order.
    std::vector<std::string> SubKeyNames(std::string_view path) const;

  private:
    std::vector<RegistryKeyData> keys_;
};

}  // namespace os
