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

bool StoreUserSetting(TSprache* language, const std::string& file, const std::string& section,
                      const std::string& key, const std::string& value) {
    if (os::IsWritableProfileValue(value))
        return os::WriteProfileString(file, section, key, value);
    if (language)
        language->NumberedMessageBox(kWarningCaptionText, 203,
                                     language->Format(13015, {file, WithVisibleLineBreaks(value)}),
                                     rt::MB_OK | rt::MB_ICONEXCLAMATION);
    return false;
}

void StoreFolder(TSprache* language, const TSystemSettings& settings, ProfileText& folder,
                 const std::string& path) {
    const auto separator = path.find_last_of("\\/");
    folder.Store(
        language, settings.Profile.IniPath,
        CutToField(separator == std::string::npos ? std::string() : path.substr(0, separator + 1)));
}

}  // namespace korvane
