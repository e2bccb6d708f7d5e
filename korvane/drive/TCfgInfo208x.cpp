// The 208x description: entries defined in the data file, selected, labelled and given their
// selection lists by the configuration file, with limits that may name other variables.
#include <cstdio>
#include <cstdlib>

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/VariableLocation.h"
#include "korvane/drive/VariableNames.h"
#include "platform/os/ProfileFile.h"

namespace korvane {

namespace {

// The type number that LookupVariableAddress reports indexes this table to give the entry's type
// letter: 0 'b', 1 'g', 2 'f'.
constexpr const char kTypeLetters[] = {'b', 'g', 'f'};

// Skips `index` separators and returns the text up to the next ';' or the end, for example
// "Text;V;0" at 1 gives "V". When the text has fewer separators the result is empty, so a missing
// field reads as "".
std::string FieldAt(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find(';', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return text.substr(start, text.find(';', start) - start);
}

// A limit: a number stored by type, or the id of a named variable (the entry then gets `flag`).
bool ParseLimit(const std::string& text, char type, std::uint32_t flag, TypedNumber& limit,
                std::uint32_t& flags) {
    float number = 0.0f;
    // A text that starts with a number is taken as that number, stored in the entry's type. Any
    // other text must be a known variable name.
    if (std::sscanf(text.c_str(), "%f", &number) == 1) {
        limit = TypedNumber::FromNumber(number, type);
        return true;
    }
    // The variable's id is kept as an integer for now. ResolveReferences later turns it into the
    // index of the entry it names.
    const int id = FindVariableId(text);
    if (id < 0)
        return false;
    limit = TypedNumber::Int(id);
    flags |= flag;
    return true;
}

}  // namespace

// Entries are added in this order: the two constants, then every limit key, then each Datensatz
// key once for each of the four sets. A key can therefore give one entry per set whose bit it
// carries, and a search by address finds the constants first.
int TCfgInfo::ReadCnfSection(const std::string& cfgPath) {
    const std::string& data = settings_->Profile.DataFilePath;
    for (const char* name : {"nennstrom", "dynstrom"}) {
        const std::string value = os::ReadProfileString(data, "Konstanten", name, "");
        if (!value.empty())
            ParseCnfEntry(name, value, cfg::kConstant, false, cfgPath);
    }
    for (const std::string& key : os::ReadProfileKeys(data, "Grenzwerte")) {
        const std::string value = os::ReadProfileString(data, "Grenzwerte", key, "");
        if (!value.empty())
            ParseCnfEntry(key, value, cfg::kConstant, true, cfgPath);
    }
    const std::vector<std::string> setKeys = os::ReadProfileKeys(data, "Datensatz");
    for (int set = 1; set <= 4; ++set) {
        // The set's group bit: set 1 gives 0x1, set 2 gives 0x2, set 3 gives 0x4, set 4 gives 0x8.
        const auto group = static_cast<std::uint32_t>(1u << (set - 1));
        // A missing "dsatzN" value reads as -1 and counts as on. Only an explicit 0 turns the
        // selection off, which clears the shown mark of every entry of that set.
        const bool useSelection =
            os::ReadProfileInt(cfgPath, "Auswahl", "dsatz" + std::to_string(set), -1) != 0;
        for (const std::string& key : setKeys) {
            const std::string value = os::ReadProfileString(data, "Datensatz", key, "");
            if (!value.empty())
                ParseCnfEntry(key, value, group, useSelection, cfgPath);
        }
    }
    if (entries.empty())
        return 2;
    // References are resolved only after every entry is added, because a limit may name an entry
    // that comes later in the list.
    ResolveReferences();
    return 0;
}

bool TCfgInfo::ParseCnfEntry(const std::string& name, const std::string& valueText,
                             std::uint32_t group, bool useSelection, const std::string& cfgPath) {
    const int id = FindVariableId(name);
    if (id < 0)
        return false;
    CfgEntry entry;
    entry.key = name;
    entry.address = static_cast<std::uint16_t>(id);
    // An unknown name, or a variable with no address for this group, rejects the entry before
    // anything is added.
    int type = 0;
    if (LookupVariableAddress(id, static_cast<int>(group), nullptr, nullptr, &type) != 0)
        return false;
    entry.type = kTypeLetters[type];
    entry.text = FieldAt(valueText, 0);
    entry.unit = FieldAt(valueText, 1);
    std::uint32_t own = 0;
    if (entry.unit == "tab") {
        // The selection list of a "tab" unit comes from the configuration file, falling back to
        // the data file. Without either list the entry keeps no list.
        std::string list = os::ReadProfileString(cfgPath, "tab", name, "");
        if (list.empty())
            list = os::ReadProfileString(settings_->Profile.DataFilePath, "tab", name, "");
        if (!list.empty()) {
            entry.list = list;
            own |= cfg::kHasList;
        }
    }
    // The hexadecimal flags field carries the group bits of the sets the variable belongs to,
    // besides its display bits.
    auto fileFlags =
        static_cast<std::uint32_t>(std::strtoul(FieldAt(valueText, 2).c_str(), nullptr, 16));
    if (!ParseLimit(FieldAt(valueText, 3), entry.type, cfg::kMinNamesVariable, entry.min, own) ||
        !ParseLimit(FieldAt(valueText, 4), entry.type, cfg::kMaxNamesVariable, entry.max, own))
        return false;
    if (useSelection) {
        const std::string selection = os::ReadProfileString(cfgPath, "Auswahl", name, "");
        int shown = 0;
        // The selection value must start with an integer (0 hides the entry, anything else shows
        // it). Any text after its ';' replaces the label.
        if (std::sscanf(selection.c_str(), "%d", &shown) != 1)
            return false;
        if (shown != 0)
            fileFlags |= cfg::kShown;
        else
            fileFlags &= ~cfg::kShown;
        if (const auto semicolon = selection.find(';'); semicolon != std::string::npos)
            entry.text = selection.substr(semicolon + 1);
    } else {
        fileFlags &= ~cfg::kShown;
    }
    // A variable that does not belong to this set is skipped without being rejected. For example,
    // file flags 0x5 put the entry in sets 1 and 3 only.
    if (!(fileFlags & group))
        return true;
    // The reference and list bits are the entry's own; the file gives the group and display bits.
    constexpr std::uint32_t kOwnBits =
        cfg::kMinNamesVariable | cfg::kMaxNamesVariable | cfg::kReferenceResolved | cfg::kHasList;
    // Only the current group bit is kept, so each entry belongs to exactly one set.
    entry.flags = (fileFlags & ~(cfg::kGroupBits | kOwnBits)) | group | own;
    if (!(own & cfg::kHasList))
        entry.factor = 1.0f;
    Add(entry);
    return true;
}

// A limit that names a variable holds that variable's id, which is also the address ParseCnfEntry
// gave its entry. The first entry with that address that is set-independent (DataSetIndex ≤ 0) or
// of the same set replaces the id with its index. A limit with no match keeps the id and stays
// unresolved, so TypedLimits fails for it.
void TCfgInfo::ResolveReferences() {
    const auto resolve = [this](CfgEntry& entry, TypedNumber& limit, bool& resolved) {
        const int set = DataSetIndex(entry.flags);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const CfgEntry& candidate = entries[i];
            const int candidateSet = DataSetIndex(candidate.flags);
            if (candidate.address == limit.AsInt() && (candidateSet <= 0 || candidateSet == set)) {
                limit = TypedNumber::Int(static_cast<std::int32_t>(i));
                entry.flags |= cfg::kReferenceResolved;
                resolved = true;
                return;
            }
        }
    };
    for (CfgEntry& entry : entries) {
        if (entry.flags & cfg::kMinNamesVariable)
            resolve(entry, entry.min, entry.minResolved);
        if (entry.flags & cfg::kMaxNamesVariable)
            resolve(entry, entry.max, entry.maxResolved);
    }
}

}  // namespace korvane
