/*
 * Builds the application's default file operations and derives the HTML page that goes with a
 * drive description. Both default callbacks keep a reference to the application, which must
 * outlive the record.
 */
#include "korvane/windows/FileOperations.h"

#include "korvane/core/CsApplication.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/DialogHost.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

// Where the extension of the file name begins (its dot), or npos.
std::size_t ExtensionStart(const std::string& path) {
    // A dot before the last separator belongs to a folder: "C:\a.b\drive" has no extension, so
    // ".htm" is appended whole.
    const auto dot = path.find_last_of('.');
    const auto separator = path.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

}  // namespace

FileOperations FileOperations::Default(CsApplication& application) {
    FileOperations operations;
    operations.CheckCnfFile = [&application](const std::string& path) {
        // An empty or unreadable path is refused before the program's check runs.
        return !path.empty() && txt::CanOpenForReading(path) &&
               korvane::CheckCnfFile(application.Settings(), path.c_str());
    };
    operations.ApplyFilePolicy = [&application](const std::string& path, bool ask) {
        // The language is asked when the policy runs: it can change while the program runs.
        DialogHost host([&application] { return application.Language(); });
        return korvane::ApplyFilePolicy(application.Settings(), &host, path, ask);
    };
    return operations;
}

std::string PageBesideDescription(const std::string& cnfPath) {
    const std::string page = cnfPath.substr(0, ExtensionStart(cnfPath)) + ".htm";
    return txt::CanOpenForReading(page) ? page : std::string();
}

std::vector<os::ProfileChange> DescriptionChanges(SettingsProfile& profile,
                                                  std::vector<os::ProfileChange> before) {
    // The page is looked up again on each call, so a description without a readable page clears
    // CnfHtmlPath.
    profile.CnfHtmlPath.Set(PageBesideDescription(profile.CnfPath));
    before.push_back(profile.CnfPath.Change());
    // The description's write is always added; the page's only when the description's value is
    // writable.
    if (os::IsWritableProfileValue(profile.CnfPath))
        before.push_back(profile.CnfHtmlPath.Change());
    return before;
}

}  // namespace korvane
