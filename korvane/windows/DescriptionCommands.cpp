/*
 * Two application commands lead drive descriptions into the configuration editor. The constructor
 * binds both to the application's command routing, so each handler runs only when its command
 * arrives. Opening asks for an existing file, applies the file policy and remembers its folder. A
 * path without ".cfg" is first converted into a configuration file of the same name, and the
 * result goes to OpenEditor. The new-file command builds profile sections from the data file's
 * templates for the drive family, writes them and then makes the new file the profile's
 * description path. Each question the user declines ends the command before the target file is
 * written.
 */
#include "korvane/windows/DescriptionCommands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "korvane/drive/CfgTemplates.h"
#include "korvane/drive/CnfConversion.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextFormat.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/FileFilter.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"
#include "platform/text/Windows1252.h"

namespace korvane {

namespace {

// Captions are text ids for warning and error boxes; the answer codes are the message box results
// IDYES and IDOK that the questions below are compared with.
constexpr int kWarningCaption = 13000, kErrorCaption = 13100;
constexpr int kIdYes = 6, kIdOk = 1;

// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 out of the negative range
// that tolower does not accept.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The same folder and name with another extension.
std::string WithExtension(const std::string& path, const std::string& extension) {
    // A dot counts only after the last separator: for "C:\a.b\drive" the dot lies in a folder
    // name, so ".cfg" is appended whole, giving "C:\a.b\drive.cfg", while "C:\a\drive.cnf" becomes
    // "C:\a\drive.cfg".
    const auto dot = path.find_last_of('.');
    const auto separator = path.find_last_of("\\/");
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return path.substr(0, hasExtension ? dot : std::string::npos) + extension;
}

}  // namespace

DescriptionCommands::DescriptionCommands(CsApplication& application, FileOperations files)
    : application_(application), files_(std::move(files)) {
    // The lambdas capture this, so this object must live as long as the bindings can fire.
    application_.Commands().Bind(kCmOpenCfgEditor, [this] { OpenCfgEditor(); });
    application_.Commands().Bind(kCmConvertCnfToCfg, [this] { ConvertCnfToCfg(); });
}

void DescriptionCommands::OpenCfgEditor() {
    TSprache* language = application_.Language();
    if (!language)
        return;
    rt::FileDialogOptions options;
    // Drive family 1 gets filter text 13400, every other family 13401, the same filter the
    // new-file command uses.
    options.filter =
        language->Text(application_.Settings().Session.DriveFamily == 1 ? 13400 : 13401);
    options.fileName = application_.Settings().Profile.CnfPath;
    options.fileMustExist = true;
    // Cancelling the dialog ends the command with nothing changed.
    if (!application_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    const std::string path = options.fileName;
    // The policy's answer is not used here; only the read-only flag it leaves in the settings is
    // checked next, and a read-only configuration is warned about but still opened.
    files_.ApplyFilePolicy(path, false);
    if (application_.Settings().Profile.FilePolicyFlags.ConfigurationReadOnly())
        language->NumberedMessageBox(kWarningCaption, 2603,
                                     language->Format(13871, {txt::BaseName(path)}),
                                     rt::MB_OK | rt::MB_ICONEXCLAMATION);
    StoreFolder(application_.Language(), application_.Settings(),
                application_.Settings().Profile.CfgDir, path);
    // The extension is tested in any case, and the file is opened under its own name.
    std::string cfgPath = path;
    // The test looks for ".cfg" anywhere in the lowered path, so "Drive.CFG" opens directly while
    // "drive.cnf" is first converted to "drive.cfg".
    if (Lower(path).find(".cfg") == std::string::npos) {
        cfgPath = WithExtension(path, ".cfg");
        // A declined question or a failed conversion leaves the editor unopened.
        if (!ConvertToCfg(path, cfgPath))
            return;
    }
    if (OpenEditor)
        OpenEditor(cfgPath);
}

void DescriptionCommands::ConvertCnfToCfg() {
    if (!application_.Language())
        return;
    TSprache& language = *application_.Language();
    const std::string& dataFile = application_.Settings().Profile.DataFilePath;
    // The templates come from the data file, so an unreadable one stops the command before any
    // dialog.
    if (!txt::CanOpenForReading(dataFile)) {
        language.NumberedMessageBox(kErrorCaption, 2606, 13101, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    rt::FileDialogOptions options;
    options.defaultExt = "CFG";
    options.filter = language.Text(13401);
    options.initialDir = application_.Settings().Profile.CfgDir;
    options.overwritePrompt = true;
    if (!application_.Services().FileDialog(rt::FileDialogKind::Save, options))
        return;
    const std::string path = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
    files_.ApplyFilePolicy(path, false);
    // Unlike the open command, a read-only configuration stops this one, since the file is about
    // to be written.
    if (application_.Settings().Profile.FilePolicyFlags.ConfigurationReadOnly()) {
        language.NumberedMessageBox(kWarningCaption, 2607,
                                    language.Format(13007, {txt::BaseName(path)}),
                                    rt::MB_OK | rt::MB_ICONEXCLAMATION);
        return;
    }
    StoreFolder(application_.Language(), application_.Settings(),
                application_.Settings().Profile.CfgDir, path);
    std::error_code error;
    // A second confirmation beside the dialog's own overwrite prompt; an error from exists counts
    // as a missing file and asks nothing.
    if (std::filesystem::exists(txt::FileSystemPath(path), error) &&
        language.NumberedMessageBox(kWarningCaption, 2608, 13008,
                                    rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION) != kIdOk)
        return;
    // Family 1 builds from the 207x templates out of the data file alone; other families also need
    // the host and the session's model number.
    const std::vector<ProfileSection> sections =
        application_.Settings().Session.DriveFamily == 1
            ? ConfigurationFromTemplates207x(language, dataFile)
            : ConfigurationFromTemplates208x(language, application_.Host(), dataFile,
                                             application_.Settings().Session.ModelNumber);
    // The existing file is replaced only by the complete new one.
    if (!txt::WriteTextLines(path, ProfileLines(sections))) {
        language.NumberedMessageBox(kErrorCaption, 2608, language.Format(13013, {path}),
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // The description path changes only after a successful write, once the editor has been offered
    // the file.
    if (OpenEditor)
        OpenEditor(path);
    application_.Settings().Profile.CnfPath.Set(path);
}

bool DescriptionCommands::ConvertToCfg(const std::string& cnfPath, const std::string& cfgPath) {
    // Asked from the editor command, with the language loaded.
    TSprache& language = *application_.Language();
    // Declining the conversion returns false, and the caller then opens nothing.
    if (language.NumberedMessageBox(kWarningCaption, 2604, 13005,
                                    rt::MB_YESNO | rt::MB_ICONEXCLAMATION) != kIdYes)
        return false;
    std::error_code error;
    const auto target = txt::FileSystemPath(cfgPath);
    // Taken once: it decides both the overwrite question and whether a backup is made later.
    const bool targetExists = std::filesystem::exists(target, error);
    if (targetExists &&
        language.NumberedMessageBox(kWarningCaption, 2605, 13006,
                                    rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION) != kIdOk)
        return false;
    // The description is read before anything on disk changes.
    TCfgInfo description(application_.Settings());
    // A description that cannot be read gives false with no message from this method.
    if (!description.ReadCnfImage(cnfPath, true))
        return false;
    // The entries left out are named to the user before anything is written.
    const CnfConversion conversion = ConvertCnfEntries(description);
    std::string leftOut;
    // Builds one line such as "A (x), B (y)": each entry's key with its text in brackets, joined
    // by commas.
    for (const CfgEntry* entry : conversion.leftOut)
        leftOut += (leftOut.empty() ? "" : ", ") + WithVisibleLineBreaks(entry->key) + " (" +
                   WithVisibleLineBreaks(entry->text) + ")";
    if (!leftOut.empty() &&
        language.NumberedMessageBox(kWarningCaption, 2619, language.Format(13014, {leftOut}),
                                    rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION) != kIdOk)
        return false;
    // Written beside the target first; the old file is copied to the backup only once the new
    // one is complete, and stays in place until the new one replaces it.
    const auto writeConversion = [&](const std::filesystem::path& temporary) {
        // The temporary path goes through UTF-8 to the ANSI code page for the profile write.
        const std::u8string name = temporary.u8string();
        const std::string written = txt::Utf8ToAnsi(std::string(name.begin(), name.end()));
        // An empty conversion writes nothing and counts as a failure.
        if (conversion.values.empty())
            return false;  // nothing to write
        if (!os::WriteProfileStrings(written, conversion.values))
            return false;
        // The old file is copied to its backup ("drive.cfg" to "drive.bak") only when the target
        // existed before.
        return !targetExists ||
               txt::CopyToBackup(cfgPath, WithExtension(cfgPath, ".bak"), txt::kSettingsFiles);
    };
    const bool ok = static_cast<bool>(txt::ReplaceFile(target, writeConversion));
    // The failure message reuses number 2605 of the overwrite question; its text names the target.
    if (!ok)
        language.NumberedMessageBox(kErrorCaption, 2605, language.Format(13013, {cfgPath}),
                                    rt::MB_OK | rt::MB_ICONSTOP);
    return ok;
}

}  // namespace korvane
