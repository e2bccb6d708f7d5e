#pragma once
// The persisted profile: what Korvane keeps in its settings file for the next start. The paths
// of [System] are entries that know their key, read themselves at start and store themselves
// when they change (the motor data dialog's inputs in [Vorgaben] are a table of their own,
// MotorDefaults.h). They go through the settings file's locked writer, and a value the file
// cannot hold is refused with message 203 where a language is given.
// Texts are Windows-1252; a text read from the file is cut to kMaxPathText characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "korvane/drive/ReadOnlyField.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Refusal.h"

namespace korvane {

inline constexpr std::size_t kMaxPathText = 259;

class TSprache;
struct TSystemSettings;

// A text of [System] in the settings file, held for the run under the name the program uses: its
// key, the default a first start writes for it and the value, cut to kMaxPathText characters.
class ProfileText {
  public:
    // `firstStart`: the default a first start writes, a name in the folder the program starts in.
    ProfileText(const char* key, const char* firstStart) : key_(key), firstStart_(firstStart) {}

    const char* Key() const { return key_; }
    const std::string& Value() const { return value_; }
    operator const std::string&() const { return value_; }

    // The value for this run only, cut to kMaxPathText characters: a choice not confirmed yet,
    // or not kept for the next start.
    void Set(std::string value);
    // The text the settings file `iniPath` holds for the key, whole; empty when there is none.
    std::string Stored(const std::string& iniPath) const;
    // The stored text, cut to kMaxPathText characters.
    void Load(const std::string& iniPath);
    // Writes the value into the settings file `iniPath` (StoreUserSetting): refused when it was
    // not written; a value the file cannot hold shows message 203 when `language` is given.
    txt::Refusable<std::string> Save(TSprache* language, const std::string& iniPath) const;
    // Set, then Save.
    txt::Refusable<std::string> Store(TSprache* language, const std::string& iniPath,
                                      std::string value);
    // The write of the value into [System], for a save of several keys (StoreUserSettings).
    os::ProfileChange Change() const;
    // The write of `value` under the key, whatever the entry holds; none deletes the key.
    os::ProfileChange ChangeTo(std::optional<std::string> value) const;
    // The write of the default a first start in `workingFolder` gives the key.
    os::ProfileChange FirstStartDefault(const std::string& workingFolder) const;

  private:
    const char* key_;
    const char* firstStart_;
    std::string value_;
};

// The command file chosen last in a file dialog, for this run; none at the start.
class ChosenCommandFile {
  public:
    const std::string& Value() const { return value_; }
    operator const std::string&() const { return value_; }

    // The user chose `path` (cut to kMaxPathText characters).
    void Choose(std::string path);
    // None chosen: the start.
    void Forget() { value_.clear(); }

  private:
    std::string value_;
};

// The file policy of the run, for the configuration file and for the command or parameter
// file: whether it is read-only and whether it forbids automatic parameterisation. Every flag is
// set until a policy was read (CheckFilePolicy, ApplyFilePolicy).
class FilePolicyState {
  public:
    bool ConfigurationReadOnly() const { return flags_[kReadOnlyCfg] != 0; }
    bool ConfigurationForbidsAutoPar() const { return flags_[kNoAutoParCfg] != 0; }
    // The four flags: the configuration file read-only, the command or parameter file read-only,
    // the configuration file forbids automatic parameterisation, the command or parameter file
    // forbids it.
    const std::array<std::uint8_t, 4>& Flags() const { return flags_; }

    // The policy read for a configuration file (`configuration`) or for a command or parameter
    // file; the other type keeps its flags.
    void TakePolicy(bool configuration, bool readOnly, bool forbidsAutoPar);
    // The command and parameter files are read-only and forbid automatic parameterisation (a
    // 208x drive, whose command files Korvane does not edit).
    void LockCommandFiles();
    // No policy read: every flag set.
    void SetAll() { flags_ = {1, 1, 1, 1}; }

  private:
    static constexpr std::size_t kReadOnlyCfg = 0;
    static constexpr std::size_t kReadOnlyKom = 1;
    static constexpr std::size_t kNoAutoParCfg = 2;
    static constexpr std::size_t kNoAutoParKom = 3;

    std::array<std::uint8_t, 4> flags_{1, 1, 1, 1};
};

struct SettingsProfile {
    // The settings file every access after the start goes to (UseSettingsFile).
    ReadOnlyField<std::string, SettingsProfile> IniPath{std::string()};
    ProfileText DataFilePath{"Korvane.dat", "Korvane.dat"};
    ProfileText HelpPath{"Korvane.Hlp", "englisch.hlp"};
    // The variable texts of the chosen language (command-file comments).
    ProfileText HelpVarPath{"Korvane.Var", "englisch.var"};
    // The current drive description and the HTML page beside it (empty when there is none);
    // the start dialog reads the stored description, the start begins without one.
    ProfileText CnfPath{"Cnf-Datei", "Daten/Lift_e.cnf"};
    ProfileText CnfHtmlPath{"CNF-HTM-Datei", "Daten/Lift_e.htm"};
    // The command file chosen last in a file dialog, for this run.
    ChosenCommandFile LastCommandFile;
    ProfileText HtmlStartPage{"Korvane.Htm", "Html/AutorE.htm"};
    // The language file the start loads (TSprache reads it as stored; an empty one makes the
    // language dialog ask), written by the language dialog.
    ProfileText LanguageLibrary{"SprachDll", "englisch.lng"};
    // The web browser the HTML pages are shown with, kept once it was found; a first start writes
    // none.
    ProfileText Browser{"Browser", ""};
    // The folder of each kind of file, with its trailing separator (StoreFolder).
    ProfileText TxtDir{"Selvik.TxtDir", "Daten/"};
    ProfileText KomDir{"Selvik.KomDir", "Daten/"};
    ProfileText ParDir{"Selvik.ParDir", "Daten/"};
    ProfileText CnfDir{"Selvik.CnfDir", "Daten/"};
    ProfileText CfgDir{"Selvik.CfgDir", "Daten/"};
    ProfileText IwkDir{"Selvik.IwkDir", "Daten/"};
    ProfileText LstDir{"Selvik.LstDir", "Daten/"};
    ProfileText SystemDir{"Selvik.SystemDir", "Daten/"};
    // For this run: the file policy's flags.
    FilePolicyState FilePolicyFlags;

    // Every access goes to the settings file `iniPath` (cut to kMaxPathText characters) from now
    // on.
    void UseSettingsFile(std::string iniPath);
    // The start: UseSettingsFile; the data file, the help, the variable texts, the start page and
    // the folders are read from it; no description and no command file is chosen and every file
    // policy flag is set.
    void Load(const std::string& iniPath);
};

// `text` cut to kMaxPathText characters.
std::string CutToField(std::string text);

}  // namespace korvane
