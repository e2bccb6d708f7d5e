// The curve window's file commands: save the samples as a curve file, load one.
#include "korvane/curves/CurveFile.h"
#include "korvane/curves/CurvePlot.h"
#include "korvane/curves/TIKFenster.h"
#include "korvane/drive/FileKinds.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/FileFilter.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"

namespace korvane {

namespace {

// Text numbers looked up through TSprache: the dialog's file filter and the error message that
// save and load share.
constexpr int kCurveFilter = 13406, kFileErrorText = 13110;

// Builds the options both commands share: the filter, the profile's curve folder as starting
// point, the extension "IWK" and an overwrite prompt. LoadCurveFile turns the prompt off and
// requires an existing file instead.
rt::FileDialogOptions CurveFileDialog(TSprache& language, const std::string& folder) {
    rt::FileDialogOptions options;
    options.filter = language.Text(kCurveFilter);
    options.initialDir = folder;
    options.defaultExt = "IWK";
    options.overwritePrompt = true;
    return options;
}

}  // namespace

void TIKFenster::SaveCurveFile() {
    rt::FileDialogOptions options = CurveFileDialog(language_, settings_.Profile.IwkDir);
    if (!language_.Services().FileDialog(rt::FileDialogKind::Save, options))
        return;
    const std::string path = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
    // The lines are built with rt::Now() as the recording time that the file's first line carries.
    const auto lines = CurveFileLines(setup_, samples_, Series207x(), rt::Now());
    // Saved only once the file is complete: a failed write leaves the recording unsaved.
    if (!txt::WriteTextLines(path, lines)) {
        language_.NumberedMessageBox(13100, 1203, kFileErrorText, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // The folder goes to StoreFolder only after a successful write.
    StoreFolder(&language_, settings_, settings_.Profile.IwkDir, path);
    recordingSaved_ = true;
}

void TIKFenster::LoadCurveFile() {
    rt::FileDialogOptions options = CurveFileDialog(language_, settings_.Profile.IwkDir);
    options.overwritePrompt = false;
    options.fileMustExist = true;
    if (!language_.Services().FileDialog(rt::FileDialogKind::Open, options))
        return;
    const std::string path = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
    // ReadCurveFile gives nothing only when the file cannot be opened. Malformed sample or curve
    // lines are skipped rather than failing the load.
    const auto file = ReadCurveFile(path, Series207x());
    if (!file) {
        // A file that is no curve file to read (a FIFO, a device, a file too large) says why.
        const std::string why =
            txt::ReasonNote(txt::CheckReadable(txt::FileSystemPath(path), kCurveFiles));
        // Without a reason, the plain error text is shown; with one, the text, the path and the
        // reason are joined.
        language_.NumberedMessageBox(
            13100, 1202,
            why.empty() ? TXResId(kFileErrorText)
                        : TXResId(language_.Text(kFileErrorText) + "\n" + path + why),
            rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    StoreFolder(&language_, settings_, settings_.Profile.IwkDir, path);
    fileName_ = path;
    // The loaded diagrams replace the current ones entirely, while each time base value the file
    // lacks keeps its current setting.
    setup_.Diagrams = file->Diagrams;
    if (file->Messdauer)
        setup_.Messdauer = *file->Messdauer;
    if (file->Messintervall)
        setup_.Messintervall = *file->Messintervall;
    // Each loaded curve whose designator is not yet in the quantity list is added, so the list
    // covers every curve of the file.
    for (int k = 0; k < setup_.CurveCount(); ++k) {
        const CurveSlot& curve = *setup_.Curve(k);
        if (setup_.FindQuantity(curve.Designator) < 0)
            setup_.AddQuantity(curve);
    }
    // Order matters: the diagrams are arranged and their drawing contexts prepared before
    // PrepareRecording clears the samples, rescales the curves and repaints.
    ArrangeDiagrams();
    PrepareDiagramDCs();
    PrepareRecording();
    fileName_ = path;
    // The scale must come from the file's duration before the samples are replayed, because
    // StoreSample maps each time to x with it: 600 pixels over 3 s give 0.2 pixels per ms.
    pixelsPerMs_ = PixelsPerMs(plotWidth_, static_cast<double>(setup_.Messdauer) * 1000);
    // kLoading replays each sample into samples_ and draws it even beyond the plot width, without
    // the value panel. kEndOfPass then resets the live drawing state.
    for (const FileSample& sample : file->Samples)
        StoreSample(sample.ElapsedMs, kLoading, sample.Value);
    StoreSample(0, kEndOfPass, {});
}

}  // namespace korvane
