#include "korvane/windows/CommandEditors.h"

#include "korvane/core/SystemSettings.h"
#include "korvane/core/TQLT.h"
#include "korvane/core/TSprache.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/BlockReading.h"
#include "korvane/windows/CommandFileCommands.h"
#include "korvane/windows/CommandFileOpen.h"
#include "platform/ui/Printers.h"

namespace korvane {

CommandEditorContext ProgramEditorContext(CsMdiClient& client) {
    CommandEditorContext context;
    context.language = TheLanguage;
    context.frame = TheApplication ? &TheApplication->Frame() : nullptr;
    context.drive = TheDrive;
    context.client = &client;
    context.checkDriveWritable = [] {
        return TheApplication && CheckDriveWritable(*TheApplication);
    };
    context.loadDescription = ProgramCommandFileServices().loadDescription;
    context.choosePrinter = [] { return ui::ChoosePrinter(); };
    context.activate = [](const ui::CommandTarget* commands) {
        if (TheApplication)
            TheApplication->SetActiveChildCommands(commands);
    };
    return context;
}

void ConnectCommandEditors(CsMdiClient::Windows& windows) {
    windows.commandEditor = [](CsMdiClient& client, int block) -> std::unique_ptr<MdiChildWindow> {
        return std::make_unique<CsMdiChild>(block, client.State(), ProgramEditorContext(client));
    };
    windows.openCommandFile = [](CsMdiClient& client) {
        OpenCommandFile(client, ProgramEditorContext(client),
                        client.WindowFactory().paramPartEditor);
    };
    windows.readBlocks = [](CsMdiClient& client) {
        if (TheDrive && TheLanguage)
            ReadBlocksIntoEditor(client, *TheDrive, *TheLanguage,
                                 [](ui::TDialog& dialog) { return dialog.Execute(); });
    };
}

}  // namespace korvane
