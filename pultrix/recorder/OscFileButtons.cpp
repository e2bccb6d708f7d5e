// "Save" and "Load..." of the oscilloscope window.

#include <filesystem>

#include "platform/runtime/FileFilter.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "platform/text/TextFile.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingSave.h"
#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

namespace {

constexpr const char* kRecordFilter = "Record Files (*.rec)|*.rec";
constexpr const char* kPebbRecordFilter = "Record Files including PEBB (*.peb)|*.peb";

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(txt::FileSystemPath(a), txt::FileSystemPath(b), error);
}

}  // namespace

void TFormOsc::BTSaveClick() {
    if (RecordingRunning())
        return;
    const bool pebb = CheckBoxPEBB.Checked();
    rt::FileDialogOptions options;
    options.filter = pebb ? kPebbRecordFilter : kRecordFilter;
    options.defaultExt = pebb ? ".peb" : ".rec";
    options.initialDir = host_.ProgramDirectory();
    if (rt::ExecuteSaveDialog(options)) {
        const std::string target = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
        // The shown recording: the one just made, in the working file, or a loaded one.
        const bool fresh = Info.name.empty();
        const std::string source = fresh ? WorkingFilePath() : Info.path;
        std::error_code error;
        if (!txt::CanOpenForReading(source)) {
            rt::ShowMessage("There is no recording to save: " + source + " cannot be opened.");
        } else if (std::filesystem::exists(txt::FileSystemPath(target), error) &&
                   !SameFile(source, target) &&
                   rt::MessageBox("The file " + target + " exists already. Replace it?",
                                  rt::ApplicationTitle(),
                                  rt::MB_YESNO | rt::MB_ICONQUESTION) != rt::IDYES) {
            // Kept as it is.
        } else {
            Info.comment = Memo1.Lines();
            if (const std::string failure = SaveRecordingCopy(source, target, Info.comment);
                !failure.empty()) {
                rt::ShowMessage(failure);
            } else if (fresh && !SameFile(source, target)) {
                // The working file now lives under its name.
                std::filesystem::remove(txt::FileSystemPath(source), error);
            }
        }
    }
    BTExpandClick();
}

void TFormOsc::BTLoadClick() {
    if (RecordingRunning())
        return;
    rt::FileDialogOptions options;
    options.filter = kRecordFilter;
    options.filter.append("|").append(kPebbRecordFilter);
    options.defaultExt = ".rec";
    options.initialDir = host_.ProgramDirectory();
    if (!rt::ExecuteOpenDialog(options))
        return;
    const std::string path = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
    // The file is read once, before anything changes: a file that cannot be read leaves the
    // shown recording as it is.
    RecordedSamples samples;
    switch (samples.Read(path, Store.FreeMemory)) {
        case RecordedSamples::Status::Read:
            break;
        case RecordedSamples::Status::CannotOpen:
            rt::ShowMessage("The recording " + path + " cannot be opened" +
                            txt::ReasonNote(samples.Error()) + ".");
            return;
        case RecordedSamples::Status::OutOfMemory:
            rt::ShowMessage("The recording " + path +
                            " does not fit in the free memory and was not loaded; the shown "
                            "recording stays.");
            return;
    }
    const RecordingIdentity loaded = RecordingIdentityOf(samples.Text());

    for (PebbModule& module : tables_.pebb.modules)
        module.present = false;
    host_.ShowPowerModules(PowerModuleSource::Recording);
    SetViewNavigationEnabled(true);

    Info.Clear();
    Info.path = path;
    Info.name = txt::BaseName(path);
    Info.date = loaded.date;
    bool anyUnit = false;
    for (int k = 1; k <= kUnitCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const RecordingUnit& unit = loaded.units[i];
        Info.deviceNames[i] = unit.deviceName;
        Info.types[i] = unit.typeText;
        Info.versions[i] = unit.versionText;
        Info.dataFiles[i] = unit.deviceFile;
        if (IsBlankField(unit.versionText)) {
            host_.ResetChannelForRecording(static_cast<char>('0' + k));
            continue;
        }
        anyUnit = true;
        const comm::UnitIdentity& connected = sequencer_.Units()[static_cast<std::size_t>(k)];
        if (unit.deviceName == connected.DeviceName && unit.typeText == connected.TypeText &&
            unit.versionText == connected.VersionText)
            continue;
        host_.ResetChannelForRecording(static_cast<char>('0' + k));
        host_.LoadRecordedUnitDefinitions(k);
        if (const std::string caption = LoadedUnitCaption(unit, host_.BrandKey()); !caption.empty())
            UnitTypeText(k).SetCaption(caption);
    }
    if (!anyUnit) {
        Info.Clear();
        ShowRecordingInfo();
        ShowChannelTables();
        return;
    }

    if (loaded.modules) {
        for (int k = 1; k <= kPowerModuleCount; ++k) {
            PebbModule& module = tables_.pebb.modules[static_cast<std::size_t>(k - 1)];
            const RecordedModule& recorded = loaded.moduleTexts[static_cast<std::size_t>(k - 1)];
            module.typeText = recorded.typeText;
            module.buildText = recorded.buildText;
            if (!IsBlankField(recorded.typeText)) {
                module.present = true;
                tables_.pebb.moduleCount = std::to_string(k);
            }
        }
    }
    // The channel resets above showed the drive's empty table: the viewer shows the recording's.
    host_.ShowPowerModules(PowerModuleSource::Recording);
    Info.startTime = loaded.startTime;
    Info.endTime = loaded.endTime;
    Info.comment = loaded.comment;
    ShowRecordingInfo();
    ShowChannelTables();

    if (Plot.ResetView)
        Plot.ResetView(RecordedSampleCount(samples.Text()));
    BTZoomIn.SetEnabled(true);
    BTZoomOut.SetEnabled(false);
    std::array<int, kSampleSources> fieldCounts{};
    for (int k = 1; k <= kUnitCount; ++k)
        fieldCounts[static_cast<std::size_t>(k - 1)] = ChannelTable(k).RowCount() + 2;
    for (int k = 1; k <= kPowerModuleCount; ++k)
        fieldCounts[static_cast<std::size_t>(kUnitCount + k - 1)] =
            tables_.pebb.modules[static_cast<std::size_t>(k - 1)].rows.RowCount() + 2;
    Store.Replace(std::move(samples), fieldCounts);
    OscPlotHooks::Run(Plot.DrawCurvesFromLists);
    OscPlotHooks::Run(Plot.DrawOverview);
    PaintChannelMarkers();
}

}  // namespace pultrix
