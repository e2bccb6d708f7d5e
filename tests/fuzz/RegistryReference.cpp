/*
 * Reads the registry store's file by its format alone into keys that hold values.
 * ReadRegistryReference walks the lines once: a "[path]" line selects or creates the current key,
 * and each value line is parsed by ValueOf into that key. Reading stops at the first line the
 * format refuses and records its number. Names, paths and texts pass through Unescaped and ints
 * through Integer before they are kept. Find and Holds compare with SameName, the same comparison
 * the reading uses to merge keys and values.
 */
#include "tests/fuzz/RegistryReference.h"

#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

namespace {

using Value = RegistryReferenceValue;
using Key = RegistryReferenceKey;

// Either letter case is accepted; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two hex digits after it: "a%4" or "%G1" refuses the whole text.
        if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0)
            return std::nullopt;
        // The two digits make one byte: "%3D" gives 3 * 16 + 13 = 61.
        out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
        i += 2;
    }
    return out;
}

// A 32-bit decimal integer: an optional '-' and digits, nothing else.
std::optional<long long> Integer(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    long long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
        // Checking inside the loop keeps long digit runs from growing. 2147483648 passes here so
        // that "-2147483648" is kept; the check after the loop refuses it without the sign.
        // Leading zeros are accepted, so "007" gives 7.
        if (number > 2147483648LL)
            return std::nullopt;
    }
    number = negative ? -number : number;
    if (number > 2147483647LL)
        return std::nullopt;
    return number;
}

// The value of a value line; nothing when the format does not allow it.
std::optional<Value> ValueOf(const std::string& line) {
    // The first '=' splits the name from the typed part, so '=' in a name must be escaped, while
    // the text may hold it freely.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::optional<std::string> name = Unescaped(std::string_view(line).substr(0, equals));
    const std::string_view typed = std::string_view(line).substr(equals + 1);
    if (!name)
        return std::nullopt;
    Value value{*name};
    // Only the lowercase prefixes are known; any other typed part, even an empty one, refuses the
    // line.
    if (typed.starts_with("int:")) {
        const std::optional<long long> number = Integer(typed.substr(4));
        if (!number)
            return std::nullopt;
        value.integer = true;
        value.number = *number;
    } else if (typed.starts_with("str:")) {
        const std::optional<std::string> text = Unescaped(typed.substr(4));
        if (!text)
            return std::nullopt;
        value.text = *text;
    } else {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Returns the first match. A key built by ReadRegistryReference holds each name at most once.
const RegistryReferenceValue* RegistryReferenceKey::Find(std::string_view name) const {
    for (const Value& value : values)
        if (SameName(value.name, name))
            return &value;
    return nullptr;
}

const RegistryReferenceKey* RegistryReference::Find(std::string_view path) const {
    for (const Key& key : keys)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

// A key below `path` counts only when a '\' follows the prefix: for "A\B", the key "A\B\C" holds
// it but "A\BC" does not.
bool RegistryReference::Holds(std::string_view path) const {
    for (const Key& key : keys) {
        const std::string_view stored = key.path;
        if (SameName(stored, path) || (stored.size() > path.size() && stored[path.size()] == '\\' &&
                                       SameName(stored.substr(0, path.size()), path)))
            return true;
    }
    return false;
}

RegistryReference ReadRegistryReference(std::string_view text) {
    RegistryReference reading;
    Key* current = nullptr;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        // A CR at the end of the last line belongs to its end too.
        std::string line = lines[n - 1];
        if (n == lines.size() && !text.ends_with('\n') && line.ends_with('\r'))
            line.pop_back();
        // Comments and empty lines are skipped before any other check, so they may come before the
        // first key.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The ']' must be the last character; "[]" gives an empty path, which is kept as a
            // key.
            const std::optional<std::string> path =
                line.size() >= 2 && line.back() == ']'
                    ? Unescaped(std::string_view(line).substr(1, line.size() - 2))
                    : std::nullopt;
            if (!path) {
                reading.badLine = n;
                return reading;
            }
            current = nullptr;
            // A path seen before, in any letter case, reopens that key under its first spelling.
            for (Key& key : reading.keys)
                if (!current && SameName(key.path, *path))
                    current = &key;
            if (!current)
                current = &reading.keys.emplace_back(Key{*path, {}});
            continue;
        }
        const std::optional<Value> value = ValueOf(line);
        // A value line before any "[path]" line has no key to go to and refuses the file, as does
        // a line ValueOf cannot parse.
        if (!value || !current) {
            reading.badLine = n;
            return reading;
        }
        bool given = false;
        for (Value& earlier : current->values)
            if (SameName(earlier.name, value->name)) {
                // The whole value is copied over, name included, so the later spelling replaces
                // the first one in that place.
                earlier = *value;
                given = true;
            }
        if (!given)
            current->values.push_back(*value);
    }
    return reading;
}

}  // namespace fuzz
