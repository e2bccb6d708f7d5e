/*
 * Reads and writes the ini-style text of one registry root: key lines "[path]" followed by value
 * lines "name=int:N" or "name=str:text". Parse turns the text into an ordered list of keys, each
 * holding its ordered values, and Serialize writes them back with %XX escapes so names and texts
 * with brackets, '=' or control bytes survive the round trip. A key also exists when a stored key
 * lies below it, so KeyExists and SubKeyNames work on path prefixes. Every name comparison goes
 * through SameRegistryName.
 */
#include "RegistryFile.h"

#include <charconv>
#include <cstring>

#include "platform/text/NumberText.h"
#include "platform/text/WholeFile.h"

namespace os {

namespace {

// Maps a byte to its upper-case partner so that SameRegistryName and FoldedRegistryName treat both
// cases alike; every other byte maps to itself.
unsigned char FoldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // Windows-1252 letters with an upper-case partner.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return c - 0x10;  // s, oe, z with caron/ligature
    if (c == 0xFF)
        return 0x9F;  // y with diaeresis
    return c;
}

// Writes a byte as %XX when it is a control character, '%', or one of `special`.
std::string Encode(std::string_view text, std::string_view special) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '%' ||
            special.find(static_cast<char>(c)) != special.npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Inverts Encode: every '%' must be followed by two hex digits, and the pair becomes one byte; any
// other byte is copied as it stands.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // For example "%4" at the end fails, while "%41" is decoded.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = txt::HexDigitValue(text[i + 1]);
        const int low = txt::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// True when path lies strictly below parent at a '\' boundary: "A\B" is below "a", while "AB" and
// "A" are not; every non-empty path is below the root "".
bool IsBelow(std::string_view path, std::string_view parent) {
    if (parent.empty())
        return !path.empty();
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           SameRegistryName(path.substr(0, parent.size()), parent);
}

// Reads a value line's name and typed value (the text after its '='): nothing, or what is wrong
// with the line.
const char* ReadValue(std::string_view encodedName, std::string_view typed, RegistryValue& value) {
    const auto name = Decode(encodedName);
    if (!name)
        return "bad %-escape in a value name";
    value.name = *name;
    // std::from_chars accepts a leading '-' but no '+' or blank, and reports a number outside 32
    // bits as an error, so "int:-5" reads while "int: 5", "int:+5" and "int:" fail.
    if (typed.starts_with("int:")) {
        const std::string_view digits = typed.substr(4);
        std::int32_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return "an int value must be a 32-bit decimal integer";
        value.type = RegistryDataType::Integer;
        value.integer = number;
    } else if (typed.starts_with("str:")) {
        const auto text = Decode(typed.substr(4));
        if (!text)
            return "bad %-escape in a string value";
        value.type = RegistryDataType::String;
        value.text = *text;
    } else {
        return "a value must start with 'int:' or 'str:'";
    }
    return nullptr;
}

// A name stored twice: the later line wins, as it would on rewriting.
void StoreValue(RegistryKeyData& key, RegistryValue value) {
    bool replaced = false;
    for (RegistryValue& existing : key.values) {
        if (SameRegistryName(existing.name, value.name)) {
            // Assignment also replaces the stored name's spelling with the later line's, unlike a
            // write through TRegistry, which keeps it.
            existing = value;
            replaced = true;
        }
    }
    if (!replaced)
        key.values.push_back(std::move(value));
}

}  // namespace

bool SameRegistryName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string FoldedRegistryName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
}

RegistryFile RegistryFile::Load(const std::filesystem::path& file) {
    // Read as a settings file: a FIFO, a device or a file larger than any store in its place is
    // refused with the reason, never waited for nor read without end.
    std::string content;
    // Only a missing file reads as empty; any other read error throws, so an unreadable file is
    // never taken for an empty store and then overwritten.
    if (const std::error_code error = txt::ReadSettingsBytes(file, content)) {
        if (error == std::errc::no_such_file_or_directory)
            return {};
        throw ERegistryException("Cannot read the registry file " + file.string() + ": " +
                                 error.message());
    }
    return Parse(content, file.string());
}

RegistryFile RegistryFile::Parse(std::string_view content, const std::string& origin) {
    RegistryFile result;
    RegistryKeyData* current = nullptr;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    const auto fail = [&](const char* what) {
        throw ERegistryException("Registry file " + origin + ", line " +
                                 std::to_string(lineNumber) + ": " + what);
    };
    // Lines are split at LF and counted from 1, blank and comment lines included, so an error
    // names the line as an editor shows it.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A trailing CR is dropped, so files with CR LF or LF alone both read.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        // "[]" opens the root key; a key written twice in the file is one key, its later lines
        // adding values to the earlier entry.
        if (line.front() == '[') {
            if (line.back() != ']')
                fail("a key line must end with ']'");
            const auto path = Decode(line.substr(1, line.size() - 2));
            if (!path)
                fail("bad %-escape in a key name");
            current = &result.FindOrAddKey(*path);
            continue;
        }
        // The first '=' separates name from value, because Serialize escapes '=' in names; a value
        // text may hold further '=' characters.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            fail("a value line needs '='");
        if (!current)
            fail("a value stands before the first key");
        RegistryValue value;
        if (const char* fault = ReadValue(line.substr(0, equals), line.substr(equals + 1), value))
            fail(fault);
        StoreValue(*current, std::move(value));
    }
    return result;
}

std::string RegistryFile::Serialize() const {
    std::string out;
    for (const RegistryKeyData& key : keys_) {
        // Key paths escape only brackets and controls, since a key line is recognised by its first
        // and last character.
        out += "[" + Encode(key.path, "[]") + "]\r\n";
        for (const RegistryValue& value : key.values) {
            // A name that begins as a comment line does would not be read back.
            std::string name = Encode(value.name, "=[]");
            // Encoding the first character with itself as the special set escapes only that one:
            // "#x" becomes "%23x", which Parse no longer takes for a comment.
            if (name.starts_with(';') || name.starts_with('#'))
                name = Encode(name.substr(0, 1), name.substr(0, 1)) + name.substr(1);
            out += name;
            // std::to_string writes the plain decimal form that ReadValue parses back.
            if (value.type == RegistryDataType::Integer)
                out += "=int:" + std::to_string(value.integer);
            else
                out += "=str:" + Encode(value.text, "");
            out += "\r\n";
        }
        // A blank line after each key's values, which Parse skips.
        out += "\r\n";
    }
    return out;
}

// A folder that cannot be created throws before anything is written, and a failed write throws
// with the system's reason.
void RegistryFile::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw ERegistryException("Cannot create the registry folder " +
                                 file.parent_path().string());
    const txt::FileReplacement written = txt::WriteFileBytes(file, Serialize());
    if (!written)
        throw ERegistryException("Cannot write the registry file " + file.string() + ": " +
                                 written.error.message());
}

const RegistryKeyData* RegistryFile::FindKey(std::string_view path) const {
    for (const RegistryKeyData& key : keys_) {
        if (SameRegistryName(key.path, path))
            return &key;
    }
    return nullptr;
}

RegistryKeyData& RegistryFile::FindOrAddKey(std::string_view path) {
    for (RegistryKeyData& key : keys_) {
        if (SameRegistryName(key.path, path))
            return key;
    }
    keys_.push_back(RegistryKeyData{std::string(path), {}});
    return keys_.back();
}

// A key that is not stored itself still exists when a stored key lies below it: with only "A\B\C"
// stored, "A" and "A\B" both exist.
bool RegistryFile::KeyExists(std::string_view path) const {
    if (path.empty())
        return true;
    for (const RegistryKeyData& key : keys_) {
        if (SameRegistryName(key.path, path) || IsBelow(key.path, path))
            return true;
    }
    return false;
}

// Gives each immediate child once, in the order and spelling of the first stored key that names
// it: under "A", keys "A\B\C" and "A\b" give only "B".
std::vector<std::string> RegistryFile::SubKeyNames(std::string_view path) const {
    std::vector<std::string> names;
    // The number of characters of path plus its '\' separator removed to leave the part below
    // path; nothing is removed at the root.
    const std::size_t skip = path.empty() ? 0 : path.size() + 1;
    for (const RegistryKeyData& key : keys_) {
        if (!IsBelow(key.path, path))
            continue;
        const std::string_view rest = std::string_view(key.path).substr(skip);
        const std::string child(rest.substr(0, rest.find('\\')));
        bool known = false;
        for (const std::string& name : names)
            known = known || SameRegistryName(name, child);
        if (!known)
            names.push_back(child);
    }
    return names;
}

}  // namespace os
