/*
 * Stands in for every window the sequencer talks to, implementing its five host interfaces with
 * public fields that tests set beforehand and read afterwards. The sequencer calls the overrides,
 * and most of them only return a field or record the call. ResetChannel, LoadConnectedDataFile and
 * PlotLiveTraces call back into the sequencer, and Activate starts a job on it, so `sequencer`
 * must point at a live sequencer before any of them runs. The per-channel arrays hold five entries
 * and are indexed by channel or unit number directly through at(), so a number above 4 throws.
 */
#pragma once
// The windows around the sequencer, as plain fields: channel rows, options, message boxes shown,
// channels reset, the parameter editor's button and loader, the recorder's tables.

#include <array>
#include <string>
#include <vector>

#include "pultrix/comm/PanelHost.h"
#include "pultrix/comm/RecorderHost.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/ResolveDeviceFile.h"

class FakeSequencerHost : public comm::SequencerHost,
                          public comm::ConnectHost,
                          public comm::RecorderHost,
                          public comm::PanelHost,
                          public pultrix::RecordDefinitionsHost {
  public:
    std::array<comm::ChannelLink, 5> channels{};
    comm::CommOptions options;
    std::string programDirectory = SUITE_FIXTURES "/connect";
    comm::Sequencer* sequencer = nullptr;

    std::vector<std::string> messages;
    // Gets one character per ResetChannel call, so resetting channels 1 then 2 leaves "12".
    std::string resets;
    bool importEnabled = false;
    int dataFileLoads = 0;
    int parameterGridBuilds = 0;
    std::array<std::string, 5> shownTypes{};
    std::array<std::string, 5> shownDeviceFiles{};
    pultrix::RecordTables records;

    // Starts the connect of channel k as the "Activate" tick does.
    void Activate(int channel) {
        channels.at(channel).Active = true;
        // The channel's handshake code is the job's command; only channel 1 also sets skippedCount
        // to 0.
        comm::JobStart connect{.command = comm::HandshakeCode(channel, 1)};
        if (channel == 1)
            connect.skippedCount = 0;
        sequencer->StartJob(connect);
    }

    std::vector<std::string> linkEvents;  // "port <name>", "open" and "closed", in order

    // Returned by value from `channels`, so each call sees the settings as they are at that
    // moment.
    comm::ChannelLink Channel(int channel) const override { return channels.at(channel); }
    void SelectLinkPort(const std::string& portName) override {
        linkEvents.push_back("port " + portName);
    }
    void LinkOpened() override { linkEvents.push_back("open"); }
    void ShowDeviceFile(int channel, const std::string& path) override {
        shownDeviceFiles.at(channel) = path;
    }
    void LinkClosed() override { linkEvents.push_back("closed"); }
    comm::CommOptions Options() const override { return options; }
    // '2' gives k = 2. The unit is forgotten and the channel made inactive, and channel 1 also
    // loses import. The port closes only once none of channels 1 to 4 is active.
    void ResetChannel(char channel) override {
        resets += channel;
        const int k = channel - '0';
        sequencer->ForgetUnit(channel);
        channels.at(k).Active = false;
        if (k == 1)
            importEnabled = false;
        bool anyActive = false;
        for (int j = 1; j <= 4; ++j)
            anyActive = anyActive || channels.at(j).Active;
        if (!anyActive)
            sequencer->ClosePort();
    }
    // Entries without a case, such as 1 or 8, come back as "entry 1" or "entry 8".
    std::string MessageText(int entry) const override {
        switch (entry) {
            case 0:
                return "File not found ";
            case 2:
                return "No connection!";
            case 3:
                return "List Full, Automatically cleared ";
            case 4:
                return "Error read menu: ";
            case 5:
                return "Number of registers:  ";
            case 6:
                return "Parameter set: ";
            case 7:
                return "Error write menu: ";
            case 9:
                return "Error read oscilloscope, address:  ";
            default:
                return "entry " + std::to_string(entry);
        }
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string ProgramDirectory() const override { return programDirectory; }
    std::string BrandKey() const override { return "VALDREX"; }
    std::string ListLanguage() const override { return "English"; }
    // Every channel's device file selection is automatic.
    pultrix::DeviceFileSelection Selection(int) const override {
        return pultrix::DeviceFileSelection::Automatic;
    }
    std::vector<std::string> ManualDeviceFiles(int) const override { return {}; }
    std::string ParameterFileDeviceFile() const override { return ""; }

    bool ImportEnabled() const override { return importEnabled; }
    void EnableImportExport() override { importEnabled = true; }
    // Stands in for the parameter loader: it resolves channel 1's device file as that loader
    // does and reports a file it cannot find.
    int LoadConnectedDataFile() override {
        // Counts each call. If the file is missing, the message is entry 0, a space and the name,
        // so "X.csv" gives "File not found  X.csv" with two spaces; channel 1 is then reset and 0
        // returned. Otherwise the resolved path is stored for unit 1 and 1 returned.
        ++dataFileLoads;
        const std::string& file = sequencer->Units()[1].DeviceFile;
        const std::string resolved = pultrix::ResolveDeviceFile(file, programDirectory);
        if (resolved.empty()) {
            ShowMessage(MessageText(0) + " " + file);
            ResetChannel('1');
            return 0;
        }
        sequencer->SetDeviceFile(1, resolved);
        return 1;
    }
    void BuildConnectedParameterGrid() override { ++parameterGridBuilds; }
    void ShowSourceGrid() override {}
    void ShowParameterWindow() override {}
    void OfferConnectedUnit(const std::string&) override {}

    pultrix::RecordTables& RecordTables() override { return records; }
    // The host is its own record definitions host.
    pultrix::RecordDefinitionsHost& RecordDefinitionsHost() override { return *this; }
    void ApplySampleTime() override {}
    void ShowUnitType(int unit, const std::string& typeText) override {
        shownTypes.at(unit) = typeText;
    }
    void ShowPanelGroups(int, const comm::PanelMap&) override {}

    // The recorder side of the record definitions loader.
    pultrix::RecordedUnitFiles RecordedUnit(int) const override { return {}; }
    std::string OpenedSettingsPath() const override { return ""; }
    void PaintChannelMarkers() override {}

    // The recorder cycle's host.
    bool recording = false;
    bool startAvailable = true;
    bool pebbView = false;
    std::string workingFile;
    int plots = 0;
    int stops = 0;
    int toggles = 0;
    bool RecordingRunning() const override { return recording; }
    bool StartAvailable() const override { return startAvailable; }
    bool PebbView() const override { return pebbView; }
    std::string WorkingFilePath() const override { return workingFile; }
    std::string LongTimeFormat() const override { return "%H:%M:%S"; }
    // Wall-clock times from the sequencer's loop, one per PlotLiveTraces call, so tests can
    // measure the gap between plots.
    std::vector<std::int64_t> plotClock;  // the wall clock at each plot
    void PlotLiveTraces() override {
        ++plots;
        plotClock.push_back(sequencer->Loop().WallClockMs());
    }
    // Stopping clears `recording` and makes start available again, as RecordingRunning and
    // StartAvailable then report.
    void StopRecording() override {
        ++stops;
        recording = false;
        startAvailable = true;
    }
    void ToggleFilePanel() override { ++toggles; }

    // The control panel's host.
    std::array<int, 5> referenceSources{-1, -1, -1, -1, -1};
    std::array<int, 5> runSources{-1, -1, -1, -1, -1};
    std::array<std::string, 5> referenceFields{};
    // ReferenceField reads back what ShowReference last wrote for that unit; the source choices
    // stay -1 until a test sets them.
    int ReferenceSourceChoice(int unit) const override { return referenceSources.at(unit); }
    int RunSourceChoice(int unit) const override { return runSources.at(unit); }
    std::string ReferenceField(int unit) const override { return referenceFields.at(unit); }
    void ShowReference(int unit, const std::string& text) override {
        referenceFields.at(unit) = text;
    }
};
