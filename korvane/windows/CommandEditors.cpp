/*
 * Connects the MDI client's window factories to the running application. Each editor gets a
 * context with the language, settings, file dialog data, frame, drive and client, plus callbacks
 * for the write guard, description loading, printer choice and routing of active commands.
 * ConnectCommandEditors fills three entries of the client's window table: an editor on a drive
 * block, the command-file pair, and reading blocks into an editor. Every lambda holds the
 * application by reference, so the application must outlive the client's window table.
 */
#include "korvane/windows/CommandEditors.h"

#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/BlockReading.h"
#include "korvane/windows/CommandFileCommands.h"
#include "korvane/windows/CommandFileOpen.h"
#include "platform/ui/Printers.h"

namespace korvane {

CommandEditorContext ProgramEditorContext(CsMdiClient& client, CsApplication& application) {
    CommandEditorContext context;
    context.language = application.Language();
    context.settings = &application.Settings();
    context.fileData = &application.FileData;
    context.frame = &application.Frame();
    // The drive is taken when the context is built; an editor keeps the drive current at its
    // creation.
    context.drive = application.Drive();
    context.client = &client;
    // The guard is asked again on each call, not once here.
    context.checkDriveWritable = [&application] { return CheckDriveWritable(application); };
    context.loadDescription = ProgramCommandFileServices(application).loadDescription;
    context.choosePrinter = [] { return ui::ChoosePrinter(); };
    context.activate = [&application](const ui::CommandTarget* commands) {
        application.SetActiveChildCommands(commands);
    };
    return context;
}

void ConnectCommandEditors(CsMdiClient::Windows& windows, CsApplication& application) {
    windows.commandEditor = [&application](CsMdiClient& client,
                                           int block) -> std::unique_ptr<MdiChildWindow> {
        return std::make_unique<CsMdiChild>(block, client.State(),
                                            ProgramEditorContext(client, application));
    };
    windows.openCommandFile = [&application](CsMdiClient& client) {
        // The parameter-part factory is looked up in the client's table at each opening. When it
        // is empty, OpenCommandFile does nothing.
        OpenCommandFile(client, ProgramEditorContext(client, application),
                        client.WindowFactory().paramPartEditor);
    };
    windows.readBlocks = [&application](CsMdiClient& client) {
        // Drive and language are looked up on each call; with either one missing, no block is
        // read.
        TQLT* drive = application.Drive();
        TSprache* language = application.Language();
        if (drive && language)
            ReadBlocksIntoEditor(client, *drive, *language, application.Settings(),
                                 [](ui::TDialog& dialog) { return dialog.Execute(); });
    };
}

}  // namespace korvane
