#pragma once
// The persisted profile: what Korvane keeps in its settings file for the next start. The paths
// of [System] are entries that know their key, read themselves at start and store themselves
// when they change; the motor data dialog's inputs in [Vorgaben] are one table of typed entries
// that load and save themselves. Both go through the settings file's locked writer, and a
// value the file cannot hold is refused with message 203 where a language is given.
// Texts are Windows-1252; a text read from the file is cut to kMaxPathText characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/ProfileFile.h"

namespace korvane {

inline constexpr std::size_t kMaxPathText = 259;

class TSprache;
struct TSystemSettings;

// A text of [System] in the settings file, held for the run under the name the program uses.
class ProfileText {
  public:
    explicit ProfileText(const char* key) : key_(key) {}

    const char* Key() const { return key_; }
    const std::string& Value() const { return value_; }
    operator const std::string&() const { return value_; }

    // The value for this run only: a choice not confirmed yet, or not kept for the next start.
    void Set(std::string value) { value_ = std::move(value); }
    // The text the settings file `iniPath` holds for the key, whole; empty when there is none.
    std::string Stored(const std::string& iniPath) const;
    // The stored text, cut to kMaxPathText characters.
    void Load(const std::string& iniPath);
    // Writes the value into the settings file `iniPath` (StoreUserSetting): false when it was
    // not written; a value the file cannot hold shows message 203 when `language` is given.
    bool Save(TSprache* language, const std::string& iniPath) const;
    // Set, then Save.
    bool Store(TSprache* language, const std::string& iniPath, std::string value);
    // The write of the value into [System], for a save of several keys (StoreUserSettings).
    os::ProfileChange Change() const;

  private:
    const char* key_;
    std::string value_;
};

struct SettingsProfile {
    // The settings file every access after the start goes to.
    std::string IniPath;
    ProfileText DataFilePath{"Korvane.dat"};
    ProfileText HelpPath{"Korvane.Hlp"};
    // The variable texts of the chosen language (command-file comments).
    ProfileText HelpVarPath{"Korvane.Var"};
    // The current drive description and the HTML page beside it (empty when there is none);
    // the start dialog reads the stored description, the start begins without one.
    ProfileText CnfPath{"Cnf-Datei"};
    ProfileText CnfHtmlPath{"CNF-HTM-Datei"};
    // The command file chosen last in a file dialog, for this run.
    std::string LastCommandFile;
    ProfileText HtmlStartPage{"Korvane.Htm"};
    // The folder of each kind of file, with its trailing separator (StoreFolder).
    ProfileText TxtDir{"Selvik.TxtDir"};
    ProfileText KomDir{"Selvik.KomDir"};
    ProfileText ParDir{"Selvik.ParDir"};
    ProfileText CnfDir{"Selvik.CnfDir"};
    ProfileText CfgDir{"Selvik.CfgDir"};
    ProfileText IwkDir{"Selvik.IwkDir"};
    ProfileText LstDir{"Selvik.LstDir"};
    ProfileText SystemDir{"Selvik.SystemDir"};
    // For this run (the file policy sets them): configuration file read-only, command or
    // parameter file read-only, configuration file forbids automatic parameterisation, command
    // or parameter file forbids it.
    std::array<std::uint8_t, 4> FilePolicyFlags{1, 1, 1, 1};

    // The start: every access goes to `iniPath` from now on; the data file, the help, the
    // variable texts, the start page and the folders are read from it; no description and no
    // command file is chosen and every file policy flag is set.
    void Load(const std::string& iniPath);
};

// [Vorgaben] of the settings file into the motor data and, for "QLT_Unenn" and "QLT_Inenn", the
// session's ratings (missing keys give the defaults; a decimal that does not parse leaves its
// field); the poles follow frequency and speed when the speed is not 0.
void ReadMotorDefaults(TSystemSettings& settings);
// Writes the 18 [Vorgaben] keys as one save (os::WriteProfileStrings); the result says why they
// were not written.
os::ProfileSave SaveMotorDefaults(const TSystemSettings& settings);

// `text` cut to kMaxPathText characters.
std::string CutToField(std::string text);

}  // namespace korvane
