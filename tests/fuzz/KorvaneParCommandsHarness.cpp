// Korvane's 207x parameter-set file (".par", a command file whose parameter block holds the
// values), read by ReadParFile from a file on disk into a description of parameters, words and a
// key of its own, and saved by WriteParFile as the parameter editor saves it, against a reading of
// the block written here from its format (ReadBlock):
// - a file is taken exactly when that reading takes it, and every entry then holds the word the
//   block's last value line for its key gives (its raw word, and the physical value that word
//   stands for by the entry's factor), named by the file; an entry the block does not name keeps
//   its word and is not named;
// - a file refused is refused as that reading refuses it: at the same line (its number and its
//   text) for the same reason, or naming the parameter whose value is no word; nothing is taken
//   from it: every entry keeps its word and its marks;
// - a file taken, saved untouched, keeps its lines (up to a marker line behind the block, which a
//   save as a command file renews at the end) and reads to the same words;
// - values changed before the save are written in a notation that reads back to the same words,
//   and the other entries keep theirs; every comment the file's lines hold behind their first ';'
//   is still there behind a line's first ';' (a value rewritten keeps its comment).
//
// The input: a choice byte (bit 0: save as a command file, with the marker line), the number of
// changes (0 to 3, the low bits of a byte), for each an entry's index (a byte) and its new word
// (two bytes, high first), then the file.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LineFaults.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"
#include "tests/fuzz/WordNotationReference.h"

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

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The physical value a word stands for in an entry: word x factor, or with inverse scaling
// factor / word (0 for the word 0), as the float nearest to it.
float ScaledValue(const CfgEntry& entry, int word) {
    const double factor = entry.factor;
    if (!(entry.flags & cfg::kInverse))
        return static_cast<float>(factor * word);  // exact for the description's factors
    if (word == 0)
        return 0.0f;
    // The float nearest to factor / word: of the float the double quotient rounds to and its two
    // neighbours, the one whose product with the word (exact in a double) lies nearest the factor.
    float nearest = static_cast<float>(factor / word);
    for (const float beside : {std::nextafter(nearest, -std::numeric_limits<float>::infinity()),
                               std::nextafter(nearest, std::numeric_limits<float>::infinity())})
        if (std::fabs(static_cast<double>(beside) * word - factor) <
            std::fabs(static_cast<double>(nearest) * word - factor))
            nearest = beside;
    return nearest;
}

// What a read leaves in an entry: its word, whether the file named it, and whether its physical
// value is the one its word stands for.
struct Held {
    std::int64_t word;
    bool found;
    bool scaled = true;
    bool operator==(const Held&) const = default;
};

Held HeldIn(const CfgEntry& entry) {
    const auto word = static_cast<std::int16_t>(entry.raw);
    return {word, (entry.flags & cfg::kFound) != 0,
            entry.value.AsFloat() == ScaledValue(entry, word)};
}

std::vector<Held> HeldBy(const korvane::TCfgInfo& set) {
    std::vector<Held> held;
    for (const CfgEntry& entry : set.entries)
        held.push_back(HeldIn(entry));
    return held;
}

// Gives every entry a word of its own before a read, which an entry the file does not name keeps.
void GiveWords(korvane::TCfgInfo& set) {
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        CfgEntry& entry = set.entries[i];
        const auto word = static_cast<std::int16_t>(i * 7 - 20);
        entry.raw = static_cast<std::uint16_t>(word);
        entry.value = korvane::TypedNumber::Float(ScaledValue(entry, word));
    }
}

// The first entry whose word or mark differs from `expected`, with both, or "".
std::string FirstDifference(const korvane::TCfgInfo& set, const std::vector<Held>& expected) {
    for (std::size_t i = 0; i < set.entries.size() && i < expected.size(); ++i) {
        const Held held = HeldIn(set.entries[i]);
        if (held != expected[i])
            return set.entries[i].key + " holds " + std::to_string(held.word) +
                   (held.found ? " (named)" : "") + (held.scaled ? "" : " with another value") +
                   " for " + std::to_string(expected[i].word) +
                   (expected[i].found ? " (named)" : "");
    }
    return "";
}

// The block's reading: the word of every key it names (of a key named more than once, the last),
// or why the file is refused.
struct BlockReading {
    std::map<std::string, int> words;
    std::optional<txt::Refusal> refusal;
};

txt::Refusal LineFault(const std::vector<std::string>& lines, std::size_t number, int why) {
    return {fuzz::LineFaultReference(number, lines[number - 1], why), txt::RefusalKind::FileFault};
}

// Whether a line is written as a value: behind an optional 'M' (either case), a digit, '[' or the
// first character of a number in another notation ('-', '+', '.').
bool WrittenAsValue(std::string_view line) {
    if (!line.empty() && (line[0] == 'm' || line[0] == 'M'))
        line.remove_prefix(1);
    return !line.empty() && ((line[0] >= '0' && line[0] <= '9') ||
                             std::string_view("[-+.").find(line[0]) != std::string_view::npos);
}

// What a command line of the block (in upper case) selects: the key whose value follows, with
// `inLine` where I, K or T carries it behind '[' in the line itself; or the fault of a line that
// selects nothing. `address` is the address the last address line left.
struct Command {
    std::string key;
    bool inLine = false;
    int fault = 0;
};

std::string AddressKey(long address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04lX", address);
    return text;
}

Command ReadCommand(const std::string& line, long& address, const std::vector<CfgEntry>& entries) {
    namespace f = korvane::line_fault;
    if (line.empty())
        return {.fault = f::kEmpty};
    if (line[0] == ' ' || line[0] == '\t')
        return {.fault = f::kLeadingBlank};
    // The first word (up to a blank, a tab or a comment) that is a key of the description.
    const std::string first = line.substr(0, line.find_first_of(" \t;"));
    for (const CfgEntry& entry : entries)
        if (Upper(entry.key) == first)
            return {entry.key};
    // An address: L with a decimal number, or L[ with a hexadecimal one, as the C library reads
    // a number at the start of a text; J and % the one 2 above or below the current address.
    const auto select = [&](long target) {
        if (target < 0 || target > 0xFFFF)
            return Command{.fault = f::kAddressBeyond};
        address = target;
        return Command{AddressKey(address)};
    };
    const char* rest = line.c_str() + 1;
    switch (line[0]) {
        case 'L': {
            const bool hex = *rest == '[';
            const char* number = hex ? rest + 1 : rest;
            char* end = nullptr;
            errno = 0;
            const long target = std::strtol(number, &end, hex ? 16 : 10);
            if (end == number)
                return {.fault = f::kNoCommand};
            return errno == ERANGE ? Command{.fault = f::kAddressBeyond} : select(target);
        }
        case 'J':
            return select(address + 2);
        case '%':
            return select(address - 2);
        case 'F':
        case 'Y':
            if (*rest < '0' || *rest > '9')
                return {.fault = f::kNoCommand};
            return {line[0] + std::to_string(std::strtol(rest, nullptr, 10))};
        case 'I':
        case 'K':
        case 'T':
            return {std::string(1, line[0]), *rest == '['};
        default:
            return {.fault = f::kNoCommand};
    }
}

// The parameter block of a 207x parameter-set file read as its format says: the block opens at
// the first line beginning with "P=" and ends at the next beginning with '='; inside it, ';' lines
// are comments, a line beginning with U is the closing command, which must come before the end,
// and every other line is a command line followed by its value line (comment lines between):
// an optional M, then a word in the notation. Letters in either case.
BlockReading ReadBlock(const std::vector<std::string>& lines,
                       const std::vector<CfgEntry>& entries) {
    namespace f = korvane::line_fault;
    const auto refused = [](txt::Refusal why) { return BlockReading{{}, std::move(why)}; };
    std::size_t read = 0;
    while (true) {
        if (read == lines.size())
            return refused({fuzz::KorvaneLanguage().Text(13280), txt::RefusalKind::FileFault});
        const std::string line = Upper(lines[read++]);
        // An editor's UTF-8 signature before the opening or an end line hides it.
        if (line.starts_with(korvane::kByteOrderMark)) {
            const std::string behind = line.substr(korvane::kByteOrderMark.size());
            if (behind.starts_with("P=") || behind.starts_with("="))
                return refused(LineFault(lines, read, f::kByteOrderMark));
        }
        if (line.starts_with("P="))
            break;
        if (line.starts_with("="))
            return refused(LineFault(lines, read, f::kClosedBeforeOpened));
    }
    const std::size_t opening = read;
    BlockReading block;
    long address = 0;
    bool closed = false;
    while (read < lines.size()) {
        const std::string line = Upper(lines[read++]);
        const std::size_t number = read;
        if (line.starts_with(";"))
            continue;
        // The drive takes no line that holds a NUL: the line sent is not the one the file shows.
        if (line.find('\0') != std::string::npos)
            return refused(LineFault(lines, number, f::kHoldsNul));
        if (line.starts_with("="))
            return closed ? block : refused(LineFault(lines, number, f::kNoClosingCommand));
        if (line.starts_with("U")) {
            closed = true;
            continue;
        }
        const Command command = ReadCommand(line, address, entries);
        if (command.key.empty())
            return refused(LineFault(lines, number, command.fault));
        fuzz::WrittenWord value;
        if (command.inLine) {
            value = fuzz::ReadWrittenWord(std::string_view(line).substr(1));
        } else {
            do {
                if (read == lines.size())
                    return refused(LineFault(lines, number, f::kNoValueLine));
            } while (lines[read++].starts_with(";"));
            // A line not written as a value (another command, the closing command, an empty
            // line) leaves the command line without its value.
            if (!WrittenAsValue(lines[read - 1]))
                return refused(LineFault(lines, number, f::kNoValueLine));
            if (lines[read - 1].find('\0') != std::string::npos)
                return refused(LineFault(lines, read, f::kHoldsNul));
            const std::string valueLine = Upper(lines[read - 1]);
            value = fuzz::ReadWrittenWord(
                std::string_view(valueLine).substr(valueLine.starts_with("M")));
        }
        if (!value.word)
            return refused({command.key, value.beyond ? txt::RefusalKind::BeyondTheField
                                                      : txt::RefusalKind::Plain});
        block.words[command.key] = *value.word;
    }
    return refused(LineFault(lines, opening, f::kNotClosed));
}

// What the entries hold after a read the block's reading takes: the words it names, named; the
// others the words they held (`before`).
std::vector<Held> HeldAfter(const BlockReading& block, const korvane::TCfgInfo& set,
                            const std::vector<Held>& before) {
    std::vector<Held> held = before;
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        held[i].found = false;
        if (const auto named = block.words.find(set.entries[i].key); named != block.words.end())
            held[i] = {named->second, true};
    }
    return held;
}

std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kParameterSetFiles, lines),
               "the saved file is not read");
    return lines;
}

// Reads the file at `path` into `set` and checks the read against the block's reading of its
// lines; the reading.
BlockReading ReadAndCheck(korvane::TCfgInfo& set, const std::string& path, const char* which) {
    const std::vector<std::string> lines = FileLines(path);
    const BlockReading block = ReadBlock(lines, set.entries);
    const std::vector<Held> before = HeldBy(set);
    const korvane::ParFileReading read = set.ReadParFile(path);
    if (block.refusal) {
        FUZZ_CHECK(!read, std::string(which) +
                              " is taken, which its format refuses: " + block.refusal->reason);
        FUZZ_CHECK(
            read.Why().reason == block.refusal->reason && read.Why().kind == block.refusal->kind,
            std::string(which) + " is refused as \"" + read.Why().reason + "\", not as \"" +
                block.refusal->reason + "\"");
        FUZZ_CHECK(HeldBy(set) == before, "a refused file changed an entry's word or marks");
        return block;
    }
    FUZZ_CHECK(static_cast<bool>(read), std::string(which) + " is refused: " + read.Why().reason);
    const std::vector<Held> expected = HeldAfter(block, set, before);
    FUZZ_CHECK(HeldBy(set) == expected,
               std::string(which) + " is read to other words: " + FirstDifference(set, expected));
    return block;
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
        if (opened && !line.empty() && line[0] == '=')
            behind = true;
        opened = opened || Upper(line).starts_with("P=");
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
    const BlockReading first = ReadAndCheck(set, path, "the file");
    if (first.refusal)
        return 0;
    const std::vector<Held> opened = HeldBy(set);

    // Saved untouched: the file's lines stay; it reads to the same words.
    FUZZ_CHECK(set.WriteParFile(path, asCommandFile), "an untouched save failed");
    const std::vector<std::string> saved = FileLines(path);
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
        FUZZ_CHECK(!saved.empty() && saved.back().starts_with(language.Text(13051)),
                   "a save as a command file does not end with the marker line");
    }
    GiveWords(set);
    ReadAndCheck(set, path, "the file saved untouched");
    FUZZ_CHECK(HeldBy(set) == opened,
               "the file saved untouched reads to other words: " + FirstDifference(set, opened));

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
    ReadAndCheck(set, path, "the file saved with changed values");
    FUZZ_CHECK(HeldBy(set) == expected,
               "the file saved with changed values reads to other words: " +
                   FirstDifference(set, expected));
    if (!asCommandFile) {
        const std::vector<std::string> kept = Comments(KeptLines(lines, language.Text(13050)));
        const std::vector<std::string> held = Comments(FileLines(path));
        std::vector<std::string> lost;
        std::set_difference(kept.begin(), kept.end(), held.begin(), held.end(),
                            std::back_inserter(lost));
        FUZZ_CHECK(lost.empty(), "a save of changed values lost the comment \"" +
                                     (lost.empty() ? "" : lost.front()) + "\"");
    }
    return 0;
}
