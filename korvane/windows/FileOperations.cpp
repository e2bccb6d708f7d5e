#include "korvane/windows/FileOperations.h"

#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/DialogHost.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

// Where the extension of the file name begins (its dot), or npos.
std::size_t ExtensionStart(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto separator = path.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

}  // namespace

FileOperations FileOperations::Default() {
    FileOperations operations;
    operations.CheckCnfFile = [](const std::string& path) {
        return !path.empty() && txt::CanOpenForReading(path) && korvane::CheckCnfFile(path.c_str());
    };
    operations.ApplyFilePolicy = [](const std::string& path, bool ask) {
        // The default operations are made before the application object; they ask the
        // program's language when they run.
        DialogHost host([] { return TheLanguage; });
        return korvane::ApplyFilePolicy(*SystemSettings, &host, path, ask);
    };
    return operations;
}

std::string PageBesideDescription(const std::string& cnfPath) {
    const std::string page = cnfPath.substr(0, ExtensionStart(cnfPath)) + ".htm";
    return txt::CanOpenForReading(page) ? page : std::string();
}

}  // namespace korvane
