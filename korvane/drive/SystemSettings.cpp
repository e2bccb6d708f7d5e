/*
 * Holds the program-wide pointers, null until assigned, and the settings writes. StoreUserSettings
 * writes a batch and warns once per refused value, and StoreUserSetting wraps one change as a
 * Refusable. ReportUnsavedSettings warns of a failed write; SetFolder and StoreFolder keep a
 * path's folder in an entry and save it.
 */
#include "korvane/drive/SystemSettings.h"

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextFormat.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

TSystemSettings* SystemSettings = nullptr;
CsApplication* TheApplication = nullptr;
TSprache* TheLanguage = nullptr;
TQLT* TheDrive = nullptr;

txt::Refusable<std::string> StoreUserSetting(TSprache* language, const std::string& file,
                                             const std::string& section, const std::string& key,
                                             const std::string& value) {
    // One key goes through the batch writer, so it gets the same per-value warning.
    const os::ProfileSave save = StoreUserSettings(language, file, {{section, key, value}});
    if (save)
        return value;
    // A value the file cannot hold was named to the user with message 203 already.
    return save.error ? txt::Refusal{save.Reason()} : txt::Unworded();
}

os::ProfileSave StoreUserSettings(TSprache* language, const std::string& file,
                                  const std::vector<os::ProfileChange>& changes) {
    const os::ProfileSave save = os::WriteProfileStrings(file, changes);
    // Without a language the refusals stay silent, and only the returned save reports them. A
    // refused deletion has no value and is shown as empty.
    if (language)
        for (const os::ProfileChange& refused : save.refused)
            language->NumberedMessageBox(
                kWarningCaptionText, 203,
                language->Format(13015, {file, WithVisibleLineBreaks(refused.value.value_or(""))}),
                rt::MB_OK | rt::MB_ICONEXCLAMATION);
    return save;
}

void ReportUnsavedSettings(TSprache* language, const std::string& file,
                           const os::ProfileSave& save) {
    // Only a write error warns here, with message 204 and a stop icon; a save that merely refused
    // values says nothing.
    if (language && save.error)
        language->NumberedMessageBox(kWarningCaptionText, 204,
                                     language->Format(13016, {file, save.Reason()}),
                                     rt::MB_OK | rt::MB_ICONSTOP);
}

void StoreFolder(TSprache* language, const TSystemSettings& settings, ProfileText& folder,
                 const std::string& path) {
    SetFolder(folder, path);
    // A folder refused was named to the user (message 203): the run keeps it all the same.
    [[maybe_unused]] const txt::Refusable<std::string> saved =
        folder.Save(language, settings.Profile.IniPath);
}

os::ProfileChange SetFolder(ProfileText& folder, const std::string& path) {
    // The folder keeps its trailing separator: "C:\Data\a.kom" gives "C:\Data\", and a bare name
    // gives an empty folder.
    const auto separator = path.find_last_of("\\/");
    folder.Set(separator == std::string::npos ? std::string() : path.substr(0, separator + 1));
    // The entry is set before the change is returned, so the run uses the folder even if the
    // caller never writes it.
    return folder.Change();
}

}  // namespace korvane
