#include "korvane/windows/ParaEditorCommands.h"

#include "korvane/core/FilePolicy.h"
#include "korvane/core/SystemSettings.h"
#include "korvane/core/TSprache.h"
#include "korvane/windows/TAutoParDialog.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kInformationCaption = 13953;

std::unique_ptr<TParaEditorChild> MakeEditor(CsMdiClient& client, const std::string& fileName,
                                             FileOperations files, int childId, int caption) {
    auto child = std::make_unique<TParaEditorChild>(TheApplication->Frame(), *TheLanguage, &client,
                                                    fileName, TheDrive, std::move(files), childId);
    if (caption != 0)
        child->Editor().SetCaption(TheLanguage->Text(caption));
    return child;
}

}  // namespace

void ConnectParameterEditors(CsMdiClient::Windows& windows, FileOperations files) {
    windows.driveParaEditor = [files](CsMdiClient& client) -> std::unique_ptr<MdiChildWindow> {
        if (!TheApplication || !TheLanguage)
            return nullptr;
        return MakeEditor(client, "", files, 0, 13863);
    };
    windows.openParFile = [files](CsMdiClient& client) {
        if (SystemSettings->DriveFamily == 1) {
            if (client.WindowFactory().openCommandFile)
                client.WindowFactory().openCommandFile(client);
            return;
        }
        OpenParFile208x(client, files);
    };
}

std::unique_ptr<MdiChildWindow> MakeParamPartEditor(CsMdiClient& client,
                                                    const std::string& commandFile,
                                                    FileOperations files) {
    if (!TheApplication || !TheLanguage)
        return nullptr;
    client.State().ParFileEditorOpen = 1;
    return MakeEditor(client, commandFile, std::move(files), kParamPartChild, 0);
}

void OpenParFile208x(CsMdiClient& client, const FileOperations& files) {
    if (!TheApplication || !TheLanguage)
        return;
    MdiWindowState& state = client.State();
    const auto refuse = [](int number, int text) {
        TheLanguage->NumberedMessageBox(kErrorCaption, number, text, rt::MB_OK | rt::MB_ICONSTOP);
    };
    if (state.TerminalOpen)
        return refuse(2418, 13185);
    if (state.ParFileEditorOpen)
        return refuse(2419, 13109);
    rt::FileDialogOptions options;
    options.fileName = SystemSettings->LastCommandFile;
    options.filter = TheLanguage->Text(13403);
    options.defaultExt = "PAR";
    options.initialDir = SystemSettings->ParDir;
    options.overwritePrompt = true;
    options.fileMustExist = true;
    if (!TheApplication->Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    std::string policyName;
    if (CheckFilePolicy(SystemSettings->DataFilePath, options.fileName, &policyName) != 0) {
        state.PolicyWarned = 1;
        TheLanguage->NumberedMessageBox(kInformationCaption, 2420,
                                        TheLanguage->Format(13846, {policyName}),
                                        rt::MB_OK | rt::MB_ICONINFORMATION);
    } else {
        state.PolicyWarned = 0;
    }
    SystemSettings->LastCommandFile = CutToField(options.fileName);
    state.ParFileEditorOpen = 1;
    client.Adopt(MakeEditor(client, options.fileName, files, 0, 13864));
}

void CmAutoPar(CsApplication& application) {
    if (!TheLanguage)
        return;
    TAutoParDialog dialog(&application.Frame(), *TheLanguage, false, TheDrive);
    dialog.Execute();
}

}  // namespace korvane
