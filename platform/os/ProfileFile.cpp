#include "ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/os/RegistryFile.h"
#include "platform/text/FileLock.h"
#include "platform/text/TextFile.h"

namespace os {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The name of a "[Section]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == line.npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A "Key=Value" line; comments (';') and lines without '=' are none.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    const auto equals = trimmed.find('=');
    if (equals == trimmed.npos)
        return std::nullopt;
    std::string_view value = Trim(trimmed.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return KeyLine{Trim(trimmed.substr(0, equals)), value};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a profile file; a UTF-8 byte order mark at its start is kept apart, so that the
// first line reads as what it is, and written back in front of it.
struct ProfileLines {
    std::vector<std::string> lines;
    bool byteOrderMark = false;
};

ProfileLines FromLines(std::vector<std::string> lines) {
    ProfileLines loaded{std::move(lines)};
    if (!loaded.lines.empty() && loaded.lines.front().starts_with(kByteOrderMark)) {
        loaded.lines.front().erase(0, kByteOrderMark.size());
        loaded.byteOrderMark = true;
    }
    return loaded;
}

// A file that cannot be read as a settings file reads as an empty one: every key its default.
std::vector<std::string> ReadableLines(const std::string& file) {
    std::vector<std::string> lines;
    if (txt::ReadSettingsLines(file, lines))
        lines.clear();
    return lines;
}

ProfileLines LoadLines(const std::string& file) {
    return FromLines(ReadableLines(file));
}

// Calls `visit(section, entry)` for every key line that a read can reach, in file order: the
// lines of the first section of each name (a later section of that name is never read). Stops
// when `visit` returns false.
template <typename Visit>
void ForEachReadableKey(const std::vector<std::string>& lines, Visit&& visit) {
    std::unordered_set<std::string> seen;
    std::string_view section;
    bool readable = false;
    for (const std::string& line : lines) {
        if (const auto name = SectionName(line)) {
            section = *name;
            readable = seen.insert(FoldedRegistryName(*name)).second;
            continue;
        }
        if (!readable)
            continue;
        if (const auto entry = ParseKeyLine(line); entry && !visit(section, *entry))
            return;
    }
}

std::optional<std::string> FindValue(const std::string& file, std::string_view section,
                                     std::string_view key) {
    std::optional<std::string> found;
    ForEachReadableKey(LoadLines(file).lines, [&](std::string_view name, const KeyLine& entry) {
        if (SameProfileName(name, section) && SameProfileName(entry.key, key))
            found = std::string(entry.value);
        return !found;
    });
    return found;
}

}  // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
    return SameRegistryName(a, b);
}

std::string ReadProfileString(const std::string& file, const std::string& section,
                              const std::string& key, const std::string& defaultValue) {
    return FindValue(file, section, key).value_or(defaultValue);
}

int ReadProfileInt(const std::string& file, const std::string& section, const std::string& key,
                   int defaultValue) {
    const auto value = FindValue(file, section, key);
    return value ? ProfileIntValue(*value) : defaultValue;
}

int ProfileIntValue(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    long long number = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > 0x7fffffffLL)
            number = 0x7fffffffLL;
    }
    return static_cast<int>(negative ? -number : number);
}

bool IsWritableProfileSection(const std::string& section) {
    return section.find_first_of("\r\n]") == std::string::npos && Trim(section) == section;
}

bool IsWritableProfileKey(const std::string& key) {
    return key.find_first_of("\r\n=") == std::string::npos && Trim(key) == key &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

std::string StoredProfileValue(const std::string& value) {
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return Trim(value) != value || quoted ? '"' + value + '"' : value;
}

bool IsWritableProfileValue(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos;
}

namespace {

// The lines of a profile file cut at its section lines, for a save that applies many changes:
// each section is found through an index, each key through its section's index, so a change
// costs about the same in a file of ten keys as in a file of thousands.
class ProfileDocument {
  public:
    explicit ProfileDocument(std::vector<std::string>& lines) {
        blocks_.emplace_back();  // the lines before the first section
        for (std::string& line : lines) {
            if (const auto name = SectionName(line)) {
                sections_.try_emplace(FoldedRegistryName(*name), blocks_.size());
                blocks_.emplace_back();
            }
            blocks_.back().lines.push_back(std::move(line));
        }
        lines.clear();
    }

    // Applies one writable change; whether it changed something to write (a delete of a key that
    // is not there changes nothing).
    bool Apply(const ProfileChange& change) {
        const auto named = sections_.find(FoldedRegistryName(change.section));
        Block* block = named == sections_.end() ? nullptr : &blocks_[named->second];
        const std::optional<std::size_t> at =
            block ? block->Find(change.key) : std::optional<std::size_t>();
        if (!change.value) {
            if (!at)
                return false;
            // Every line of the key: a second one (written by hand) would otherwise read in its
            // place.
            std::erase_if(block->lines, [&change](const std::string& line) {
                const auto entry = ParseKeyLine(line);
                return entry && SameProfileName(entry->key, change.key);
            });
            block->keys.reset();
            return true;
        }
        if (at) {
            // Keep the key's stored spelling.
            const std::string stored(ParseKeyLine(block->lines[*at])->key);
            block->lines[*at] = stored + "=" + StoredProfileValue(*change.value);
            return true;
        }
        if (!block) {
            std::vector<std::string>& last = blocks_.back().lines;
            // The last block is empty only in an empty file (a section has its section line).
            if (!last.empty() && !Trim(last.back()).empty())
                last.emplace_back();
            sections_.try_emplace(FoldedRegistryName(change.section), blocks_.size());
            block = &blocks_.emplace_back();
            block->lines.push_back("[" + change.section + "]");
        }
        // After the section's last non-blank line, so blank separator lines stay between sections.
        std::vector<std::string>& lines = block->lines;
        std::size_t insertAt = lines.size();
        while (insertAt > 1 && Trim(lines[insertAt - 1]).empty())
            --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                     change.key + "=" + StoredProfileValue(*change.value));
        // Only blank lines follow the new one: the index stays true once it has the new key.
        if (block->keys)
            block->keys->try_emplace(FoldedRegistryName(change.key), insertAt);
        return true;
    }

    // The lines again, in their order.
    void Into(std::vector<std::string>& lines) {
        for (Block& block : blocks_)
            for (std::string& line : block.lines)
                lines.push_back(std::move(line));
    }

  private:
    struct Block {
        std::vector<std::string> lines;  // the section line first (none in the first block)
        // The line of each key's first entry, by the key's folded name; made when first asked.
        std::optional<std::unordered_map<std::string, std::size_t>> keys;

        std::optional<std::size_t> Find(std::string_view key) {
            if (!keys) {
                keys.emplace();
                for (std::size_t i = 1; i < lines.size(); ++i)
                    if (const auto entry = ParseKeyLine(lines[i]))
                        keys->try_emplace(FoldedRegistryName(entry->key), i);
            }
            const auto found = keys->find(FoldedRegistryName(key));
            return found == keys->end() ? std::nullopt : std::optional(found->second);
        }
    };

    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::size_t> sections_;  // the first block of each name
};

bool IsWritable(const ProfileChange& change) {
    return IsWritableProfileSection(change.section) && IsWritableProfileKey(change.key) &&
           (!change.value || IsWritableProfileValue(*change.value));
}

}  // namespace

std::string ProfileSave::Reason() const {
    return error ? txt::SaveFailureText(error) : std::string();
}

ProfileSave WriteProfileStrings(
    const std::string& file, const std::vector<ProfileChange>& changes,
    const std::function<bool(std::vector<std::string>& lines)>& before) {
    ProfileSave save;
    std::vector<const ProfileChange*> writable;
    writable.reserve(changes.size());
    for (const ProfileChange& change : changes) {
        if (IsWritable(change))
            writable.push_back(&change);
        else
            save.refused.push_back(change);
    }
    if (writable.empty() && !before)
        return save;
    const txt::FileReplacement written =
        txt::UpdateTextLines(file, [&writable, &before](std::vector<std::string>& lines) {
            // A UTF-8 byte order mark is no part of the first line and stays in front.
            const bool mark = !lines.empty() && lines.front().starts_with(kByteOrderMark);
            if (mark)
                lines.front().erase(0, kByteOrderMark.size());
            bool changed = before && before(lines);
            ProfileDocument document(lines);
            for (const ProfileChange* change : writable)
                changed = document.Apply(*change) || changed;
            document.Into(lines);
            if (mark) {
                if (lines.empty())
                    lines.emplace_back();
                lines.front().insert(0, kByteOrderMark);
            }
            return changed;
        });
    if (!written)
        save.error = written.error ? written.error : std::make_error_code(std::errc::io_error);
    return save;
}

ProfileSave WriteProfileString(const std::string& file, const std::string& section,
                               const std::string& key, const std::optional<std::string>& value) {
    return WriteProfileStrings(file, {{section, key, value}});
}

std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section) {
    std::vector<std::string> keys;
    ForEachReadableKey(LoadLines(file).lines, [&](std::string_view name, const KeyLine& entry) {
        if (SameProfileName(name, section))
            keys.emplace_back(entry.key);
        return true;
    });
    return keys;
}

ProfileIndex::ProfileIndex(const std::string& file, txt::ReadWork* work)
    : ProfileIndex(ReadableLines(file), work) {}

ProfileIndex::ProfileIndex(std::vector<std::string> fileLines, txt::ReadWork* work) : work_(work) {
    const std::vector<std::string> lines = FromLines(std::move(fileLines)).lines;
    txt::CountWork(work_, lines.size());
    ForEachReadableKey(lines, [this](std::string_view name, const KeyLine& entry) {
        Section& section = sections_[FoldedRegistryName(name)];
        section.keys.emplace_back(entry.key);
        section.values.try_emplace(FoldedRegistryName(entry.key), entry.value);
        return true;
    });
}

const std::string* ProfileIndex::Find(std::string_view section, std::string_view key) const {
    txt::CountWork(work_);
    const auto named = sections_.find(FoldedRegistryName(section));
    if (named == sections_.end())
        return nullptr;
    const auto value = named->second.values.find(FoldedRegistryName(key));
    return value == named->second.values.end() ? nullptr : &value->second;
}

std::string ProfileIndex::String(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : defaultValue;
}

int ProfileIndex::Int(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? ProfileIntValue(*value) : defaultValue;
}

std::vector<std::string> ProfileIndex::Keys(std::string_view section) const {
    const auto named = sections_.find(FoldedRegistryName(section));
    if (named == sections_.end()) {
        txt::CountWork(work_);
        return {};
    }
    // The look-up and each key it gives.
    txt::CountWork(work_, 1 + named->second.keys.size());
    return named->second.keys;
}

}  // namespace os
