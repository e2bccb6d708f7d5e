// The registry store's file, read by RegistryFile::Parse and by a reader written here from the
// file's format: both take the same texts, and what the store takes holds the keys and values the
// format gives (names spelled as first written, an int value the number its digits say); a text
// the store refuses is refused naming its first line the format does not allow. What the store
// reads, it writes (Serialize) as a file that the format reads to the same keys and values, and
// that the store reads and writes again to the same bytes.

#include <optional>
#include <string>
#include <vector>

#include "platform/os/RegistryFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

// The file as its format gives it: lines that end with CR LF or LF, "[path]" lines and "name=int:N"
// or "name=str:text" lines below them, names and texts with %XX escapes; empty lines and lines that
// begin with ';' or '#' are comments. Paths and names are one name whatever the case of their
// letters (Windows-1252): a key given twice is one key, under its first spelling; a value given
// twice in a key is the later one, in the place of the first.
struct Value {
    std::string name;
    bool integer = false;
    long long number = 0;
    std::string text;
    bool operator==(const Value&) const = default;
};
struct Key {
    std::string path;
    std::vector<Value> values;
    bool operator==(const Key&) const = default;
};
struct Reading {
    std::vector<Key> keys;
    std::size_t badLine = 0;  // the first line the format does not allow; 0 when there is none
};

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
        if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0)
            return std::nullopt;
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
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::optional<std::string> name = Unescaped(std::string_view(line).substr(0, equals));
    const std::string_view typed = std::string_view(line).substr(equals + 1);
    if (!name)
        return std::nullopt;
    Value value{*name};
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

Reading Read(std::string_view text) {
    Reading reading;
    Key* current = nullptr;
    const std::vector<std::string> lines = fuzz::Lines(text);
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        // A CR at the end of the last line belongs to its end too.
        std::string line = lines[n - 1];
        if (n == lines.size() && !text.ends_with('\n') && line.ends_with('\r'))
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const std::optional<std::string> path =
                line.size() >= 2 && line.back() == ']'
                    ? Unescaped(std::string_view(line).substr(1, line.size() - 2))
                    : std::nullopt;
            if (!path) {
                reading.badLine = n;
                return reading;
            }
            current = nullptr;
            for (Key& key : reading.keys)
                if (!current && fuzz::SameName(key.path, *path))
                    current = &key;
            if (!current)
                current = &reading.keys.emplace_back(Key{*path, {}});
            continue;
        }
        const std::optional<Value> value = ValueOf(line);
        if (!value || !current) {
            reading.badLine = n;
            return reading;
        }
        bool given = false;
        for (Value& earlier : current->values)
            if (fuzz::SameName(earlier.name, value->name)) {
                earlier = *value;
                given = true;
            }
        if (!given)
            current->values.push_back(*value);
    }
    return reading;
}

// The keys and values the store holds for the keys `expected` names.
std::vector<Key> Held(const os::RegistryFile& store, const std::vector<Key>& expected) {
    std::vector<Key> held;
    for (const Key& key : expected) {
        const os::RegistryKeyData* data = store.FindKey(key.path);
        if (!data)
            continue;
        Key& copy = held.emplace_back(Key{data->path, {}});
        for (const os::RegistryValue& value : data->values)
            copy.values.push_back({value.name, value.type == os::RegistryDataType::Integer,
                                   value.integer, value.text});
    }
    return held;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const Reading expected = Read(text);
    std::optional<os::RegistryFile> read;
    try {
        read = os::RegistryFile::Parse(text, "input");
    } catch (const os::ERegistryException& refused) {
        const std::string what = refused.what();
        const std::size_t at = what.find(", line ");
        FUZZ_CHECK(at != std::string::npos, "a refusal without a line: " + what);
        const long line = std::strtol(what.c_str() + at + 7, nullptr, 10);
        FUZZ_CHECK(expected.badLine != 0, "a text the format allows is refused: " + what);
        FUZZ_CHECK(line == static_cast<long>(expected.badLine),
                   "a refusal names another line than the first bad one, " +
                       std::to_string(expected.badLine) + ": " + what);
        return 0;
    }
    FUZZ_CHECK(expected.badLine == 0,
               "line " + std::to_string(expected.badLine) + ", which the format refuses, is taken");
    FUZZ_CHECK(Held(*read, expected.keys) == expected.keys,
               "the store holds other keys or values than the file gives");

    const std::string written = read->Serialize();
    const Reading writtenRead = Read(written);
    FUZZ_CHECK(writtenRead.badLine == 0 && writtenRead.keys == expected.keys,
               "the store writes other keys or values than it read:\n" + written);
    std::optional<os::RegistryFile> reread;
    try {
        reread = os::RegistryFile::Parse(written, "written");
    } catch (const os::ERegistryException& refused) {
        FUZZ_CHECK(false, std::string("the store refuses what it wrote: ") + refused.what());
    }
    FUZZ_CHECK(reread->Serialize() == written,
               "what the store wrote opens to other keys or values:\n" + written);
    return 0;
}
