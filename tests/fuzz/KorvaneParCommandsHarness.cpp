// Korvane's 207x parameter-set file (".par", a command file whose parameter block holds the
// values), read by ReadParFile from a file on disk into a description of parameters, words and a
// key of its own, and saved by WriteParFile as the parameter editor saves it:
// - a file taken, saved untouched, keeps its lines (up to a marker line behind the block, which a
//   save as a command file renews at the end) and opens to the same words and the same entries
//   named;
// - values changed before the save are written in a notation that reads back to the same words,
//   and the other entries keep theirs; every comment the file's lines hold behind their first ';'
//   is still there behind a line's first ';' (a value rewritten keeps its comment);
// - a file refused is refused naming a line of the file (its number and its text) or a parameter
//   the block names, and nothing is taken from it: every entry keeps its word and its marks.
//
// The input: a choice byte (bit 0: save as a command file, with the marker line), the number of
// changes (0 to 3, the low bits of a byte), for each an entry's index (a byte) and its new word
// (two bytes, high first), then the file.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "korvane/drive/EntryScaling.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"

namespace {

using korvane::CfgEntry;
namespace cfg = korvane::cfg;

// The entries of a 207x description: named parameters, words by address (one scaled by half a
// unit, one by inverse scaling), and keys of their own that begin as commands do.
std::vector<CfgEntry> Description() {
    const struct {
        const char* key;
        float factor;
        std::uint32_t flags;
    } keys[] = {
        {"F0", 1.0f, 0},   {"F3", 0.5f, 0},   {"F31", 1.0f, 0},  {"Y0", 1.0f, 0},
        {"Y1", 1.0f, 0},   {"I", 1.0f, 0},    {"K", 1.0f, 0},    {"T", 1.0f, 0},
        {"0B30", 1.0f, 0}, {"0B32", 1.0f, 0}, {"0E30", 0.5f, 0}, {"0E32", 100.0f, cfg::kInverse},
        {"A1", 1.0f, 0},   {"IMAX", 1.0f, 0},
    };
    std::vector<CfgEntry> entries;
    for (const auto& k : keys) {
        CfgEntry entry;
        entry.key = k.key;
        entry.text = std::string(k.key) + " text";
        entry.flags = k.flags | cfg::kShown;
        entry.factor = k.factor;
        entry.min = korvane::TypedNumber::Float(-100.0f);
        entry.max = korvane::TypedNumber::Float(1000.0f);
        entry.type = 'g';
        entries.push_back(entry);
    }
    return entries;
}

// What a read leaves in an entry: its word and whether the file named it.
struct Held {
    std::int64_t word;
    bool found;
    bool operator==(const Held&) const = default;
};

// Gives every entry a word of its own before a read, which an entry the file does not name keeps.
void GiveWords(korvane::TCfgInfo& set) {
    for (std::size_t i = 0; i < set.entries.size(); ++i)
        korvane::SetEntryWord(set.entries[i], static_cast<std::int64_t>(i) * 7 - 20);
}

// The first entry whose word or mark differs from `expected`, with both, or "".
std::string FirstDifference(const korvane::TCfgInfo& set, const std::vector<Held>& expected) {
    for (std::size_t i = 0; i < set.entries.size() && i < expected.size(); ++i) {
        const CfgEntry& entry = set.entries[i];
        const Held held{korvane::EntryWord(entry), (entry.flags & cfg::kFound) != 0};
        if (held != expected[i])
            return entry.key + " holds " + std::to_string(held.word) +
                   (held.found ? " (named)" : "") + " for " + std::to_string(expected[i].word) +
                   (expected[i].found ? " (named)" : "");
    }
    return "";
}

std::vector<Held> HeldBy(const korvane::TCfgInfo& set) {
    std::vector<Held> held;
    for (const CfgEntry& entry : set.entries)
        held.push_back({korvane::EntryWord(entry), (entry.flags & cfg::kFound) != 0});
    return held;
}

// The lines a save keeps of the file: all of them, up to the first line behind the block's end
// line (the first line beginning with '=' behind the first beginning with "P=") that holds the
// marker text.
std::vector<std::string> KeptLines(const std::vector<std::string>& lines,
                                   const std::string& marker) {
    std::vector<std::string> kept;
    bool opened = false;
    bool behind = false;
    for (const std::string& line : lines) {
        if (behind && line.find(marker) != std::string::npos)
            break;
        kept.push_back(line);
        std::string upper = line;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (opened && !line.empty() && line[0] == '=')
            behind = true;
        opened = opened || upper.starts_with("P=");
    }
    return kept;
}

// The comments of `lines`: what stands from the first ';' of each line that does not begin with
// one, in order.
std::vector<std::string> Comments(const std::vector<std::string>& lines) {
    std::vector<std::string> comments;
    for (const std::string& line : lines)
        if (const std::size_t at = line.find(';'); at != std::string::npos && at > 0)
            comments.push_back(line.substr(at));
    std::sort(comments.begin(), comments.end());
    return comments;
}

// Whether `key` is a key a command line of a block selects: an address ("%04X"), F or Y with a
// number, I, K or T, or a key of the description.
bool NamesAParameter(const korvane::TCfgInfo& set, const std::string& key) {
    if (set.FindEntryByName(nullptr, key) >= 0 || key == "I" || key == "K" || key == "T")
        return true;
    if (key.size() == 4 && key.find_first_not_of("0123456789ABCDEF") == std::string::npos)
        return true;
    return key.size() >= 2 && (key[0] == 'F' || key[0] == 'Y') &&
           key.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Checks a refused read: it names a line of the file by its number and text, or a parameter the
// block names.
void CheckRefusal(const korvane::TCfgInfo& set, const txt::Refusal& why,
                  const std::vector<std::string>& lines) {
    if (why.kind != txt::RefusalKind::FileFault) {
        FUZZ_CHECK(NamesAParameter(set, why.reason),
                   "a value refused naming no parameter: \"" + why.reason + "\"");
        return;
    }
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    if (why.reason == language.Text(13280))  // no block
        return;
    std::size_t number = 0;
    std::sscanf(why.reason.c_str(), "Line %zu", &number);
    FUZZ_CHECK(number >= 1 && number <= lines.size(),
               "a refusal names no line of the file: " + why.reason);
    namespace f = korvane::line_fault;
    bool named = false;
    for (const int reason : {f::kByteOrderMark, f::kLeadingBlank, f::kNoCommand, f::kEmpty,
                             f::kAddressBeyond, f::kNoValueLine, f::kNoClosingCommand,
                             f::kNotClosed, f::kClosedBeforeOpened, f::kHoldsNul})
        named = named ||
                why.reason == korvane::LineFaultText(language, {number, lines[number - 1], reason});
    FUZZ_CHECK(named, "a refusal names line " + std::to_string(number) +
                          " by another text: " + why.reason);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const bool asCommandFile = input.Byte() & 1;
    struct Change {
        std::size_t index;
        std::int16_t word;
    };
    std::vector<Change> changes(input.Byte() & 3);
    for (Change& change : changes) {
        change.index = input.Byte();
        change.word = static_cast<std::int16_t>(input.Word());
    }
    const std::string content(input.Rest());
    const std::string path = fuzz::WriteScratchFile("set.par", content).string();
    std::vector<std::string> lines;
    if (txt::ReadTextLines(path, korvane::kParameterSetFiles, lines))
        return 0;

    korvane::TSystemSettings settings;
    settings.Session.SelectFamilyOf(2075);
    korvane::TCfgInfo set(settings, &fuzz::KorvaneHost());
    set.entries = Description();
    // Words held before the read, which a refused read leaves as they are.
    GiveWords(set);
    const std::vector<Held> before = HeldBy(set);

    const korvane::ParFileReading read = set.ReadParFile(path);
    if (!read) {
        CheckRefusal(set, read.Why(), lines);
        FUZZ_CHECK(HeldBy(set) == before, "a refused file changed an entry's word or marks");
        return 0;
    }
    const std::vector<Held> opened = HeldBy(set);

    // Saved untouched: the file's lines stay; it opens to the same words.
    FUZZ_CHECK(set.WriteParFile(path, asCommandFile), "an untouched save failed");
    std::vector<std::string> saved;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kParameterSetFiles, saved),
               "the saved file is not read");
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    if (!asCommandFile) {
        const std::vector<std::string> kept = KeptLines(lines, language.Text(13050));
        std::size_t at = 0;
        while (at < saved.size() && at < kept.size() && saved[at] == kept[at])
            ++at;
        FUZZ_CHECK(saved == kept, "an untouched save changed the file's lines from line " +
                                      std::to_string(at + 1) + ": \"" +
                                      (at < kept.size() ? kept[at] : "") + "\" saved as \"" +
                                      (at < saved.size() ? saved[at] : "") + "\"");
    } else {
        FUZZ_CHECK(!saved.empty() && saved.back().starts_with(language.Text(13050)),
                   "a save as a command file does not end with the marker line");
    }
    GiveWords(set);
    const korvane::ParFileReading reopened = set.ReadParFile(path);
    FUZZ_CHECK(static_cast<bool>(reopened),
               "the file saved untouched is refused: " + reopened.Why().reason);
    FUZZ_CHECK(HeldBy(set) == opened,
               "the file saved untouched opens to other words: " + FirstDifference(set, opened));

    // Changed values: saved in a notation that reads back to the same words.
    std::vector<Held> expected = opened;
    for (const Change& change : changes) {
        const std::size_t index = change.index % set.entries.size();
        set.SetEntryRaw(static_cast<int>(index), change.word);
        set.entries[index].flags |= cfg::kChanged;
        expected[index] = {change.word, true};
    }
    FUZZ_CHECK(set.WriteParFile(path, asCommandFile), "a save of changed values failed");
    GiveWords(set);
    const korvane::ParFileReading changed = set.ReadParFile(path);
    FUZZ_CHECK(static_cast<bool>(changed),
               "the file saved with changed values is refused: " + changed.Why().reason);
    FUZZ_CHECK(HeldBy(set) == expected,
               "the file saved with changed values opens to other words: " +
                   FirstDifference(set, expected));
    if (!asCommandFile) {
        std::vector<std::string> changedLines;
        FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kParameterSetFiles, changedLines),
                   "the file saved with changed values is not read");
        const std::vector<std::string> kept = Comments(KeptLines(lines, language.Text(13050)));
        const std::vector<std::string> held = Comments(changedLines);
        std::vector<std::string> lost;
        std::set_difference(kept.begin(), kept.end(), held.begin(), held.end(),
                            std::back_inserter(lost));
        FUZZ_CHECK(lost.empty(), "a save of changed values lost the comment \"" +
                                     (lost.empty() ? "" : lost.front()) + "\"");
    }
    return 0;
}
