#pragma once
// The registry store: keys such as "\Software\Valdrex\Pultrix\" under a root, each holding typed
// integer and string values. Each root is an ini-style file (RegistryFile.h) in the folder named
// by the environment variable SUITE_REGISTRY_DIR, else $XDG_CONFIG_HOME/valdrex, else
// $HOME/.config/valdrex. Key and value names match without regard to case.
//
// Reading never writes. A write reads the file afresh, changes it and replaces it through a
// temporary file, so a crash leaves the old or the new file, never half of one. A file that cannot
// be parsed is never overwritten: its keys cannot be opened and writes fail with a clear error.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "RegistryFile.h"

namespace os {

enum class RegistryRoot { CurrentUser, LocalMachine };
constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;
constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryRoot::LocalMachine;

// The folder that holds the registry files.
std::filesystem::path RegistryFolder();
// The file of one root in that folder.
std::filesystem::path RegistryFilePath(RegistryRoot root);

class TRegistry {
  public:
    explicit TRegistry(RegistryRoot root = HKEY_CURRENT_USER) : root_(root) {}

    // Changing the root closes the open key.
    void SetRootKey(RegistryRoot root);

    // Opens a key: a path beginning with '\' from the root, otherwise below the open key.
    // With `canCreate` a missing key is created (empty); without it, a missing key fails.
    // Returns false when the key cannot be opened or created; LastError() says why.
    bool OpenKey(const std::string& key, bool canCreate);
    // Opens an existing key for reading only; writes to it then fail.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    // The open key's path, "\"-joined without leading '\' ("" is the root).
    const std::string& CurrentPath() const { return path_; }
    const std::string& LastError() const { return lastError_; }

    bool KeyExists(const std::string& key) const;
    std::vector<std::string> GetKeyNames() const;
    std::vector<std::string> GetValueNames() const;
    bool ValueExists(const std::string& name) const;
    RegistryDataType GetDataType(const std::string& name) const;

    // Reads of the open key. ReadInteger throws ERegistryException when the value is missing;
    // ReadString gives "" for a missing value; both throw when the value is of the other kind.
    std::int32_t ReadInteger(const std::string& name) const;
    std::string ReadString(const std::string& name) const;
    // A missing value reads as absent; a value of the other kind throws.
    std::optional<std::int32_t> FindInteger(const std::string& name) const;
    std::optional<std::string> FindString(const std::string& name) const;

    // Writes to the open key; throw ERegistryException when no key is open for writing or the
    // file cannot be written.
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteString(const std::string& name, const std::string& value);
    // Writes several values of the open key as one locked read, change and replace of the file,
    // in their order; throws as the writes above.
    void WriteValues(std::vector<RegistryValue> values);
    // Returns false when the value did not exist.
    bool DeleteValue(const std::string& name);

  private:
    std::optional<RegistryFile> LoadForRead() const;
    const RegistryValue* FindValue(const RegistryFile& file, const std::string& name) const;
    void WriteValue(RegistryValue value);
    void RequireWritable(const std::string& name) const;

    RegistryRoot root_;
    bool open_ = false;
    bool readOnly_ = false;
    std::string path_;
    std::string lastError_;
};

}  // namespace os
