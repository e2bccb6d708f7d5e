// Korvane's settings file (Korvane.ini): the [System] texts read at the start, saved as one save
// of their keys, read back as they were (cut to the field); the [Vorgaben] table refuses a stored
// value by its key and the text the file holds for it, and read and saved it opens to the same
// values without a refusal: saved again, its keys hold the same texts.

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/drive/MotorDefaults.h"
#include "korvane/drive/SettingsProfile.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

constexpr const char* kMotorKeys[] = {
    "Motor_Unenn",       "Motor_Inenn",  "Motor_Nnenn",     "Motor_Pnenn", "Motor_Mnenn",
    "Motor_Fnenn",       "Motor_CosPhi", "Geber_Striche",   "Motor_Pole",  "Motor_Neu",
    "QLT_Unenn",         "QLT_Inenn",    "Appli_BusAdr",    "Appli_tAcc",  "Appli_tDec",
    "Appli_DialogModus", "Appli_Analog", "Appli_ExRefPunkt"};

std::vector<const korvane::ProfileText*> StartTexts(const korvane::SettingsProfile& p) {
    return {&p.DataFilePath, &p.HelpPath, &p.HelpVarPath, &p.HtmlStartPage,
            &p.LstDir,       &p.TxtDir,   &p.KomDir,      &p.ParDir,
            &p.CnfDir,       &p.CfgDir,   &p.IwkDir,      &p.SystemDir};
}

std::vector<std::string> Values(const korvane::SettingsProfile& p) {
    std::vector<std::string> values;
    for (const korvane::ProfileText* text : StartTexts(p))
        values.push_back(text->Value());
    return values;
}

std::string MotorTexts(const std::string& ini) {
    std::string texts;
    for (const char* key : kMotorKeys)
        texts += std::string(key) + "=" + os::ReadProfileString(ini, "Vorgaben", key, "-") + "\n";
    return texts;
}

// Reads [Vorgaben] and saves it again; the texts the file then holds. Each refusal names one of
// the keys and the text the file holds for it; `refusals` counts them.
std::string ReadAndSaveMotorDefaults(const std::string& ini, std::size_t& refusals) {
    korvane::TSystemSettings settings;
    settings.Profile.UseSettingsFile(ini);
    const std::vector<txt::Refusal> refused = korvane::ReadMotorDefaults(settings);
    refusals = refused.size();
    for (const txt::Refusal& refusal : refused) {
        const bool named =
            std::any_of(std::begin(kMotorKeys), std::end(kMotorKeys), [&](const char* key) {
                const std::string stored = os::ReadProfileString(ini, "Vorgaben", key, "\n");
                return stored != "\n" &&
                       refusal.reason.starts_with(std::string(key) + "=" + stored);
            });
        FUZZ_CHECK(named, "a refusal names no stored value: " + refusal.reason);
    }
    const os::ProfileSave saved = korvane::SaveMotorDefaults(settings);
    FUZZ_CHECK(static_cast<bool>(saved), "[Vorgaben] was not saved: " + saved.Reason());
    return MotorTexts(ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ini = fuzz::WriteScratchFile("Korvane.ini", fuzz::Text(data, size)).string();

    korvane::SettingsProfile read;
    read.Load(ini);
    std::vector<os::ProfileChange> changes;
    for (const korvane::ProfileText* text : StartTexts(read))
        changes.push_back(text->Change());
    const os::ProfileSave saved = os::WriteProfileStrings(ini, changes);
    // A text the file cannot hold (a CR inside it) is refused by its key, and only such a text.
    FUZZ_CHECK(!saved.error, "the [System] texts read were not saved: " + saved.Reason());
    std::vector<std::string> expected = Values(read);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const bool refused =
            std::any_of(saved.refused.begin(), saved.refused.end(),
                        [&](const os::ProfileChange& c) { return c.key == changes[i].key; });
        FUZZ_CHECK(refused == !os::IsWritableProfileValue(*changes[i].value),
                   "the save of " + changes[i].key + " was refused otherwise than its text says");
        if (refused)
            expected[i] = os::ReadProfileString(ini, "System", changes[i].key, "").substr(0, 259);
    }
    korvane::SettingsProfile reread;
    reread.Load(ini);
    FUZZ_CHECK(Values(reread) == expected, "the [System] texts saved open as others");

    std::size_t refusals = 0;
    const std::string first = ReadAndSaveMotorDefaults(ini, refusals);
    const std::string second = ReadAndSaveMotorDefaults(ini, refusals);
    FUZZ_CHECK(refusals == 0, "[Vorgaben] as saved is refused");
    FUZZ_CHECK(second == first,
               "[Vorgaben] saved opens to other values:\n" + first + "saved again:\n" + second);
    return 0;
}
