#pragma once
// The one place where the description, parameter and communication code reach the program's
// windows and state: the sequencer's host, the lookups' context and the record loader's host.

#include "pultrix/comm/ConnectHost.h"
#include "pultrix/comm/PanelHost.h"
#include "pultrix/comm/RecorderHost.h"
#include "pultrix/comm/SequencerHost.h"
#include "pultrix/description/LookupContext.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/recorder/RecorderWindowHost.h"

namespace pultrix {

class PultrixProgram;

class PultrixHost : public comm::SequencerHost,
                    public comm::ConnectHost,
                    public comm::RecorderHost,
                    public comm::PanelHost,
                    public RecorderWindowHost,
                    public LookupContext,
                    public ::pultrix::RecordDefinitionsHost {
  public:
    explicit PultrixHost(PultrixProgram& program) : program_(program) {}

    // Shared by the sequencer's host and the lookups' context.
    std::string ProgramDirectory() const override;
    std::string MessageText(int entry) const override;
    void ShowMessage(const std::string& text) override;
    std::string BrandKey() const override;
    std::string ListLanguage() const override;
    DeviceFileSelection Selection(int channel) const override;
    std::vector<std::string> ManualDeviceFiles(int channel) const override;
    std::string ParameterFileDeviceFile() const override;
    // Forgets the unit on channel '1' to '4' and returns the windows that show it to idle:
    // saves the settings unless the save mode says to skip this once, clears the channel's tick
    // (an active channel's own untick then runs a complete reset of its own, which saves), its
    // identity, recorder rows and blocks, control-panel row and, for channel 1, the connected
    // unit of the parameter window. When no channel stays active the recorder cannot be started
    // and the link is closed. Every reset empties the power modules.
    void ResetChannel(char channel) override;
    // The reset that a failure causes (the unit stopped answering, a connect failed, a device
    // file could not be read): the same, but neither it nor the untick it runs writes the
    // settings file, which keeps what the user set for the unit byte for byte.
    void ResetChannelAfterFailure(char channel) override;
    void SelectLinkPort(const std::string& portName) override;
    void LinkOpened() override;
    void ShowDeviceFile(int channel, const std::string& path) override;
    void LinkClosed() override;
    std::string OutputFormat() const override;

    // The recorder's part of an activation: "Start" can be used, and the shown recording is
    // cleared.
    void EnableRecorderStart();
    void ClearShownRecording();
    // True while the oscilloscope window's "Start" can be used: a channel is active and no
    // recording runs.
    bool StartAvailable() const override;

    // The recorder cycle's host.
    bool RecordingRunning() const override;
    bool PebbView() const override;
    std::string WorkingFilePath() const override;
    std::string LongTimeFormat() const override;
    // One step of the live plot, for the units active in the Setup window and, with "PEBB
    // view" ticked, the present power modules.
    void PlotLiveTraces() override;
    void StopRecording() override;
    void ToggleFilePanel() override;

    // The control-panel commands' host.
    int ReferenceSourceChoice(int unit) const override;
    int RunSourceChoice(int unit) const override;
    std::string ReferenceField(int unit) const override;
    void ShowReference(int unit, const std::string& text) override;

    // The oscilloscope window's recorder controls.
    RecordingUnit HeaderUnit(int unit) const override;
    void SetRecordingLocks(bool locked) override;
    // A channel without channel rows skips the settings save of its reset: the unit has no
    // channel choices (draw marks, colours, limits) of its own to save.
    void ResetChannelForRecording(char channel) override;
    bool LoadRecordedUnitDefinitions(int unit) override;
    void ShowPowerModules(PowerModuleSource source) override;

    // The sequencer's host.
    comm::ChannelLink Channel(int channel) const override;
    comm::CommOptions Options() const override;
    void ShowRetryCount(int count) override;
    bool ImportEnabled() const override;
    void EnableImportExport() override;
    int LoadConnectedDataFile() override;
    // Writes the one log line of a description load that fell back on English texts.
    void LogLanguageFallback(const LanguageFallback& fallback);
    void BuildConnectedParameterGrid() override;
    void ShowSourceGrid() override;
    void ShowParameterWindow() override;
    void OfferConnectedUnit(const std::string& typeText) override;
    ::pultrix::RecordTables& RecordTables() override;
    ::pultrix::RecordDefinitionsHost& RecordDefinitionsHost() override { return *this; }
    void ApplySampleTime() override;
    void ShowUnitType(int unit, const std::string& typeText) override;
    void ShowPanelGroups(int unit, const comm::PanelMap& map) override;

    // The lookups' context.
    int PendingCommand() const override;
    std::string DeviceFile(int channel) const override;
    void SetDeviceFile(int channel, const std::string& path) override;
    std::string FirstManualDeviceFile(int channel) const override;
    void StopSendTimer() override;

    // The record loader's host.
    RecordedUnitFiles RecordedUnit(int unit) const override;
    std::string OpenedSettingsPath() const override;
    void PaintChannelMarkers() override;

  private:
    PultrixProgram& program_;
    // Set while a reset that a failure caused runs, nested resets included.
    bool keepSettingsFile_ = false;
};

}  // namespace pultrix
