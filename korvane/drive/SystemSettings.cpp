#include "korvane/drive/SystemSettings.h"

#include <algorithm>

#include "platform/os/ProfileFile.h"

namespace korvane {

TSystemSettings* SystemSettings = nullptr;
CsApplication* TheApplication = nullptr;
TSprache* TheLanguage = nullptr;
TQLT* TheDrive = nullptr;

void SetBlockCount(TSystemSettings& settings, int count) {
    settings.BlockCount = std::min(count, kMaxBlocks);
}

void StoreFolder(const TSystemSettings& settings, std::string& folder, const std::string& path,
                 const std::string& key) {
    const auto separator = path.find_last_of("\\/");
    folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    folder = CutToField(folder);
    os::WriteProfileString(settings.IniPath, "System", key, folder);
}

std::string CutToField(std::string text) {
    if (text.size() > kMaxPathText)
        text.resize(kMaxPathText);
    return text;
}

}  // namespace korvane
