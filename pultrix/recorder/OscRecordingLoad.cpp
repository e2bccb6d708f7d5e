// "Load..." of the oscilloscope window. The chosen file is read in steps: the first at once, so
// that a file that is no recording is refused before anything else happens, the rest in the
// ticks of the load timer while the progress bar shows how far the reading is and "Cancel" gives
// it up. Nothing of the window changes until the whole recording is read. A recording whose data
// lines or comment end in a damaged line is shown with the samples and comment lines before it,
// and a message names the line that was not taken and why.

#include "platform/runtime/FileFilter.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingReader.h"
#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

void TFormOsc::BTLoadClick() {
    if (RecordingRunning() || Loading())
        return;
    rt::FileDialogOptions options;
    options.filter = std::string(kRecordFilter) + "|" + kPebbRecordFilter;
    options.defaultExt = ".rec";
    options.initialDir = host_.ProgramDirectory();
    if (!rt::ExecuteOpenDialog(options))
        return;
    loadPath_ = rt::ApplyDefaultExtension(options.fileName, options.defaultExt);
    reading_ = std::make_unique<RecordingReader>(loadPath_, Store.FreeMemory);
    ContinueLoad();
}

void TFormOsc::ContinueLoad() {
    if (reading_->Step()) {
        ShowLoadProgress(reading_->PercentDone());
        return;
    }
    const std::unique_ptr<RecordingReader> reading = std::move(reading_);
    EndLoadProgress();
    txt::Refusable<RecordedSamples> read = reading->Take();
    if (!read) {
        rt::ShowMessage(read.Why().reason + " The shown recording stays.");
        return;
    }
    const std::string damage = DamageNote(*read);
    ShowLoadedRecording(std::move(read).Value());
    if (!damage.empty())
        rt::ShowMessage(damage);
}

std::string TFormOsc::DamageNote(const RecordedSamples& read) const {
    std::string note;
    if (const int line = read.DamagedLine(); line != 0)
        note = "The recording " + loadPath_ +
               " is shown as far as its data lines are whole: " + read.Damage() +
               ". Its data lines from line " + std::to_string(line) + " on were not taken.";
    if (const int line = read.CommentDamagedLine(); line != 0)
        note += (note.empty() ? "The recording " + loadPath_ + " is shown with its comment"
                              : std::string(" Its comment is shown")) +
                " as far as it is whole: " + read.CommentDamage() + ". Its comment from line " +
                std::to_string(line) + " on was not taken.";
    return note;
}

void TFormOsc::BTLoadCancelClick() {
    if (!Loading())
        return;
    reading_.reset();
    EndLoadProgress();
}

void TFormOsc::ShowLoadProgress(int percent) {
    LoadProgress.SetProgress(percent);
    if (loadTimer_.Enabled())
        return;
    // The load buttons wait for this reading; the recording shown stays until it is read.
    SetFileButtonsEnabled(false);
    STShowFile.Hide();
    LoadProgress.Show();
    BTLoadCancel.Show();
    BTLoadCancel.SetFocus();
    loadTimer_.SetEnabled(true);
}

void TFormOsc::EndLoadProgress() {
    if (!loadTimer_.Enabled())
        return;
    loadTimer_.SetEnabled(false);
    const bool focused = BTLoadCancel.Focused();
    LoadProgress.Hide();
    BTLoadCancel.Hide();
    STShowFile.Show();
    SetFileButtonsEnabled(true);
    if (focused)
        BTLoad.SetFocus();
}

void TFormOsc::ShowLoadedRecording(RecordedSamples samples) {
    const RecordingIdentity loaded = samples.Identity();

    for (PebbModule& module : tables_.pebb.modules)
        module.present = false;
    host_.ShowPowerModules(PowerModuleSource::Recording);
    SetViewNavigationEnabled(true);

    Info.Clear();
    Info.path = loadPath_;
    Info.name = txt::BaseName(loadPath_);
    Info.date = loaded.date;
    bool anyUnit = false;
    for (int k = 1; k <= kUnitCount; ++k)
        anyUnit |= ShowLoadedUnit(k, loaded.units[static_cast<std::size_t>(k - 1)]);
    if (!anyUnit) {
        Info.Clear();
        ShowRecordingInfo();
        ShowChannelTables();
        return;
    }
    if (loaded.modules)
        ShowLoadedModules(loaded);
    // The channel resets above showed the drive's empty table: the viewer shows the recording's.
    host_.ShowPowerModules(PowerModuleSource::Recording);
    Info.startTime = loaded.startTime;
    Info.endTime = loaded.endTime;
    Info.comment = loaded.comment;
    ShowRecordingInfo();
    ShowChannelTables();

    if (Plot.ResetView)
        Plot.ResetView(samples.ViewSampleCount());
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

bool TFormOsc::ShowLoadedUnit(int k, const RecordingUnit& unit) {
    const auto i = static_cast<std::size_t>(k - 1);
    Info.deviceNames[i] = unit.deviceName;
    Info.types[i] = unit.typeText;
    Info.versions[i] = unit.versionText;
    Info.dataFiles[i] = unit.deviceFile;
    if (IsBlankField(unit.versionText)) {
        host_.ResetChannelForRecording(static_cast<char>('0' + k));
        return false;
    }
    const comm::UnitIdentity& connected = sequencer_.Units()[static_cast<std::size_t>(k)];
    if (unit.deviceName == connected.DeviceName && unit.typeText == connected.TypeText &&
        unit.versionText == connected.VersionText)
        return true;
    host_.ResetChannelForRecording(static_cast<char>('0' + k));
    host_.LoadRecordedUnitDefinitions(k);
    if (const std::string caption = LoadedUnitCaption(unit, host_.BrandKey()); !caption.empty())
        UnitTypeText(k).SetCaption(caption);
    return true;
}

void TFormOsc::ShowLoadedModules(const RecordingIdentity& loaded) {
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

}  // namespace pultrix
