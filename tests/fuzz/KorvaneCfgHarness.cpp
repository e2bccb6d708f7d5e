// Korvane's drive descriptions: a 207x configuration file (".cfg", profile text) or a binary
// description image (".cnf"), loaded into TCfgInfo. Every entry loaded is written as the
// configuration editor writes it (FormatCnfFields) and read back (ParseCnfFields) to an entry that
// writes the same text again: a description saved opens to the same entries. An entry whose
// limit could not be read back is not written at all.
//
// The input: one choice byte (even: a .cfg file, odd: a .cnf image; bit 1: every entry, not only
// the shown ones), then the file.

#include <string>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    const bool image = choice & 1;
    const bool takeAll = choice & 2;
    const std::string path =
        fuzz::WriteScratchFile(image ? "drive.cnf" : "drive.cfg", input.Rest()).string();

    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    settings.Session.Choose(1, 2075);
    korvane::TCfgInfo description(settings);
    const int loaded = description.LoadCnf(path, takeAll);
    FUZZ_CHECK(loaded == 0 || loaded == (image ? 1 : 2), "an unknown load result");
    FUZZ_CHECK((loaded == 0) == (description.Count() > 0) || image,
               "a description without entries was taken, or one with entries refused");
    for (const korvane::CfgEntry& entry : description.entries) {
        const std::optional<std::string> written = korvane::FormatCnfFields(entry);
        if (!written)
            continue;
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
