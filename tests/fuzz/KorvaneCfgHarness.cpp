// Korvane's drive descriptions: a 207x configuration file (".cfg", profile text) or a binary
// description image (".cnf"), loaded into TCfgInfo, against readings written here from the
// formats:
// - a configuration file gives the entries a reading of its values gives (ProfileReference, the
//   eight ';'-separated fields of each [Parameter] and [Variable] key in their order): its text
//   whole (up to 39 characters), its unit (up to 8), address, flags and type, and only the shown
//   ones unless every entry is asked for;
// - every entry loaded is written as the configuration editor writes it (FormatCnfFields) as
//   fields that give the entry's text whole (a ';', a line break or a NUL in it as a blank, which a
//   field cannot hold), its unit, address, flags and type, and read back (ParseCnfFields) to an
//   entry that writes the same text again: a description saved opens to the same entries. An entry
//   whose limit could not be read back is not written at all.
//
// The input: one choice byte (even: a .cfg file, odd: a .cnf image; bit 1: every entry, not only
// the shown ones), then the file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/ProfileReference.h"

namespace {

constexpr std::uint32_t kShown = 0x10000;

// An entry as the fields of a configuration value give it.
struct Fields {
    std::string key;
    std::string text;
    std::string unit;
    std::uint16_t address = 0;
    std::uint32_t flags = 0;
    char type = '\0';
    bool operator==(const Fields&) const = default;
};

std::vector<std::string> Split(const std::string& value) {
    std::vector<std::string> fields = fuzz::CfgFields(value);
    fields.resize(std::max<std::size_t>(fields.size(), 8));
    return fields;
}

// The value of `key`: the text (up to 39 characters), the drive address and the flags in
// hexadecimal, the unit (up to 8 characters) and the type letter.
Fields Read(const std::string& key, const std::string& value) {
    const std::vector<std::string> fields = Split(value);
    return {key,
            fields[0].substr(0, 39),
            fields[2].substr(0, 8),
            static_cast<std::uint16_t>(std::strtoul(fields[1].c_str(), nullptr, 16)),
            static_cast<std::uint32_t>(std::strtoul(fields[6].c_str(), nullptr, 16)),
            fields[7].empty() ? '\0' : fields[7][0]};
}

Fields Held(const korvane::CfgEntry& entry) {
    return {entry.key, entry.text, entry.unit, entry.address, entry.flags, entry.type};
}

// The entries of a 207x configuration file: [Parameter] F0 to F31, I, K, T, Y0, Y1, then
// [Variable] by the word addresses 0B30 to 0EFE; a key without a value gives none.
std::vector<Fields> Entries(const fuzz::ProfileReference& file, bool takeAll) {
    std::vector<std::pair<const char*, std::string>> keys;
    for (int i = 0; i <= 31; ++i)
        keys.emplace_back("Parameter", "F" + std::to_string(i));
    for (const char* key : {"I", "K", "T", "Y0", "Y1"})
        keys.emplace_back("Parameter", key);
    for (unsigned address = 0x0B30; address <= 0x0EFE; address += 2) {
        char key[8];
        std::snprintf(key, sizeof key, "%04X", address);
        keys.emplace_back("Variable", key);
    }
    std::vector<Fields> entries;
    for (const auto& [section, key] : keys) {
        const std::string value = file.Value(section, key).value_or("");
        if (value.empty())
            continue;
        Fields entry = Read(key, value);
        if ((entry.flags & kShown) || takeAll)
            entries.push_back(entry);
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    const bool image = choice & 1;
    const bool takeAll = choice & 2;
    const std::string_view file = input.Rest();
    const std::string path =
        fuzz::WriteScratchFile(image ? "drive.cnf" : "drive.cfg", file).string();

    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    settings.Session.Choose(1, 2075);
    korvane::TCfgInfo description(settings);
    const int loaded = description.LoadCnf(path, takeAll);
    FUZZ_CHECK(loaded == 0 || loaded == (image ? 1 : 2), "an unknown load result");
    FUZZ_CHECK((loaded == 0) == (description.Count() > 0) || image,
               "a description without entries was taken, or one with entries refused");
    if (!image) {
        const std::vector<Fields> expected = Entries(fuzz::ProfileReference(file), takeAll);
        FUZZ_CHECK(description.entries.size() == expected.size(),
                   "the file gives " + std::to_string(expected.size()) + " entries, " +
                       std::to_string(description.entries.size()) + " were loaded");
        for (std::size_t i = 0; i < expected.size(); ++i)
            FUZZ_CHECK(Held(description.entries[i]) == expected[i],
                       "the entry " + expected[i].key + " is loaded otherwise than its value " +
                           "gives: \"" + description.entries[i].text + "\"");
    }
    for (const korvane::CfgEntry& entry : description.entries) {
        const std::optional<std::string> written = korvane::FormatCnfFields(entry);
        if (!written)
            continue;
        Fields expected = Held(entry);
        expected.text = fuzz::AsCfgField(entry.text).substr(0, 39);
        expected.unit = fuzz::AsCfgField(entry.unit);
        FUZZ_CHECK(Read(entry.key, *written) == expected,
                   "the entry " + entry.key + " is written as other fields: " + *written);
        korvane::TCfgInfo reread(settings);
        reread.ParseCnfFields(*written, entry.key, true);
        FUZZ_CHECK(reread.Count() == 1, "the entry written for " + entry.key + " is not read back");
        const korvane::CfgEntry& back = reread.entries.front();
        FUZZ_CHECK(
            back.address == entry.address && back.type == entry.type && back.flags == entry.flags,
            "the entry written for " + entry.key + " reads back otherwise: " + *written);
        FUZZ_CHECK(korvane::FormatCnfFields(back) == written,
                   "the entry written for " + entry.key + " writes back otherwise: " + *written);
    }
    return 0;
}
