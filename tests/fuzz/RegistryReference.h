#pragma once
// The registry store's file read as its format gives it, for the harnesses of the store and of
// the readers of its values (Flash's settings, Pultrix's test panel defaults): lines that end with
// CR LF or LF, "[path]" lines and "name=int:N" or "name=str:text" lines below them, names and texts
// with %XX escapes; empty lines and lines that begin with ';' or '#' are comments. Paths and names
// are one name whatever the case of their letters (Windows-1252): a key given twice is one key,
// under its first spelling; a value given twice in a key is the later one, in the place of the
// first. An int is a 32-bit decimal integer: an optional '-' and digits, nothing else.

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Registry.h"
#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

struct RegistryReferenceValue {
    std::string name;
    bool integer = false;
    long long number = 0;
    std::string text;
    bool operator==(const RegistryReferenceValue&) const = default;
};

struct RegistryReferenceKey {
    std::string path;
    std::vector<RegistryReferenceValue> values;
    bool operator==(const RegistryReferenceKey&) const = default;

    // The value named `name` (in any letter case); null when the key has none.
    const RegistryReferenceValue* Find(std::string_view name) const;
};

struct RegistryReference {
    std::vector<RegistryReferenceKey> keys;
    std::size_t badLine = 0;  // the first line the format does not allow; 0 when there is none

    // The key of `path` (components joined by '\', in any letter case); null when there is none.
    const RegistryReferenceKey* Find(std::string_view path) const;
    // Whether the key of `path` is there itself or as the parent of a key below it.
    bool Holds(std::string_view path) const;
};

RegistryReference ReadRegistryReference(std::string_view text);

// Writes `text` as the store's file of the machine root, in a folder of the scratch folder that
// the store is given (SUITE_REGISTRY_DIR); returns the file's path.
inline std::filesystem::path WriteMachineStore(std::string_view text) {
    static const std::filesystem::path file = [] {
        const std::filesystem::path folder = ScratchFolder() / "registry";
        std::filesystem::create_directories(folder);
        ::setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1);
        return os::RegistryFilePath(os::HKEY_LOCAL_MACHINE);
    }();
    return WriteScratchFile(std::filesystem::relative(file, ScratchFolder()).string(), text);
}

}  // namespace fuzz
