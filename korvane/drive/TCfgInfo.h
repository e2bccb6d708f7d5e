#pragma once
// A loaded drive description: the entries of a binary description image (".cnf"), of a 207x
// configuration file or of a 208x configuration file with the definitions of the data file, and
// the parameter-set files (".par") that carry values for those entries.
//
// The list grows as needed: a 207x configuration may name 525 keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korvane/drive/CfgEntry.h"
#include "korvane/drive/DriveSession.h"
#include "korvane/drive/SixByteReal.h"
#include "platform/text/ReadWork.h"
#include "platform/text/ReadableFile.h"
#include "platform/text/Refusal.h"

namespace korvane {

class CoreHost;
class TSprache;
struct TSystemSettings;

// A read of a parameter-set file: taken, or refused. A read refused at a value the file gives a
// parameter that cannot be taken names the parameter's key as the refusal's reason and why as its
// kind: `BeyondTheField` a number no drive word or entry type holds, `Plain` no number as the 207x
// file writes them (-5 is "5n"), `NotOnOrOff` a 208x on/off value that is neither 0 nor 1. A read
// refused for anything else (the file cannot be read, a line that is no part of the form, a block
// left open, a header that does not fit the drive) is of kind `FileFault`, its reason the text
// that says where and why, in the language of the description's host (empty without one).
using ParFileReading = txt::Refusable<void>;
// The line that tells the user why a parameter-set file was refused, in `language`: the value a
// parameter cannot take, or the file's fault.
std::string ParFileFaultText(TSprache& language, const txt::Refusal& fault);

// The kind of file the description `path` is read as: a binary description image (the path
// holds ".cnf", in any case), or a profile text read as a settings file.
const txt::FileKind& DescriptionFileKind(const std::string& path);

// A drive description with its parameter set. It reads and writes `settings` (model series,
// data file, motor values) as its files ask, and reports what a file lacks to `host` (nothing
// is reported without one); the comment lines of the 207x parameter block are in the host's
// language (empty without a host).
class TCfgInfo {
  public:
    explicit TCfgInfo(TSystemSettings& settings, CoreHost* host = nullptr)
        : settings_(&settings), host_(host) {}
    virtual ~TCfgInfo() = default;

    int Count() const { return static_cast<int>(entries.size()); }

    // Counts the work of the reads of parameter-set files and of the look-ups of entries into
    // `work` from now on (lines read, keys looked up, entries compared); null counts nothing. The
    // counter outlives the reads it counts.
    void CountReadWorkIn(txt::ReadWork* work) { readWork_ = work; }

    // Loads a description into this empty object: 0 loaded, 1 binary image not readable, 2
    // profile text without any entry. A path that holds ".cnf" (any case) is a binary image;
    // otherwise the model series of the settings decides the form. `takeAll` also takes entries
    // not marked shown (207x and binary image).
    int LoadCnf(const std::string& path, bool takeAll);
    bool ReadCnfImage(const std::string& path, bool takeAll);
    // The 208x description: 0, or 2 when no entry was taken.
    int ReadCnfSection(const std::string& cfgPath);
    // One 208x entry from a data-file value; false when the entry is rejected.
    bool ParseCnfEntry(const std::string& name, const std::string& valueText, std::uint32_t group,
                       bool useSelection, const std::string& cfgPath);
    // One 207x entry from a configuration value.
    void ParseCnfFields(const std::string& valueText, const std::string& key, bool takeAll);

    // The index of the first entry with that address (or key, case-sensitive), its text copied
    // to `textOut` when given; -1 when there is none.
    int FindEntryByAddress(std::string* textOut, std::uint16_t address) const;
    int FindEntryByName(std::string* textOut, const std::string& key) const;

    // A limit: its four bytes and the type letter they are read by.
    struct TypedLimit {
        TypedNumber number;
        char type = 0;
    };
    // The limits of 208x entry `index`, typed by its type. A limit that names a variable is the
    // value of the entry it was resolved to, typed by that entry's type; false while the reference
    // is unresolved (the limits are then not known).
    bool TypedLimits(int index, TypedLimit& low, TypedLimit& high) const;
    // The same limits read as numbers.
    bool GetLimits(int index, double& low, double& high) const;

    // The entry of a 208x set's rated voltage ("nennspg"); -1 when it has none (and for 207x).
    int RatedVoltageEntry() const;
    // The rated voltage a 208x set gives its drive: the volts of its "nennspg" entry (0, 1, 2:
    // 230, 400, 440 V); nothing without one, for one of another value, or while the session knows
    // no rated voltage of the drive (a file read off line that gives none).
    std::optional<int> RatedVoltageOfSet() const;
    // The drive session as the values of this set meet it: the session's ratings, at the rated
    // voltage the set gives where it gives one (a write sends that voltage first).
    DriveSession SessionOfSet() const;

    // Parameter-set files: the form of the model series in the settings. Reading marks the
    // entries the file names with cfg::kFound, and only the entries the file names. A file is
    // taken whole or not at all: a refused read leaves every entry, its marks and the drive's
    // identity in the settings as they were. A read that stops at a value the file gives a
    // parameter, one that cannot be read or that the entry cannot hold (a 207x value beyond a
    // 16-bit word, a 208x number beyond its type, a 208x on/off value other than 0 or 1), is
    // refused naming that parameter and why (ParFileReading): such a value is never taken as
    // another one.
    // A file is read only as a regular file of a parameter-set file's size (kParameterSetFiles);
    // the readers of its lines take a file's lines from memory.
    ParFileReading ReadParFile(const std::string& path);
    bool WriteParFile(const std::string& path, bool keepAsCommandFile);
    ParFileReading ReadParCommands(const std::string& path);
    ParFileReading ReadParCommandLines(const std::vector<std::string>& lines);
    bool WriteParCommands(const std::string& path, bool keepAsCommandFile);
    ParFileReading ReadParProfile(const std::string& path);
    ParFileReading ReadParProfileLines(const std::vector<std::string>& lines);
    bool WriteParProfile(const std::string& path);
    // A complete 207x parameter block, one text per line.
    void WriteKomLines(std::vector<std::string>& lines);
    // Puts the value of the entry with `key` into the value line `line` when it is changed;
    // false when no entry has the key.
    bool ReplaceValueInLine(const std::string& key, std::string& line);
    // The same for a command line of I, K or T that carries its value ('[' and hexadecimal
    // digits) behind the letter: the digits are rewritten in that form.
    bool ReplaceValueInCommandLine(const std::string& key, std::string& line);
    // `raw` into entry `index`, with the physical value: raw x factor, or factor / raw with
    // inverse scaling (0 for raw 0).
    void SetEntryRaw(int index, int raw);
    bool SetEntryRawByKey(const std::string& key, int raw);

    std::vector<CfgEntry> entries;

  private:
    TSystemSettings* settings_;
    CoreHost* host_;
    txt::ReadWork* readWork_ = nullptr;
    void Add(const CfgEntry& entry) { entries.push_back(entry); }
    // The language of the texts the parameter-set files carry; null without a host.
    TSprache* Language() const;
    void ResolveReferences();
    // The rated voltage a 208x file gives its set (`volts` > 0): with a drive connected its own
    // holds, and a file of another voltage is refused, naming both, unless the file names the
    // voltage in its "nennspg" value (`ratesTheDrive`), which a write of the file gives the drive
    // before its other values; nothing while no drive is connected (the file's voltage is then
    // taken with its values).
    txt::Refusable<void> CheckFileVoltage(int volts, bool ratesTheDrive) const;
    // The rated voltage a 208x profile file gives `read`, its values as read: its header's
    // "Unenn" (`headerVolts`, -1 when it gives none), else the volts of the "nennspg" value it
    // names (0 .. 2, refused by name otherwise), which must agree with a header of a rated
    // voltage; -1 when it gives neither. The "nennspg" entry it leaves out takes the header's
    // voltage, or the connected drive's.
    txt::Refusable<int> FileRatedVoltage(std::vector<CfgEntry>& read, int headerVolts) const;
    // The "nennspg" entry of `read` that the file leaves out holds the rated voltage `volts` (a
    // voltage that is no rated voltage leaves it), so that a save writes the voltage the set has.
    void TakeUnnamedRatedVoltage(std::vector<CfgEntry>& read, int volts) const;
    // The older column form of a 208x file (a file without [Kopf] "Umrichter").
    ParFileReading ReadColumnLines(const std::vector<std::string>& lines);
    // The value of a 207x entry as the file holds it: raw, or for an entry that holds no value
    // given since loading (raw 0, not changed) while 0 lies outside the limits, the lower limit
    // in raw units.
    int FileValue(const CfgEntry& entry) const;
    // The entry of `key` for a rewrite: when it is changed, its value text overwrites `line` from
    // `at` (in hexadecimal digits with `hex`, else as a value line writes it); its found mark is
    // set.
    bool ReplaceValue(const std::string& key, std::string& line, std::size_t at, bool hex);
};

// The 207x configuration value of an entry, "%s;0x%04hx;%s;%i;%i;%f;0x%08lx;%c" of text,
// address, unit, the limits truncated to integers, factor, flags and type: what ParseCnfFields
// reads back. Each ';', CR and LF of the text and the unit is written as a blank. Nothing when a
// limit is not a number inside the int range (it could not be read back).
std::optional<std::string> FormatCnfFields(const CfgEntry& entry);

// Whether the parameter-set file of the model series in `settings` holds a value for `entry`:
// every 207x entry; a 208x entry of a value section, except the two constants that travel in
// the header.
bool ParFileCarries(const TSystemSettings& settings, const CfgEntry& entry);

// The keys of [Parameter] of a 207x configuration in file order: "F0" to "F31", then "I", "K",
// "T", "Y0", "Y1".
const std::vector<std::string>& ParameterKeys207x();

}  // namespace korvane
