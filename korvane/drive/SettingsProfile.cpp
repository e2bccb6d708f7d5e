/*
 * Implements the [System] entries and the run's profile state. Each ProfileText reads, cuts,
 * writes or describes a write of its one key. SettingsProfile::Load sets the settings file first
 * and then loads the start entries from it.
 */
#include "korvane/drive/SettingsProfile.h"

#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

// Every ProfileText reads and writes under this one section name.
constexpr const char* kSystem = "System";

// The entries the program reads at its start.
constexpr ProfileText SettingsProfile::*kStartEntries[] = {
    &SettingsProfile::DataFilePath,  &SettingsProfile::HelpPath, &SettingsProfile::HelpVarPath,
    &SettingsProfile::HtmlStartPage, &SettingsProfile::LstDir,   &SettingsProfile::TxtDir,
    &SettingsProfile::KomDir,        &SettingsProfile::ParDir,   &SettingsProfile::CnfDir,
    &SettingsProfile::CfgDir,        &SettingsProfile::IwkDir,   &SettingsProfile::SystemDir,
};

}  // namespace

std::string ProfileText::Stored(const std::string& iniPath) const {
    // An absent key reads as the empty default. The text comes back whole; only Set cuts it.
    return os::ReadProfileString(iniPath, kSystem, key_, "");
}

void ProfileText::Set(std::string value) {
    value_ = CutToField(std::move(value));
}

void ProfileText::Load(const std::string& iniPath) {
    Set(Stored(iniPath));
}

txt::Refusable<std::string> ProfileText::Save(TSprache* language,
                                              const std::string& iniPath) const {
    return StoreUserSetting(language, iniPath, kSystem, key_, value_);
}

os::ProfileChange ProfileText::Change() const {
    return ChangeTo(value_);
}

os::ProfileChange ProfileText::ChangeTo(std::optional<std::string> value) const {
    return {kSystem, key_, std::move(value)};
}

// This ignores value_: it joins `workingFolder` with the name given at construction.
os::ProfileChange ProfileText::FirstStartDefault(const std::string& workingFolder) const {
    return {kSystem, key_, txt::JoinPath(workingFolder, firstStart_)};
}

txt::Refusable<std::string> ProfileText::Store(TSprache* language, const std::string& iniPath,
                                               std::string value) {
    Set(std::move(value));
    return Save(language, iniPath);
}

void SettingsProfile::UseSettingsFile(std::string iniPath) {
    IniPath.Set(CutToField(std::move(iniPath)));
}

void SettingsProfile::Load(const std::string& iniPath) {
    // The settings file is set first because each entry reads from IniPath, which holds the cut
    // path. CnfHtmlPath, LanguageLibrary and Browser are not read here.
    UseSettingsFile(iniPath);
    for (ProfileText SettingsProfile::*entry : kStartEntries)
        (this->*entry).Load(IniPath);
    CnfPath.Set("");
    LastCommandFile.Forget();
    FilePolicyFlags.SetAll();
}

void ChosenCommandFile::Choose(std::string path) {
    value_ = CutToField(std::move(path));
}

void FilePolicyState::TakePolicy(bool configuration, bool readOnly, bool forbidsAutoPar) {
    // Indexes 0 and 2 belong to the configuration file, 1 and 3 to the command or parameter file.
    flags_[configuration ? kReadOnlyCfg : kReadOnlyKom] = readOnly ? 1 : 0;
    flags_[configuration ? kNoAutoParCfg : kNoAutoParKom] = forbidsAutoPar ? 1 : 0;
}

void FilePolicyState::LockCommandFiles() {
    flags_[kReadOnlyKom] = 1;
    flags_[kNoAutoParKom] = 1;
}

std::string CutToField(std::string text) {
    // The cut counts bytes, which equal characters in single-byte Windows-1252. A 300-character
    // path keeps its first 259.
    if (text.size() > kMaxPathText)
        text.resize(kMaxPathText);
    return text;
}

}  // namespace korvane
