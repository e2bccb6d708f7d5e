// Flash's settings read from the registry store (flash::LoadFlashSettings), with the input as the
// store's file of the machine root, against a reading written here from the store's format
// (RegistryReference.h) and the settings' table: the key "Software\Valdrex\Flash" with the
// integers "ComPort", "UnitId", "BaudRate" and the strings "FileName", "Path", "KeyFile",
// "ExpertCode", names matched without regard to case:
// - a file the format refuses gives the defaults and no problem, and is left as it is;
// - otherwise each field is its value where the key holds one of its kind, the default where it
//   holds none, and the default with a problem naming the value where it holds one of the other
//   kind; the file is left as it is where it holds the key (itself or as the parent of a key
//   below it), and gains the key, empty, where it does not;
// - the settings saved (flash::SaveFlashSettings) change the file by the five values saved alone,
//   each as its kind under its first spelling, and read back to the same settings.

#include <filesystem>
#include <string>
#include <vector>

#include "flash/run/FlashSettings.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/RegistryReference.h"

namespace {

constexpr const char* kKey = "Software\\Valdrex\\Flash";

using Reading = fuzz::RegistryReference;
using Key = fuzz::RegistryReferenceKey;
using Value = fuzz::RegistryReferenceValue;

std::string Settings(const flash::FlashSettings& s) {
    return "ComPort " + std::to_string(s.ComPort) + ", UnitId " + std::to_string(s.UnitId) +
           ", BaudRate " + std::to_string(s.BaudRate) + ", FileName \"" + s.FileName +
           "\", Path \"" + s.Path + "\", KeyFile \"" + s.KeyFile + "\", ExpertCode \"" +
           s.ExpertCode + "\"";
}

// The settings the key gives, and the names of the values it holds of the other kind, in the
// order the settings are read.
struct Expected {
    flash::FlashSettings settings;
    std::vector<std::string> otherKind;
};

Expected Expect(const Key* key) {
    Expected expected;
    flash::FlashSettings& s = expected.settings;
    const auto integer = [&](const char* name, std::int32_t& field) {
        const Value* value = key ? key->Find(name) : nullptr;
        if (value && value->integer)
            field = static_cast<std::int32_t>(value->number);
        else if (value)
            expected.otherKind.push_back(name);
    };
    const auto text = [&](const char* name, std::string& field) {
        const Value* value = key ? key->Find(name) : nullptr;
        if (value && !value->integer)
            field = value->text;
        else if (value)
            expected.otherKind.push_back(name);
    };
    integer("ComPort", s.ComPort);
    integer("UnitID", s.UnitId);
    integer("Baudrate", s.BaudRate);
    text("FileName", s.FileName);
    text("Path", s.Path);
    text("KeyFile", s.KeyFile);
    text("ExpertCode", s.ExpertCode);
    return expected;
}

void CheckLoad(const Expected& expected, const flash::FlashSettings& loaded,
               const std::vector<std::string>& problems, const std::string& when) {
    FUZZ_CHECK(Settings(loaded) == Settings(expected.settings),
               when + ": the settings read are " + Settings(loaded) + ", the store gives " +
                   Settings(expected.settings));
    FUZZ_CHECK(problems.size() == expected.otherKind.size(),
               when + ": " + std::to_string(problems.size()) + " problems for " +
                   std::to_string(expected.otherKind.size()) + " values of the other kind");
    for (std::size_t i = 0; i < problems.size(); ++i)
        FUZZ_CHECK(
            problems[i].find("'" + expected.otherKind[i] + "'") != std::string::npos,
            when + ": the problem \"" + problems[i] + "\" does not name " + expected.otherKind[i]);
}

// The keys of `before` with the saved values in the key: each as its kind, under the spelling it
// had, in its place, or after the others.
std::vector<Key> WithSaved(std::vector<Key> keys, const flash::FlashSettings& s) {
    Key* key = nullptr;
    for (Key& each : keys)
        if (!key && fuzz::SameName(each.path, kKey))
            key = &each;
    if (!key)
        key = &keys.emplace_back(Key{kKey, {}});
    const std::vector<Value> saved = {{"ComPort", true, s.ComPort, ""},
                                      {"BaudRate", true, s.BaudRate, ""},
                                      {"UnitId", true, s.UnitId, ""},
                                      {"FileName", false, 0, s.FileName},
                                      {"Path", false, 0, s.Path}};
    for (const Value& value : saved) {
        bool replaced = false;
        for (Value& existing : key->values)
            if (fuzz::SameName(existing.name, value.name)) {
                existing = {existing.name, value.integer, value.number, value.text};
                replaced = true;
            }
        if (!replaced)
            key->values.push_back(value);
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::filesystem::path file = fuzz::WriteMachineStore(text);
    const Reading before = fuzz::ReadRegistryReference(text);

    std::vector<std::string> problems;
    const flash::FlashSettings loaded = flash::LoadFlashSettings(problems);
    const std::string afterLoad = fuzz::ReadWholeFile(file).value_or("(no file)");
    if (before.badLine != 0) {
        CheckLoad(Expected{}, loaded, problems, "a store the format refuses");
        FUZZ_CHECK(afterLoad == text, "the settings load changed a store the format refuses");
        flash::SaveFlashSettings(loaded);
        FUZZ_CHECK(fuzz::ReadWholeFile(file) == std::string(text),
                   "the settings save changed a store the format refuses");
        return 0;
    }
    const Expected expected = Expect(before.Find(kKey));
    CheckLoad(expected, loaded, problems, "the load");
    if (before.Holds(kKey)) {
        FUZZ_CHECK(afterLoad == text, "the settings load changed a store that holds the key");
    } else {
        const Reading created = fuzz::ReadRegistryReference(afterLoad);
        std::vector<Key> keys = before.keys;
        keys.push_back(Key{kKey, {}});
        FUZZ_CHECK(
            created.badLine == 0 && created.keys == keys,
            "the settings load did not add the key, empty, to the other keys:\n" + afterLoad);
    }

    flash::SaveFlashSettings(loaded);
    const std::string afterSave = fuzz::ReadWholeFile(file).value_or("(no file)");
    const Reading saved = fuzz::ReadRegistryReference(afterSave);
    FUZZ_CHECK(saved.badLine == 0 && saved.keys == WithSaved(before.keys, loaded),
               "the settings save wrote other values than the five it saves:\n" + afterSave);
    problems.clear();
    const flash::FlashSettings reloaded = flash::LoadFlashSettings(problems);
    Expected again = expected;
    again.settings = loaded;
    std::erase_if(again.otherKind, [](const std::string& name) {
        return name != "KeyFile" && name != "ExpertCode";
    });
    CheckLoad(again, reloaded, problems, "the load of the saved settings");
    return 0;
}
