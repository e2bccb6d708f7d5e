// Pultrix's main window values in the registry store (pultrix::ReadTestPanelDefaults, which the
// main window's constructor applies to the test panel), with the input as the store's file of the
// machine root, against a reading written here from the store's format (RegistryReference.h) and
// the values' table: in the key "Software\Valdrex\Pultrix", "ComPort" the index of the port list
// "Com1" to "Com100" (default 0), "BaudRate" the index of the six baud rates (default 2),
// "Parity" the index of the four line formats (default 1), "UnitId" the unit address, 0 to 255
// (default 1), names matched without regard to case:
// - each is its value where the key holds an integer that names an entry of its list (an address
//   of the field), else its default: a string, a number outside the list, a missing value, a
//   missing key and a file the format refuses all give the default;
// - the file is left as it is, but for the key, added empty where the file does not hold it (a
//   file the format refuses is never written).

#include <filesystem>
#include <string>
#include <vector>

#include "pultrix/shell/TestPanelDefaults.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/RegistryReference.h"

namespace {

constexpr const char* kKey = "Software\\Valdrex\\Pultrix";

// The value `name` of the key where it is an integer from 0 to `highest`, else `otherwise`.
int Entry(const fuzz::RegistryReferenceKey* key, const char* name, long long highest,
          int otherwise) {
    const fuzz::RegistryReferenceValue* value = key ? key->Find(name) : nullptr;
    if (!value || !value->integer || value->number < 0 || value->number > highest)
        return otherwise;
    return static_cast<int>(value->number);
}

std::string Text(const pultrix::TestPanelDefaults& d) {
    return "port " + std::to_string(d.port) + ", baud rate " + std::to_string(d.baudRate) +
           ", line format " + std::to_string(d.lineFormat) + ", unit address " +
           std::to_string(d.unitAddress);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::filesystem::path file = fuzz::WriteMachineStore(text);
    const fuzz::RegistryReference before = fuzz::ReadRegistryReference(text);
    const fuzz::RegistryReferenceKey* key = before.badLine == 0 ? before.Find(kKey) : nullptr;

    const pultrix::TestPanelDefaults read = pultrix::ReadTestPanelDefaults();
    pultrix::TestPanelDefaults expected;
    expected.port = Entry(key, "ComPort", 99, 0);
    expected.baudRate = Entry(key, "BaudRate", 5, 2);
    expected.lineFormat = Entry(key, "Parity", 3, 1);
    expected.unitAddress = Entry(key, "UnitId", 255, 1);
    FUZZ_CHECK(Text(read) == Text(expected),
               "the test panel starts with " + Text(read) + ", the store gives " + Text(expected));

    const std::string after = fuzz::ReadWholeFile(file).value_or("(no file)");
    if (before.badLine != 0 || before.Holds(kKey)) {
        FUZZ_CHECK(after == text, "the read changed the store");
        return 0;
    }
    std::vector<fuzz::RegistryReferenceKey> keys = before.keys;
    keys.push_back({kKey, {}});
    const fuzz::RegistryReference created = fuzz::ReadRegistryReference(after);
    FUZZ_CHECK(created.badLine == 0 && created.keys == keys,
               "the read did not add the key, empty, to the other keys:\n" + after);
    return 0;
}
