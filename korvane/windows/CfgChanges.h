#pragma once
// The entries of a configuration file as the configuration editor holds them: read from the file
// (and, for the 208x series, from the templates of Korvane.dat), collected as changes, and
// written back after a backup copy.

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

inline constexpr std::uint32_t kCfgShown = 0x10000;
inline constexpr std::uint32_t kCfgFlag20000 = 0x20000;
inline constexpr std::uint32_t kCfgInverse = 0x40000;

// One entry with its edits.
struct changestruct {
    std::string key;   // up to 10 characters
    std::string text;  // up to 40 characters
    std::uint16_t address = 0;
    std::string unit;  // up to 8 characters, or "tab"
    int min = 0;       // 207x: raw lower limit; 208x: -1 as read, 1 once the text changed
    int max = 0;       // 207x: raw upper limit; 208x: -1
    float factor = 1;
    std::uint32_t flags = 0;
    char type = 'g';

    bool operator==(const changestruct&) const = default;
};

// The 207x sections of the editor, by their button: 1 parameters, 2 to 5 the variables from
// 0x0B30, 0x0C00, 0x0D00 and 0x0E00. The 208x sections: 1 switches, 2 limits, 3 data-set values.
std::vector<std::string> SectionKeys207x(int section);
// The Korvane.dat section of a 208x section.
const char* DataSection208x(int section);

// A 207x entry from the file: [Parameter] for section 1, else [Variable]; a missing key shows
// as "kein Eintrag" with the widest limits. A variable whose address is 0 takes its key as its
// address; a parameter keeps the address its entry gives.
changestruct ReadEntry207x(const std::string& cfgPath, int section, const std::string& key);
// A 208x entry from the file's [Auswahl] and the Korvane.dat template of its section.
changestruct ReadEntry208x(const std::string& cfgPath, const std::string& dataPath, int section,
                           const std::string& key);

// The change list: a key changed again replaces its record in place, so the list holds one
// record per key and showing the key takes its newest state.
class CfgChangeList {
  public:
    void Store(const changestruct& record);
    const changestruct* Find(const std::string& key) const;
    const std::vector<changestruct>& Records() const { return records_; }
    bool Empty() const { return records_.empty(); }

  private:
    std::vector<changestruct> records_;
};

// Copies the file to "name.bak" beside it and writes the records in list order (207x: the whole
// entry; 208x: the [Auswahl] value). False when the backup or a record cannot be written.
bool WriteCfgChanges(const std::string& cfgPath, const std::vector<changestruct>& records,
                     bool series207x);

// The value a 207x record is written as.
std::string Value207x(changestruct record);

}  // namespace korvane
