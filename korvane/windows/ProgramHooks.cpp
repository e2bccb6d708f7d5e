/*
 * Builds the application object's hook set. The hooks cover the start dialog, the dialog host for
 * core messages, the drive object, and the MDI client's window factories. The hooks capture the
 * event loop and the application by reference. They call the `files` maker once per use to get
 * file operations for that application. The windows hook fills the terminal, command-file join and
 * drive-writable callbacks itself, then lets ConnectParameterEditors and ConnectCommandEditors add
 * their factories, and finally sets the parameter-part editor.
 */
#include "korvane/windows/ProgramHooks.h"

#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/CommandEditors.h"
#include "korvane/windows/DialogHost.h"
#include "korvane/windows/ParaEditorCommands.h"
#include "korvane/windows/TStartMeldungDialog.h"
#include "korvane/windows/TTerminal.h"

namespace korvane {

// `loop` is captured by reference in createDrive, so it must outlive the returned hooks and any
// drive they create.
CsApplication::Hooks ProgramHooks(rt::EventLoop& loop,
                                  std::function<FileOperations(CsApplication&)> files) {
    CsApplication::Hooks hooks;
    // This copy of `files` is taken before the windows hook moves the original away. Swapping the
    // order would leave the start dialog with an empty function.
    hooks.startDialog = [files](CsApplication& application) {
        TStartMeldungDialog dialog(&application.Frame(), *application.Language(),
                                   application.Settings(), files(application));
        // Only a dialog result of 1 counts as success. Any other close, including cancel, maps to
        // 0.
        return dialog.Execute() == 1 ? 1 : 0;
    };
    // The core's messages and progress reach the screen through the dialog host, in the
    // application's current language.
    hooks.host = [](CsApplication& application) -> std::shared_ptr<CoreHost> {
        // The language is fetched anew on each message, so a language loaded or changed after the
        // host is made is still used.
        return std::make_shared<DialogHost>([&application] { return application.Language(); });
    };
    // The drive is given its own communication thread made from the current settings, plus the
    // application's host for its messages.
    hooks.createDrive = [&loop](CsApplication& application) {
        TSystemSettings& settings = application.Settings();
        return std::make_unique<TQLT>(settings, application.Language(),
                                      TQLT::MakeComThread(settings), loop, application.Host());
    };
    hooks.windows = [files = std::move(files)](CsApplication& application) {
        // The file operations are made once per windows call and shared by value among the
        // parameter editor factories below.
        const FileOperations applicationFiles = files(application);
        CsMdiClient::Windows windows;
        windows.terminal = [&application](CsMdiClient& client) -> std::unique_ptr<MdiChildWindow> {
            return std::make_unique<TTerminalChild>(application.Frame(), *application.Language(),
                                                    application.Settings(), application.Drive(),
                                                    &client);
        };
        windows.joinCommandFile = [&application](const MdiWindowState& state) {
            return JoinCommandFile(application.Language(), state.CommandFilePath,
                                   state.ParamPartPath, state.ProgramPartPath);
        };
        // Editors call this to ask whether the drive currently accepts changes; the answer comes
        // from the application each time.
        windows.checkDriveWritable = [&application] { return CheckDriveWritable(application); };
        ConnectParameterEditors(windows, application, applicationFiles);
        ConnectCommandEditors(windows, application);
        // Set last, so the client's parameter part of a command file uses the same file operations
        // as the other parameter editors.
        windows.paramPartEditor = [&application, applicationFiles](CsMdiClient& client,
                                                                   const std::string& commandFile) {
            return MakeParamPartEditor(client, application, commandFile, applicationFiles);
        };
        return windows;
    };
    return hooks;
}

}  // namespace korvane
