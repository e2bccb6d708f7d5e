#include "korvane/windows/FileOperations.h"

#include <algorithm>
#include <cctype>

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

std::string LowerExtension(const std::string& path) {
    const auto dot = ExtensionStart(path);
    if (dot == std::string::npos)
        return {};
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

FileOperations FileOperations::Default() {
    FileOperations operations;
    operations.CheckCnfFile = [](const std::string& path) {
        const std::string extension = LowerExtension(path);
        return (extension == ".cnf" || extension == ".cfg") && txt::CanOpenForReading(path);
    };
    operations.ApplyFilePolicy = [](const std::string&, bool) { return 1; };
    return operations;
}

std::string PageBesideDescription(const std::string& cnfPath) {
    const std::string page = cnfPath.substr(0, ExtensionStart(cnfPath)) + ".htm";
    return txt::CanOpenForReading(page) ? page : std::string();
}

}  // namespace korvane
