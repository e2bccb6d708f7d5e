/*
 * Builds the MDI children that edit drive parameters and connects them to the client's window
 * factory. Each path first checks that the application's language is loaded, then builds the
 * editor through MakeEditor. Opening from a file goes through two refusals, a file dialog and a
 * policy check, in that order. Opening from a file and building a command file's parameter part
 * both set the client's ParFileEditorOpen flag before making the child. A later open sees that
 * flag and is refused while such an editor is up.
 */
#include "korvane/windows/ParaEditorCommands.h"

#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kInformationCaption = 13953;

// Only with the application's language loaded.
std::unique_ptr<TParaEditorChild> MakeEditor(CsMdiClient& client, CsApplication& application,
                                             const std::string& fileName, FileOperations files,
                                             int childId, int caption) {
    // This dereferences the language without a check, so every caller returns early when
    // Language() is null.
    TSprache& language = *application.Language();
    auto child = std::make_unique<TParaEditorChild>(application.Frame(), language,
                                                    application.Settings(), &client, fileName,
                                                    application.Drive(), std::move(files), childId);
    // The callback holds `application` by reference, so the application object must outlive every
    // editor built here.
    child->Editor().DriveWritable = [&application] { return CheckDriveWritable(application); };
    // A caption of 0 leaves the editor's own caption unchanged. The parameter part of a command
    // file's pair is built this way.
    if (caption != 0)
        child->Editor().SetCaption(language.Text(caption));
    return child;
}

}  // namespace

void ConnectParameterEditors(CsMdiClient::Windows& windows, CsApplication& application,
                             FileOperations files) {
    // Each call builds a fresh editor on the drive's values. It has an empty file name and child
    // id 0, and no open-editor flag is set or checked. Without a language the factory yields no
    // window.
    windows.driveParaEditor = [&application,
                               files](CsMdiClient& client) -> std::unique_ptr<MdiChildWindow> {
        if (!application.Language())
            return nullptr;
        return MakeEditor(client, application, "", files, 0, 13863);
    };
    windows.openParFile = [&application, files](CsMdiClient& client) {
        // On drive family 1 the command is passed on to the command-file open. If no such factory
        // is set, nothing happens; no parameter-set file is opened.
        if (application.Settings().Session.DriveFamily == 1) {
            if (client.WindowFactory().openCommandFile)
                client.WindowFactory().openCommandFile(client);
            return;
        }
        OpenParFile208x(client, application, files);
    };
}

std::unique_ptr<MdiChildWindow> MakeParamPartEditor(CsMdiClient& client, CsApplication& application,
                                                    const std::string& commandFile,
                                                    FileOperations files) {
    // The open flag is set only once the language is known, so a refused build leaves the state
    // untouched.
    if (!application.Language())
        return nullptr;
    client.State().ParFileEditorOpen = 1;
    return MakeEditor(client, application, commandFile, std::move(files), kParamPartChild, 0);
}

// The checks come in a fixed order: language, then an open terminal, then an already open
// parameter editor, then the file choice. Each failure returns without changing the state.
void OpenParFile208x(CsMdiClient& client, CsApplication& application, const FileOperations& files) {
    TSprache* language = application.Language();
    if (!language)
        return;
    TSystemSettings& settings = application.Settings();
    MdiWindowState& state = client.State();
    const auto refuse = [language](int number, int text) {
        language->NumberedMessageBox(kErrorCaption, number, text, rt::MB_OK | rt::MB_ICONSTOP);
    };
    // The refusal's message box returns void, so `return refuse(...)` both shows the message and
    // leaves the function.
    if (state.TerminalOpen)
        return refuse(2418, 13185);
    if (state.ParFileEditorOpen)
        return refuse(2419, 13109);
    rt::FileDialogOptions options;
    options.fileName = settings.Profile.LastCommandFile;
    options.filter = language->Text(13403);
    options.defaultExt = "PAR";
    options.initialDir = settings.Profile.ParDir;
    options.overwritePrompt = true;
    options.fileMustExist = true;
    // Cancelling the file dialog leaves every flag and the remembered file as they were.
    if (!application.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    std::string policyName;
    // A policy hit only informs the user and records PolicyWarned = 1; the file is still opened. A
    // clean file resets the flag to 0, so it always reflects the latest file.
    if (CheckFilePolicy(settings.Profile.DataFilePath, options.fileName, &policyName) != 0) {
        state.PolicyWarned = 1;
        language->NumberedMessageBox(kInformationCaption, 2420,
                                     language->Format(13846, {policyName}),
                                     rt::MB_OK | rt::MB_ICONINFORMATION);
    } else {
        state.PolicyWarned = 0;
    }
    settings.Profile.LastCommandFile.Choose(options.fileName);
    // The flag is set before Adopt, so a second open command made meanwhile is refused by the
    // check above.
    state.ParFileEditorOpen = 1;
    client.Adopt(MakeEditor(client, application, options.fileName, files, 0, 13864));
}

// The motor data dialog runs modally against the live drive, with forParameterFile false and the
// default template. Its result is ignored.
void CmAutoPar(CsApplication& application) {
    TSprache* language = application.Language();
    if (!language)
        return;
    TAutoParDialog dialog(&application.Frame(), *language, application.Settings(), false,
                          application.Drive());
    dialog.Execute();
}

}  // namespace korvane
