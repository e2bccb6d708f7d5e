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
#include "tests/fuzz/RegistryReference.h"

namespace {

// The file as its format gives it (RegistryReference.h).
using Value = fuzz::RegistryReferenceValue;
using Key = fuzz::RegistryReferenceKey;
using Reading = fuzz::RegistryReference;

Reading Read(std::string_view text) {
    return fuzz::ReadRegistryReference(text);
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
