/*
 * Opens a command file as a pair of editors after checking the client's shared MdiWindowState. It
 * refuses while the terminal is open or another command file is already open. With any command
 * editor or the drive editor open, the pair opens read-only after an information message. The
 * chosen file is checked against the data-file policy, recorded as the last command file and split
 * into its parts. The state then takes the paths and reset close flags before the program-part
 * editor, and after it the parameter editor, are adopted by the client.
 */
#include "korvane/windows/CommandFileOpen.h"

#include "korvane/core/CsApplication.h"
#include "korvane/drive/CommandFileSplit.h"
#include "korvane/drive/FilePolicy.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kInformationCaption = 13953;

}  // namespace

void OpenCommandFile(CsMdiClient& client, CommandEditorContext context,
                     const ParamPartEditorFactory& paramPartEditor) {
    // Without a language or a parameter-editor factory, nothing is opened and no state changes.
    if (!context.language || !paramPartEditor)
        return;
    TSprache& language = *context.language;
    MdiWindowState& state = client.State();
    if (state.TerminalOpen) {
        language.NumberedMessageBox(kErrorCaption, 2411, 13185, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    if (state.CommandFileOpen) {
        language.NumberedMessageBox(kErrorCaption, 2412, 13844, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    const bool readOnly = state.CommandEditorCount > 0 || state.DriveEditorOpen;
    if (readOnly)
        language.NumberedMessageBox(kInformationCaption, 2413, 13845,
                                    rt::MB_OK | rt::MB_ICONINFORMATION);
    // The application's dialog data serves as the base; filter, extension, folder and name are
    // replaced.
    rt::FileDialogOptions options = context.fileData ? *context.fileData : rt::FileDialogOptions{};
    options.filter = language.Text(13402);
    options.defaultExt = "KOM;UPD";
    options.initialDir = context.settings->Profile.KomDir;
    options.fileName = context.settings->Profile.LastCommandFile;
    if (!language.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    const std::string path = options.fileName;
    // The read-only mark is set before the split, so it stays set even when the split fails.
    state.ParFileReadOnly = readOnly ? 1 : 0;
    std::string name;
    // A nonzero policy result sets PolicyWarned, which makes the program editor's plain save act
    // as Save As.
    if (CheckFilePolicy(context.settings->Profile.DataFilePath, path, &name) != 0) {
        state.PolicyWarned = 1;
        language.NumberedMessageBox(kInformationCaption, 2414, language.Format(13846, {name}),
                                    rt::MB_OK | rt::MB_ICONINFORMATION);
    } else {
        state.PolicyWarned = 0;
    }
    context.settings->Profile.LastCommandFile.Choose(path);
    // Part files made new for this opening alone: another Korvane editing a command file of the
    // same folder, or a part file an ended run left, keeps its own.
    const CommandSplit split = SplitCommandFile(&language, path);
    if (!split) {
        ReportFailedSplit(language, path, split);
        return;
    }
    state.CommandFilePath = path;
    state.ParamPartPath = split.parts.para;
    state.ProgramPartPath = split.parts.prog;
    // Saved, answered and closing flags from an earlier pair are cleared, so the close protocol in
    // CanClose starts fresh.
    state.ParamPartSaved = 0;
    state.ProgramPartSaved = 0;
    state.ParamEditorAnswered = 0;
    state.ProgramEditorAnswered = 0;
    state.ParamEditorClosed = 0;
    state.PairClosing = 0;

    // The flag is set before the editor is created; that editor's destructor clears it.
    state.CommandFileOpen = 1;
    client.Adopt(std::make_unique<CsMdiChild>(CsEditFile::kProgramPart, state, context, path));
    state.ParFileEditorOpen = 1;
    client.Adopt(paramPartEditor(client, path));
}

}  // namespace korvane
