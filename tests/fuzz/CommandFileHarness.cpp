// Korvane's command files (".kom"): split into the parameter part and the program part for the
// editors and joined again untouched, a command file keeps its lines: those of a file the program
// marked as its own come back as they were, the marker line renewed; and the split and the check
// for a whole parameter block read the block's lines alike.

#include <string>
#include <vector>

#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

// The English language, loaded once.
korvane::TSprache& Language() {
    static rt::ManualLoop loop;
    static rt::ScriptedInteraction services;
    static korvane::TSystemSettings settings;
    static const bool named = [] {
        const std::string ini = (fuzz::ScratchFolder() / "Korvane.ini").string();
        settings.Profile.UseSettingsFile(ini);
        os::WriteProfileString(ini, "System", "SprachDll",
                               std::string(SUITE_SOURCE_DIR) + "/korvane/languages/englisch.lng");
        return true;
    }();
    (void)named;
    static korvane::TSprache language(nullptr, loop, services, settings);
    return language;
}

bool StartsWithNoCase(const std::string& line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::TSprache& language = Language();
    const std::string path =
        fuzz::WriteScratchFile("commands.kom", fuzz::Text(data, size)).string();
    std::vector<std::string> lines;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kCommandFiles, lines),
               "the command file was not read");

    const korvane::CommandSplit split = korvane::SplitCommandFile(&language, path);
    FUZZ_CHECK(static_cast<bool>(split),
               "the command file was not split: " + split.error.message());
    std::vector<std::string> para;
    FUZZ_CHECK(!txt::ReadTextLines(split.parts.para, korvane::kCommandFiles, para),
               "the parameter part was not read");
    const std::string marker = language.Text(13050);
    bool marked = false;
    bool start = false, end = false, store = false;
    for (const std::string& line : lines) {
        marked = marked || (!marker.empty() && line.starts_with(marker));
        start = start || StartsWithNoCase(line, "P=");
        end = end || StartsWithNoCase(line, "=P");
        store = store || StartsWithNoCase(line, "U1");
    }
    // A whole block: the parameter part ends at the line that closes it.
    if (start && end && store)
        FUZZ_CHECK(!para.empty() && StartsWithNoCase(para.back(), "=P") &&
                       (!marked || std::equal(para.begin(), para.end(), lines.begin())),
                   "the parameter part does not end at the block's end line");

    FUZZ_CHECK(korvane::JoinCommandFile(&language, path, split.parts.para, split.parts.prog),
               "the command file was not joined");
    std::vector<std::string> joined;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kCommandFiles, joined),
               "the joined command file was not read");
    if (!marked || !(start && end && store))
        return 0;
    std::vector<std::string> expected = lines;
    for (std::string& line : expected)
        if (line.starts_with(marker)) {
            line = language.Text(13051);
            break;
        }
    FUZZ_CHECK(joined.size() == expected.size() &&
                   std::equal(joined.begin(), joined.end(), expected.begin(),
                              [&](const std::string& a, const std::string& b) {
                                  return a == b || (a.starts_with(marker) && b.starts_with(marker));
                              }),
               "the command file joined untouched lost or changed lines");
    return 0;
}
