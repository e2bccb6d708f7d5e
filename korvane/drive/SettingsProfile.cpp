#include "korvane/drive/SettingsProfile.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <variant>

#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

constexpr const char* kSystem = "System";
constexpr const char* kMotorSection = "Vorgaben";

// The entries the program reads at its start.
constexpr ProfileText SettingsProfile::*kStartEntries[] = {
    &SettingsProfile::DataFilePath,  &SettingsProfile::HelpPath, &SettingsProfile::HelpVarPath,
    &SettingsProfile::HtmlStartPage, &SettingsProfile::LstDir,   &SettingsProfile::TxtDir,
    &SettingsProfile::KomDir,        &SettingsProfile::ParDir,   &SettingsProfile::CnfDir,
    &SettingsProfile::CfgDir,        &SettingsProfile::IwkDir,   &SettingsProfile::SystemDir,
};

// A whole number of the session's ratings: how the save reads it and the step that takes it
// from the file.
struct SessionRating {
    std::int32_t (*read)(const DriveSession&);
    void (DriveSession::*take)(int);
};

// One key of [Vorgaben] and the field it belongs to: a whole number, a decimal (written with
// three places) or a flag (true exactly when the stored number is 1) of the motor data, or a
// whole number of the session's ratings.
struct MotorInput {
    const char* key;
    std::variant<std::int32_t TMotorData::*, float TMotorData::*, std::uint8_t TMotorData::*,
                 SessionRating>
        field;
    // The default as the file would hold it.
    const char* fallback;
};

const MotorInput kMotorInputs[] = {
    {"Motor_Unenn", &TMotorData::Motor_Unenn, "400"},
    {"Motor_Inenn", &TMotorData::Motor_Inenn, "0.400"},
    {"Motor_Nnenn", &TMotorData::Motor_Nnenn, "3000"},
    {"Motor_Pnenn", &TMotorData::Motor_Pnenn, "0.300"},
    {"Motor_Mnenn", &TMotorData::Motor_Mnenn, "300"},
    {"Motor_Fnenn", &TMotorData::Motor_Fnenn, "50"},
    {"Motor_CosPhi", &TMotorData::Motor_CosPhi, "0.866"},
    {"Geber_Striche", &TMotorData::Geber_Striche, "1024"},
    {"Motor_Pole", &TMotorData::Motor_Pole, "2"},
    {"Motor_Neu", &TMotorData::Motor_Neu, "1"},
    {"QLT_Unenn",
     SessionRating{[](const DriveSession& drive) { return drive.RatedVoltage.Get(); },
                   &DriveSession::TakeRatedVoltage},
     "400"},
    {"QLT_Inenn",
     SessionRating{[](const DriveSession& drive) { return drive.RatedCurrentCode.Get(); },
                   &DriveSession::TakeRatedCurrentCode},
     "4"},
    {"Appli_BusAdr", &TMotorData::Appli_BusAdr, "0"},
    {"Appli_tAcc", &TMotorData::Appli_tAcc, "250"},
    {"Appli_tDec", &TMotorData::Appli_tDec, "250"},
    {"Appli_DialogModus", &TMotorData::Appli_DialogModus, "3"},
    {"Appli_Analog", &TMotorData::Appli_Analog, "0"},
    {"Appli_ExRefPunkt", &TMotorData::Appli_ExRefPunkt, "0"},
};

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

void Load(const MotorInput& input, TSystemSettings& settings) {
    const std::string& ini = settings.Profile.IniPath;
    const auto whole = [&] {
        return os::ReadProfileInt(ini, kMotorSection, input.key, std::atoi(input.fallback));
    };
    std::visit(
        Overloaded{[&](std::int32_t TMotorData::*field) { settings.MotorData.*field = whole(); },
                   [&](const SessionRating& rating) { (settings.Session.*rating.take)(whole()); },
                   [&](std::uint8_t TMotorData::*field) {
                       settings.MotorData.*field = whole() == 1 ? 1 : 0;
                   },
                   [&](float TMotorData::*field) {
                       const std::string text =
                           os::ReadProfileString(ini, kMotorSection, input.key, input.fallback)
                               .substr(0, 79);
                       float value = 0.0f;
                       if (std::sscanf(text.c_str(), "%f", &value) == 1)
                           settings.MotorData.*field = value;
                   }},
        input.field);
}

std::string Saved(const MotorInput& input, const TSystemSettings& settings) {
    return std::visit(Overloaded{[&](std::int32_t TMotorData::*field) {
                                     return std::to_string(settings.MotorData.*field);
                                 },
                                 [&](const SessionRating& rating) {
                                     return std::to_string(rating.read(settings.Session));
                                 },
                                 [&](std::uint8_t TMotorData::*field) {
                                     return std::string(settings.MotorData.*field ? "1" : "0");
                                 },
                                 [&](float TMotorData::*field) {
                                     char text[64];
                                     std::snprintf(text, sizeof text, "%.3f",
                                                   static_cast<double>(settings.MotorData.*field));
                                     return std::string(text);
                                 }},
                      input.field);
}

}  // namespace

std::string ProfileText::Stored(const std::string& iniPath) const {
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
    return {kSystem, key_, value_};
}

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
    flags_[configuration ? kReadOnlyCfg : kReadOnlyKom] = readOnly ? 1 : 0;
    flags_[configuration ? kNoAutoParCfg : kNoAutoParKom] = forbidsAutoPar ? 1 : 0;
}

void FilePolicyState::LockCommandFiles() {
    flags_[kReadOnlyKom] = 1;
    flags_[kNoAutoParKom] = 1;
}

void ReadMotorDefaults(TSystemSettings& settings) {
    for (const MotorInput& input : kMotorInputs)
        Load(input, settings);
    TMotorData& m = settings.MotorData;
    if (m.Motor_Nnenn != 0)
        m.Motor_Pole =
            static_cast<int>(static_cast<long long>(m.Motor_Fnenn) * 120 / m.Motor_Nnenn);
}

os::ProfileSave SaveMotorDefaults(const TSystemSettings& settings) {
    std::vector<os::ProfileChange> changes;
    changes.reserve(std::size(kMotorInputs));
    for (const MotorInput& input : kMotorInputs)
        changes.push_back({kMotorSection, input.key, Saved(input, settings)});
    return os::WriteProfileStrings(settings.Profile.IniPath, changes);
}

std::string CutToField(std::string text) {
    if (text.size() > kMaxPathText)
        text.resize(kMaxPathText);
    return text;
}

}  // namespace korvane
