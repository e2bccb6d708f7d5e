// Korvane's 208x parameter-set file (".par"): the profile form with [Kopf] and the older column
// form, read by ReadParFile from a file on disk into a description of constants and data-set
// values of every type, and saved by WriteParFile as the parameter editor saves it:
// - a file taken, saved untouched, opens to the same typed values and, off line, to the same
//   identity of the drive (model, ratings, baud rate, firmware text);
// - values changed before the save open as they were set;
// - a file refused is refused naming a parameter of the description, a header key the file gives
//   with its text, the rated voltages, or the rated voltage of its "nennspg" value against its
//   header's, and nothing is taken from it: the entries and the drive's identity stay as they
//   were;
// - one value text gives one entry the same value in both forms, or the same refusal, and that is
//   the value its text gives by the strict rule (StrictNumber: 0 or 1 for a bit, a whole number
//   for an integer, a number within the float's range for a real), or a refusal where the text is
//   no such number.
//
// The input: a choice byte (bit 0: a drive is connected; bits 1 and 2: the number of changes;
// bits 3 to 7: the entry of the value text), each change as an entry's index (a byte) and four
// bytes of its value, the value text up to the first LF, then the file.

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "korvane/drive/DriveSession.h"
#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/os/ProfileFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"
#include "tests/fuzz/StrictNumber.h"

namespace {

using korvane::CfgEntry;
using korvane::TypedNumber;
namespace cfg = korvane::cfg;

// An entry of the description: its variable name and id (VariableNameTable), its group, its type
// and the word a column-form row gives it (the 208x location of the variable, moved to its data
// set: set 1 + 0x150, set 2 + 0xE0, set 3 + 0x70, set 4 as it stands) with the bits it holds.
struct Described {
    const char* key;
    std::uint16_t id;
    std::uint32_t group;
    char type;
    std::uint16_t address = 0;
    std::uint16_t mask = 0;
};

// The description: the two constants that travel in the header, constants of each type, the
// rated voltage and the pulse frequency (read by index), data-set values of each type, and a
// current the column form gives in percent.
constexpr Described kDescription[] = {
    {"nennstrom", 1, cfg::kConstant, 'g'},
    {"dynstrom", 2, cfg::kConstant, 'f'},
    {"fmaxabs", 30, cfg::kConstant, 'f', 0xB60E},
    {"busadr", 42, cfg::kConstant, 'g', 0xB63E},
    {"passwort", 38, cfg::kConstant, 'g', 0xB610},
    {"nennspg", 43, cfg::kConstant, 'g', 0xB63C},
    {"dreh", 47, cfg::kDataSet1, 'b', 0xB642 + 0x150, 0x0200},
    {"haltzeit", 84, cfg::kDataSet1, 'f', 0xB676 + 0x150},
    {"haltzeit", 84, cfg::kDataSet4, 'f', 0xB676},
    {"hrampe1", 48, cfg::kDataSet2, 'f', 0xB660 + 0xE0},
    {"pfreq", 91, cfg::kDataSet4, 'g', 0xB646},
    {"imax", 80, cfg::kDataSet3, 'f', 0xB67C + 0x70, 0x00FF},
};
// The entries whose value both forms read by the same rule, without a conversion of their own.
constexpr std::size_t kPlainEntries[] = {2, 3, 4, 6, 7, 9};

std::vector<CfgEntry> Description() {
    std::vector<CfgEntry> entries;
    for (const Described& d : kDescription) {
        CfgEntry entry;
        entry.key = d.key;
        entry.address = d.id;
        entry.flags = d.group | cfg::kShown;
        entry.type = d.type;
        entry.factor = 1.0f;
        entry.value = TypedNumber::Int(17);
        entries.push_back(entry);
    }
    return entries;
}

// The whole number a text gives by the strict rule, within int; nothing for any other text.
std::optional<int> StrictInt(const std::string& text) {
    const std::optional<fuzz::Number> number = fuzz::StrictNumber(text, false);
    if (!number || !number->whole || number->value < INT_MIN || number->value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number->value);
}

// What a read may change: each entry's value, type and marks, and the drive's identity.
using Identity = std::tuple<int, int, int, float, int, std::string>;
struct Held {
    std::vector<std::tuple<TypedNumber, char, std::uint32_t>> entries;
    Identity identity;
    bool operator==(const Held&) const = default;
};

Held HeldBy(const korvane::TCfgInfo& set, const korvane::TSystemSettings& settings) {
    Held held;
    for (const CfgEntry& entry : set.entries)
        held.entries.emplace_back(entry.value, entry.type, entry.flags);
    const korvane::DriveSession& s = settings.Session;
    held.identity = {s.ModelNumber,  s.RatedVoltage, s.RatedCurrentCode,
                     s.RatedCurrent, s.LinkBaudRate, s.FirmwareText.Get()};
    return held;
}

// The values a file carries, by type, as a save writes them: every entry's but those of the two
// constants that travel in the header as "Inenn" and "Idyn".
std::vector<std::tuple<TypedNumber, char>> Carried(const korvane::TCfgInfo& set) {
    std::vector<std::tuple<TypedNumber, char>> carried;
    for (const CfgEntry& entry : set.entries)
        if (entry.key != "nennstrom" && entry.key != "dynstrom")
            carried.emplace_back(entry.value, entry.type);
    return carried;
}

// Checks a refused read: it names a parameter of the description, a header key with the text the
// file gives it, the rated voltages, or a variable without a place.
void CheckRefusal(const txt::Refusal& why, const std::string& path) {
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    bool named = false;
    if (why.kind != txt::RefusalKind::FileFault) {
        for (const Described& d : kDescription)
            named = named || why.reason == d.key;
        FUZZ_CHECK(named, "a value refused naming no parameter: \"" + why.reason + "\"");
        return;
    }
    const os::ProfileIndex file(path);
    for (const char* key : {"Umrichter", "Unenn", "Inenn", "Baudrate", "Idyn"})
        if (const std::string* text = file.Find("Kopf", key))
            named = named || why.reason == language.Format(13287, {std::string(key), *text});
    for (const Described& d : kDescription)
        named = named || why.reason == language.Format(13282, {std::string(d.key)});
    named = named || why.reason.find(" V ") != std::string::npos;  // the rated voltages
    // The rated voltage of the "nennspg" value (a step 0 .. 2 of 230, 400, 440 V) against the
    // header's.
    const std::string* header = file.Find("Kopf", "Unenn");
    const std::string* given = file.Find("Grenzwerte", "nennspg");
    const std::optional<int> headerVolts = header ? StrictInt(*header) : std::nullopt;
    const std::optional<int> step = given ? StrictInt(*given) : std::nullopt;
    if (headerVolts && step && *step >= 0 && *step <= 2)
        named = named || why.reason ==
                             language.Format(13300, {"nennspg", *step,
                                                     korvane::kRatedVoltages[*step], *headerVolts});
    FUZZ_CHECK(named, "a file refused for a reason that names nothing it holds: " + why.reason);
}

// The value `bytes` give an entry of `type`, as the editor sets one: 0 or 1, any int (the rated
// voltage one of its three steps), or a finite float.
std::optional<TypedNumber> ChangedValue(std::uint32_t bytes, const CfgEntry& entry) {
    const char type = entry.type;
    if (entry.key == "nennspg")
        return TypedNumber::Int(static_cast<std::int32_t>(bytes % 3));
    if (type == 'b')
        return TypedNumber::Byte(bytes & 1);
    if (type == 'g')
        return TypedNumber::Int(static_cast<std::int32_t>(bytes));
    float value = 0.0f;
    std::memcpy(&value, &bytes, sizeof value);
    if (!std::isfinite(value))
        return std::nullopt;
    return TypedNumber::Float(value);
}

// The session of a check: off line with a 2082 chosen, or a 2082 connected at 9600 baud.
void Choose(korvane::TSystemSettings& settings, bool connected) {
    settings.Session.SelectFamilyOf(2082);
    settings.Session.Choose(connected ? 1 : 0, 2082);
    if (connected) {
        settings.Session.TakeLinkBaudRate(9600);
        settings.Session.TakeRatedVoltage(400);
        settings.Session.TakeRatedCurrentCode(12);
        settings.Session.TakeRatedCurrent(18.0f);
    }
}

// The value `text` gives an entry of `type` by the strict rule; nothing when it gives none.
std::optional<TypedNumber> StrictValue(const std::string& text, char type) {
    const std::optional<fuzz::Number> number = fuzz::StrictNumber(text, type == 'f');
    if (!number)
        return std::nullopt;
    if (type == 'f') {
        const float real = std::strtof(text.c_str(), nullptr);
        return std::isfinite(real) ? std::optional(TypedNumber::Float(real)) : std::nullopt;
    }
    if (!number->whole || number->value < INT_MIN || number->value > INT_MAX)
        return std::nullopt;
    if (type == 'b')
        return number->value == 0 || number->value == 1
                   ? std::optional(TypedNumber::Byte(static_cast<std::uint8_t>(number->value)))
                   : std::nullopt;
    return TypedNumber::Int(static_cast<std::int32_t>(number->value));
}

// One value text in both forms for entry `index`: a profile file with the text as the entry's
// value, and a column file whose row for the entry holds it. Both give the entry the same value,
// or both refuse it alike.
void CheckBothForms(std::size_t index, const std::string& text) {
    const Described& d = kDescription[index];
    const int set = d.group == cfg::kConstant   ? 0
                    : d.group == cfg::kDataSet1 ? 1
                    : d.group == cfg::kDataSet2 ? 2
                                                : 4;
    const std::string section = set == 0 ? "Grenzwerte" : "Datensatz" + std::to_string(set);
    char rowAddress[16];
    std::snprintf(rowAddress, sizeof rowAddress, "%06X ", d.address);
    char rowMask[16];
    std::snprintf(rowMask, sizeof rowMask, " %X\r\n", d.mask);
    const std::string files[] = {
        "[Kopf]\r\nUmrichter=2082\r\n[" + section + "]\r\n" + d.key + "=" + text + "\r\n",
        rowAddress + text + std::string(11 - text.size(), ' ') + rowMask};
    std::optional<txt::Refusable<TypedNumber>> read[2];
    for (int form = 0; form < 2; ++form) {
        korvane::TSystemSettings settings;
        Choose(settings, false);
        korvane::TCfgInfo description(settings, &fuzz::KorvaneHost());
        description.entries = Description();
        const std::string path =
            fuzz::WriteScratchFile("form" + std::to_string(form) + ".par", files[form]).string();
        const korvane::ParFileReading reading = description.ReadParFile(path);
        read[form] = reading ? txt::Refusable<TypedNumber>(description.entries[index].value)
                             : txt::Refusable<TypedNumber>(reading.Why());
    }
    const bool same =
        read[0]->Taken() == read[1]->Taken() &&
        (read[0]->Taken() ? **read[0] == **read[1] : read[0]->Why().kind == read[1]->Why().kind);
    FUZZ_CHECK(same, std::string(d.key) + "=\"" + text + "\" reads otherwise in the two forms");
    const std::optional<TypedNumber> expected = StrictValue(text, d.type);
    FUZZ_CHECK(read[0]->Taken() == expected.has_value() && (!expected || **read[0] == *expected),
               std::string(d.key) + "=\"" + text + "\" is " +
                   (read[0]->Taken() ? "taken as another value" : "refused") +
                   " than its text gives by the strict rule");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    const bool connected = choice & 1;
    struct Change {
        std::size_t index;
        std::uint32_t bytes;
    };
    std::vector<Change> changes((choice >> 1) & 3);
    for (Change& change : changes) {
        change.index = input.Byte();
        change.bytes = static_cast<std::uint32_t>(input.Word()) << 16 | input.Word();
    }
    const std::string valueText(input.Part('\n'));
    const std::string content(input.Rest());

    // One value text, both forms. The column form's value field is 11 characters wide and has a
    // hexadecimal form ("0x"); the profile form drops blanks around a value and quotes around it.
    if (valueText.size() <= 11 && valueText.find_first_of("\r\nx\"") == std::string::npos)
        CheckBothForms(kPlainEntries[(choice >> 3) % std::size(kPlainEntries)], valueText);

    const std::string path = fuzz::WriteScratchFile("set.par", content).string();
    korvane::TSystemSettings settings;
    Choose(settings, connected);
    korvane::TCfgInfo set(settings, &fuzz::KorvaneHost());
    set.entries = Description();
    const Held before = HeldBy(set, settings);
    const korvane::ParFileReading read = set.ReadParFile(path);
    if (!read) {
        CheckRefusal(read.Why(), path);
        FUZZ_CHECK(HeldBy(set, settings) == before,
                   "a refused file changed an entry or the drive's identity");
        return 0;
    }
    const Held opened = HeldBy(set, settings);
    const std::vector<std::tuple<TypedNumber, char>> values = Carried(set);

    // Saved untouched, it opens to the same values and the same identity.
    FUZZ_CHECK(set.WriteParFile(path, false), "an untouched save failed");
    const korvane::ParFileReading reopened = set.ReadParFile(path);
    FUZZ_CHECK(static_cast<bool>(reopened),
               "the file saved untouched is refused: " + reopened.Why().reason);
    FUZZ_CHECK(Carried(set) == values, "the file saved untouched opens to other values");
    FUZZ_CHECK(HeldBy(set, settings).identity == opened.identity,
               "the file saved untouched opens to another identity of the drive");

    // Changed values open as they were set.
    for (const Change& change : changes) {
        CfgEntry& entry = set.entries[change.index % set.entries.size()];
        if (const std::optional<TypedNumber> value = ChangedValue(change.bytes, entry)) {
            entry.value = *value;
            entry.flags |= cfg::kChanged;
        }
    }
    const std::vector<std::tuple<TypedNumber, char>> changed = Carried(set);
    FUZZ_CHECK(set.WriteParFile(path, false), "a save of changed values failed");
    const korvane::ParFileReading again = set.ReadParFile(path);
    FUZZ_CHECK(static_cast<bool>(again),
               "the file saved with changed values is refused: " + again.Why().reason);
    FUZZ_CHECK(Carried(set) == changed, "the file saved with changed values opens to other values");
    return 0;
}
