/*
 * Reads and writes the entries of a configuration file as changestruct records. A 207x entry is
 * one ';'-separated line in [Parameter] or [Variable], whose layout kMissingEntry shows. A 208x
 * entry splits into a shown flag and an optional text in [Auswahl], plus unit and flags in a
 * separate data file. CfgChangeList collects records by key. WriteCfgChanges backs up the file and
 * then stores all records in one update.
 */
#include "korvane/windows/CfgChanges.h"

#include <cstdio>

#include "korvane/drive/ParameterFiles.h"
#include "korvane/drive/TCfgInfo.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/WholeFile.h"

namespace korvane {

namespace {

// Returned for an absent key, with all eight fields, so a missing entry still parses.
constexpr const char* kMissingEntry = "kein Eintrag;0x0;[];-32767;32767;1;0x0;g";

// Splits on every ';' and keeps empty fields: "a;;b" gives "a", "", "b", and "" gives one empty
// field.
std::vector<std::string> Fields(const std::string& value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(';', start);
        fields.push_back(value.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// An index past the end reads as an empty field.
std::string Field(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

std::string Cut(std::string text, std::size_t width) {
    if (text.size() > width)
        text.resize(width);
    return text;
}

}  // namespace

// Section 1 is the parameter names. Sections 2 to 5 are every even address of their range, as four
// upper-case hex digits: section 5 runs from "0E00" to "0E6E", 56 keys. Any other section gives
// none.
std::vector<std::string> SectionKeys207x(int section) {
    if (section == 1)
        return ParameterKeys207x();
    std::vector<std::string> keys;
    const struct {
        int first, last;
    } ranges[] = {{0x0B30, 0x0BFE}, {0x0C00, 0x0CFE}, {0x0D00, 0x0DFE}, {0x0E00, 0x0E6E}};
    if (section < 2 || section > 5)
        return keys;
    for (int address = ranges[section - 2].first; address <= ranges[section - 2].last;
         address += 2) {
        char key[8];
        std::snprintf(key, sizeof key, "%04X", static_cast<unsigned>(address));
        keys.push_back(key);
    }
    return keys;
}

const char* DataSection208x(int section) {
    switch (section) {
        case 1:
            return "Freigabe";
        case 2:
            return "Grenzwerte";
        default:
            return "Datensatz";
    }
}

// The whole line is cut to 255 characters before splitting, and each field to its own width
// afterwards.
changestruct ReadEntry207x(const std::string& cfgPath, int section, const std::string& key) {
    const std::string value =
        os::ReadProfileString(cfgPath, section == 1 ? "Parameter" : "Variable", key, kMissingEntry);
    const std::vector<std::string> fields = Fields(Cut(value, 255));
    changestruct record;
    record.key = Cut(key, 10);
    record.text = Cut(Field(fields, 0), 40);
    // A variable's key is its address, which stands in for an address 0 of the file; a
    // parameter's key is a name ("F2" read as hexadecimal would be the drive's state word 0x00F2),
    // so a parameter keeps the address its entry gives.
    unsigned address = 0;
    if ((std::sscanf(Field(fields, 1).c_str(), "%x", &address) != 1 || address == 0) &&
        section != 1)
        std::sscanf(key.c_str(), "%x", &address);
    record.address = static_cast<std::uint16_t>(address);
    record.unit = Cut(Field(fields, 2), 8);
    // A field that does not parse leaves min, max or factor as the record started. %i also takes
    // "0x" hex and leading-zero octal.
    std::sscanf(Field(fields, 3).c_str(), "%i", &record.min);
    std::sscanf(Field(fields, 4).c_str(), "%i", &record.max);
    std::sscanf(Field(fields, 5).c_str(), "%f", &record.factor);
    unsigned long flags = 0;
    std::sscanf(Field(fields, 6).c_str(), "%lx", &flags);
    record.flags = static_cast<std::uint32_t>(flags);
    const std::string type = Field(fields, 7);
    // An empty type field counts as 'g'.
    record.type = type.empty() ? 'g' : type[0];
    return record;
}

changestruct ReadEntry208x(const std::string& cfgPath, const std::string& dataPath, int section,
                           const std::string& key) {
    const std::string shown = os::ReadProfileString(cfgPath, "Auswahl", key, "1");
    const std::string data = os::ReadProfileString(dataPath, DataSection208x(section), key, "");
    changestruct record;
    record.key = Cut(key, 10);
    int leading = 0;
    // Only the leading integer of the [Auswahl] value decides whether kCfgShown is set: "0;Text"
    // clears it.
    std::sscanf(shown.c_str(), "%d", &leading);
    record.flags = leading != 0 ? kCfgShown : 0;
    const std::vector<std::string> fields = Fields(data);
    const std::size_t semicolon = shown.find(';');
    // A text after ';' in [Auswahl] wins. Otherwise section 1 takes everything after the first ';'
    // of its data value, or the key itself, and the other sections take the data's first field.
    if (semicolon != std::string::npos) {
        record.text = shown.substr(semicolon + 1);
    } else if (section == 1) {
        const std::size_t dataSemicolon = data.find(';');
        record.text = dataSemicolon != std::string::npos ? data.substr(dataSemicolon + 1) : key;
    } else {
        record.text = Field(fields, 0);
    }
    record.text = Cut(record.text, 40);
    if (section != 1) {
        record.unit = Cut(Field(fields, 1), 8);
        unsigned long flags = 0;
        std::sscanf(Field(fields, 2).c_str(), "%lx", &flags);
        // The flags come from the data file, but kCfgShown always keeps the value [Auswahl] gave
        // it.
        record.flags =
            (static_cast<std::uint32_t>(flags) & ~kCfgShown) | (record.flags & kCfgShown);
    }
    record.min = -1;
    record.max = -1;
    return record;
}

// Keys stay unique: a record with a key already kept replaces that entry in place, and any other
// is appended.
void CfgChangeList::Store(const changestruct& record) {
    for (changestruct& kept : records_)
        if (kept.key == record.key) {
            kept = record;
            return;
        }
    records_.push_back(record);
}

const changestruct* CfgChangeList::Find(const std::string& key) const {
    for (const changestruct& kept : records_)
        if (kept.key == key)
            return &kept;
    return nullptr;
}

// Taken by value, so forcing a 'b' record to 0 .. 255, unit "[]", factor 1 and no inverse flag
// leaves the caller's record untouched.
std::string Value207x(changestruct record) {
    if (record.type == 'b') {
        record.min = 0;
        record.max = 255;
        record.unit = "[]";
        record.factor = 1.0F;
        record.flags &= ~kCfgInverse;
    }
    char value[200];
    std::snprintf(value, sizeof value, "%s;0x%04hx;%s;%hi;%hi;%f;0x%08lx;%c", record.text.c_str(),
                  record.address, record.unit.c_str(), static_cast<short>(record.min),
                  static_cast<short>(record.max), static_cast<double>(record.factor),
                  static_cast<unsigned long>(record.flags), record.type);
    return value;
}

bool WriteCfgChanges(const std::string& cfgPath, const std::vector<changestruct>& records,
                     bool series207x) {
    // Nothing to write: no backup is made and the result is success.
    if (records.empty())
        return true;
    // Nothing is written unless the backup copy succeeded.
    if (!txt::CopyToBackup(cfgPath, BackupPath(cfgPath), txt::kSettingsFiles))
        return false;
    // Every record in one locked update of the file; the [Auswahl] values keep the form the file
    // gives them, read once for all records.
    const os::ProfileIndex existing(cfgPath);
    std::vector<os::ProfileChange> changes;
    changes.reserve(records.size());
    for (const changestruct& record : records) {
        if (series207x) {
            // On 207x, the address decides the section: below 0x0B00 is [Parameter], from 0x0B00
            // on is [Variable].
            const char* section = record.address < 0x0B00 ? "Parameter" : "Variable";
            changes.push_back({section, record.key, Value207x(record)});
            continue;
        }
        // The stored value is read at most 79 characters long. A ';' in it means the file keeps a
        // text there, so the record's text is written back after the flag.
        const std::string stored = existing.String("Auswahl", record.key, "1").substr(0, 79);
        const char* shown = (record.flags & kCfgShown) ? "1" : "0";
        std::string value = shown;
        // For example, a shown record with min 1 and text "Drehzahl" is written as "1;Drehzahl".
        // Without min 1 or a stored ';', only "1" or "0" is written.
        if (record.min == 1 || stored.find(';') != std::string::npos)
            value += ";" + record.text;
        changes.push_back({"Auswahl", record.key, value});
    }
    return static_cast<bool>(os::WriteProfileStrings(cfgPath, changes));
}

}  // namespace korvane
