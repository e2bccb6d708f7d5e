/*
 * Keeps one open key per TRegistry and turns its reads and writes into loads and saves of the
 * root's file, found through RegistryFilePath. Each read loads the file afresh through
 * LoadForRead, so it sees what other programs wrote since the key was opened. Each write takes the
 * folder's WriteLock, reloads the file, changes the open key and saves it while still holding the
 * lock. A method that writes needs a key opened by OpenKey beforehand; RequireWritable refuses the
 * write otherwise.
 */
#include "Registry.h"

#include <cstdlib>

#include "platform/text/FileLock.h"

namespace os {

namespace {

// Splits a key path at '\' and drops empty parts, so "\Software\Valdrex\" is two parts.
std::vector<std::string> KeyParts(const std::string& key) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : key) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Rejoins parts without a leading or trailing '\', the form under which keys are stored; for
// example {"Software", "Valdrex"} gives "Software\Valdrex", and no parts give "" (the root).
std::string JoinParts(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "\\") + part;
    return path;
}

// Holds the update lock of the registry folder (created first when needed) while a write reads,
// changes and replaces a root file, so two programs writing at once do not lose each other's
// values. A lock that is not had in time (or at all) refuses the write with the reason.
class WriteLock {
  public:
    // The comma expression creates the folder before the lock is built on the file, so a lock in a
    // registry folder that does not yet exist can still be had; when the lock reports failure, the
    // constructor throws with SaveFailureText of its error.
    explicit WriteLock(const std::filesystem::path& file)
        : lock_((CreateFolder(file.parent_path()), file)) {
        if (!lock_)
            throw ERegistryException("Cannot write the registry file " + file.string() + ": " +
                                     txt::SaveFailureText(lock_.Error()));
    }

  private:
    // A folder that cannot be created is not reported here; the lock or the later save then fails
    // with its own reason.
    static void CreateFolder(const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    txt::FileUpdateLock lock_;
};

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

}  // namespace

// An unset or empty variable falls through to the next; without any of them the folder is
// .config/valdrex relative to the working directory.
std::filesystem::path RegistryFolder() {
    if (const char* dir = std::getenv("SUITE_REGISTRY_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "valdrex";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "valdrex";
    return std::filesystem::path(".config") / "valdrex";
}

std::filesystem::path RegistryFilePath(RegistryRoot root) {
    return RegistryFolder() / (root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE.ini"
                                                                  : "HKEY_CURRENT_USER.ini");
}

// The open key belongs to the old root's file, so it is closed rather than carried over to the new
// root.
void TRegistry::SetRootKey(RegistryRoot root) {
    CloseKey();
    root_ = root;
}

// A relative path extends the open key, so with "Software\Valdrex" open, OpenKey("Pultrix") opens
// "Software\Valdrex\Pultrix"; with no key open it resolves from the root. On any failure the
// previously open key stays open and unchanged.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const bool absolute = !key.empty() && key.front() == '\\';
    std::vector<std::string> parts = KeyParts(key);
    if (!absolute && open_) {
        std::vector<std::string> base = KeyParts(path_);
        base.insert(base.end(), parts.begin(), parts.end());
        parts = std::move(base);
    }
    const std::string path = JoinParts(parts);
    const std::filesystem::path file = RegistryFilePath(root_);
    try {
        // The first check reads without the lock, so opening a key that exists never writes; the
        // root ("") always exists.
        if (RegistryFile::Load(file).KeyExists(path)) {
            open_ = true;
            readOnly_ = false;
            path_ = path;
            lastError_.clear();
            return true;
        }
        if (!canCreate) {
            lastError_ = "Registry key " + Quoted(path) + " does not exist";
            return false;
        }
        // The file is reloaded and checked again under the lock, because another program may have
        // added the key since the unlocked read; it is then saved only when still missing.
        WriteLock lock(file);
        RegistryFile store = RegistryFile::Load(file);
        if (!store.KeyExists(path)) {
            store.FindOrAddKey(path);
            store.Save(file);
        }
    } catch (const ERegistryException& e) {
        lastError_ = e.what();
        return false;
    }
    open_ = true;
    readOnly_ = false;
    path_ = path;
    lastError_.clear();
    return true;
}

// Opens with canCreate false, so a read-only open never creates a key.
bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    if (!OpenKey(key, false))
        return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    readOnly_ = false;
    path_.clear();
}

std::optional<RegistryFile> TRegistry::LoadForRead() const {
    // A file that became unreadable after the key was opened is reported, not read as empty.
    if (!open_)
        return std::nullopt;
    return RegistryFile::Load(RegistryFilePath(root_));
}

// A path is resolved as OpenKey resolves it; a file that cannot be read or parsed answers false
// instead of throwing.
bool TRegistry::KeyExists(const std::string& key) const {
    const bool absolute = !key.empty() && key.front() == '\\';
    std::vector<std::string> parts = KeyParts(key);
    if (!absolute && open_) {
        std::vector<std::string> base = KeyParts(path_);
        base.insert(base.end(), parts.begin(), parts.end());
        parts = std::move(base);
    }
    try {
        return RegistryFile::Load(RegistryFilePath(root_)).KeyExists(JoinParts(parts));
    } catch (const ERegistryException&) {
        return false;
    }
}

// With no key open the list is empty; with the root open it lists the top-level keys.
std::vector<std::string> TRegistry::GetKeyNames() const {
    const auto file = LoadForRead();
    return file ? file->SubKeyNames(path_) : std::vector<std::string>{};
}

std::vector<std::string> TRegistry::GetValueNames() const {
    std::vector<std::string> names;
    const auto file = LoadForRead();
    if (!file)
        return names;
    if (const RegistryKeyData* key = file->FindKey(path_)) {
        for (const RegistryValue& value : key->values)
            names.push_back(value.name);
    }
    return names;
}

// The first value whose name matches without regard to case is taken.
const RegistryValue* TRegistry::FindValue(const RegistryFile& file, const std::string& name) const {
    const RegistryKeyData* key = file.FindKey(path_);
    if (!key)
        return nullptr;
    for (const RegistryValue& value : key->values) {
        if (SameRegistryName(value.name, name))
            return &value;
    }
    return nullptr;
}

bool TRegistry::ValueExists(const std::string& name) const {
    const auto file = LoadForRead();
    return file && FindValue(*file, name) != nullptr;
}

RegistryDataType TRegistry::GetDataType(const std::string& name) const {
    const auto file = LoadForRead();
    const RegistryValue* value = file ? FindValue(*file, name) : nullptr;
    return value ? value->type : RegistryDataType::Unknown;
}

// A value of the other type throws rather than reading as absent, so a caller cannot mistake a
// string for a missing integer.
std::optional<std::int32_t> TRegistry::FindInteger(const std::string& name) const {
    const auto file = LoadForRead();
    const RegistryValue* value = file ? FindValue(*file, name) : nullptr;
    if (!value)
        return std::nullopt;
    if (value->type != RegistryDataType::Integer)
        throw ERegistryException("Registry value " + Quoted(name) + " is not an integer");
    return value->integer;
}

std::optional<std::string> TRegistry::FindString(const std::string& name) const {
    const auto file = LoadForRead();
    const RegistryValue* value = file ? FindValue(*file, name) : nullptr;
    if (!value)
        return std::nullopt;
    if (value->type != RegistryDataType::String)
        throw ERegistryException("Registry value " + Quoted(name) + " is not a string");
    return value->text;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
    const auto value = FindInteger(name);
    if (!value)
        throw ERegistryException("Registry value " + Quoted(name) + " does not exist");
    return *value;
}

// A wrong type still throws in FindString; only a missing value becomes "".
std::string TRegistry::ReadString(const std::string& name) const {
    return FindString(name).value_or(std::string());
}

void TRegistry::RequireWritable(const std::string& name) const {
    if (!open_)
        throw ERegistryException("Cannot write registry value " + Quoted(name) +
                                 ": no key is open");
    if (readOnly_)
        throw ERegistryException("Cannot write registry value " + Quoted(name) +
                                 ": the key is open for reading only");
}

// The first value's name stands in the error message for the whole batch; the open key is added to
// the file when missing, and values are applied in their order, so of two with the same name the
// later wins.
void TRegistry::WriteValues(std::vector<RegistryValue> values) {
    if (values.empty())
        return;
    RequireWritable(values.front().name);
    const std::filesystem::path file = RegistryFilePath(root_);
    WriteLock lock(file);
    RegistryFile store = RegistryFile::Load(file);
    RegistryKeyData& key = store.FindOrAddKey(path_);
    for (RegistryValue& value : values) {
        bool replaced = false;
        // Every stored value with a matching name is overwritten, not only the first.
        for (RegistryValue& existing : key.values) {
            if (SameRegistryName(existing.name, value.name)) {
                // The stored spelling of the name stays.
                existing.type = value.type;
                existing.integer = value.integer;
                existing.text = value.text;
                replaced = true;
            }
        }
        if (!replaced)
            key.values.push_back(std::move(value));
    }
    store.Save(file);
}

void TRegistry::WriteValue(RegistryValue value) {
    WriteValues({std::move(value)});
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    WriteValue(RegistryValue{name, RegistryDataType::Integer, value, {}});
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    WriteValue(RegistryValue{name, RegistryDataType::String, 0, value});
}

// When nothing matches, the file is not saved, so a delete of a missing value leaves the file
// unchanged even when the key is not in it.
bool TRegistry::DeleteValue(const std::string& name) {
    RequireWritable(name);
    const std::filesystem::path file = RegistryFilePath(root_);
    WriteLock lock(file);
    RegistryFile store = RegistryFile::Load(file);
    // A key missing from the file is added here only in memory; with no values to erase it is
    // never saved.
    RegistryKeyData& key = store.FindOrAddKey(path_);
    const auto before = key.values.size();
    std::erase_if(key.values,
                  [&](const RegistryValue& v) { return SameRegistryName(v.name, name); });
    if (key.values.size() == before)
        return false;
    store.Save(file);
    return true;
}

}  // namespace os
