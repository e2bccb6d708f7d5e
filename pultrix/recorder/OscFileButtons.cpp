// "Save" of the oscilloscope window.

#include <filesystem>

#include "platform/runtime/FileFilter.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

namespace {

// Uses the error_code overload, so when either path does not exist or cannot be checked the result
// is false instead of an exception.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(txt::FileSystemPath(a), txt::FileSystemPath(b), error);
}

}  // namespace

void TFormOsc::BTSaveClick() {
    // A running recording is never saved; returning here also skips the BTExpandClick at the end.
    if (RecordingRunning())
        return;
    // The PEBB box picks both the filter and the extension that an extension-less name gets.
    const bool pebb = CheckBoxPEBB.Checked();
    rt::FileDialogOptions options;
    options.filter = pebb ? kPebbRecordFilter : kRecordFilter;
    options.defaultExt = pebb ? ".peb" : ".rec";
    options.initialDir = host_.ProgramDirectory();
    if (rt::ExecuteSaveDialog(options)) {
        const std::string target = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
        // The shown recording: the one just made, in the working file, or a loaded one.
        const bool fresh = Info.name.empty();
        // An empty Info.name marks the unsaved recording in the working file; a loaded recording
        // is copied from its own path.
        const std::string source = fresh ? WorkingFilePath() : Info.path;
        std::error_code error;
        // The source is checked before asking about the target, so a missing recording is reported
        // without any replace question.
        if (!txt::CanOpenForReading(source)) {
            rt::ShowMessage("There is no recording to save: " + source + " cannot be opened.");
        } else if (std::filesystem::exists(txt::FileSystemPath(target), error) &&
                   !SameFile(source, target) &&
                   rt::MessageBox("The file " + target + " exists already. Replace it?",
                                  rt::ApplicationTitle(),
                                  rt::MB_YESNO | rt::MB_ICONQUESTION) != rt::IDYES) {
            // Kept as it is.
        } else {
            // The memo lines go into Info before the copy, so Info keeps them even when the save
            // is refused.
            Info.comment = Memo1.Lines();
            if (const txt::Refusable<void> saved = SaveRecordingCopy(source, target, Info.comment);
                !saved) {
                // The reason for the refusal is shown as it is; the working file stays in place.
                rt::ShowMessage(saved.Why().reason);
            } else if (fresh && !SameFile(source, target)) {
                // The working file now lives under its name.
                std::filesystem::remove(txt::FileSystemPath(source), error);
            }
        }
    }
    // Runs after every outcome, including a cancelled dialog or a refused save.
    BTExpandClick();
}

}  // namespace pultrix
