#pragma once
// What the command sequencer reaches of the windows around it: the setup window's channel and
// communication settings, channel reset, message boxes and the message table, the parameter
// editor's loaders and buttons, and the recorder's tables. The program implements it with its
// windows; tests implement it with plain fields.

#include <string>
#include <vector>

#include "pultrix/comm/PanelMap.h"
#include "pultrix/description/LookupContext.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/description/RecordTables.h"

namespace comm {

enum class LinkKind { Serial, TcpIp };

// One channel's row of the setup window, as far as the sequencer reads it.
struct ChannelLink {
    bool Active = false;
    LinkKind Link = LinkKind::Serial;
    int UnitAddress = 1;
    std::string PortName = "COM 1";
    std::string BaudRate = "9600";
    std::string LineFormat = "N,8,2";
    std::string IpAddress;
};

// The setup window's advanced communication settings.
struct CommOptions {
    bool ContinueDespiteFault = true;
    // "Delay between messages (ms)".
    int DelayMs = 45;
    int NumberOfRetries = 15;
    bool ReopenPortAtResendings = true;
    bool ImportWhenConnect = true;
};

// Entries of the message table the sequencer composes its texts from.
enum MessageEntry : int {
    kMsgFileNotFound = 0,
    kMsgNoConnection = 2,
    kMsgListFull = 3,
    kMsgErrorReadMenu = 4,
    kMsgNumberOfRegisters = 5,
    kMsgParameterSet = 6,
    kMsgErrorWriteMenu = 7,
    kMsgData = 8,
    kMsgErrorReadOscilloscope = 9,
};

class SequencerHost {
  public:
    virtual ~SequencerHost() = default;

    // Setup window.
    virtual ChannelLink Channel(int channel) const = 0;
    virtual CommOptions Options() const = 0;
    // Shows the attempt counter in the "Retry" field.
    virtual void ShowRetryCount(int /*count*/) {}
    // A channel's link is about to be opened on `portName` (serial or not): the port list
    // selects that name.
    virtual void SelectLinkPort(const std::string& /*portName*/) {}
    // The link is open (a TCP link also when its connection did not come up): the test panel's
    // link fields are locked while it is. A serial port that does not open locks nothing.
    virtual void LinkOpened() {}
    // Channel 1 to 4's device file was resolved: the setup window's automatic field shows it.
    virtual void ShowDeviceFile(int /*channel*/, const std::string& /*path*/) {}
    // The link was closed: the test panel's link fields are free again.
    virtual void LinkClosed() {}
    // Forgets the unit on channel '1' to '4' (it calls Sequencer::ForgetUnit and, when no
    // channel stays active, Sequencer::ClosePort).
    virtual void ResetChannel(char channel) = 0;

    // Program-wide texts and services.
    virtual std::string MessageText(int entry) const = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual std::string ProgramDirectory() const = 0;
    virtual std::string BrandKey() const = 0;
    virtual std::string ListLanguage() const = 0;
    // The test panel's "Output Format": "dec", "hex" or "text".
    virtual std::string OutputFormat() const { return "hex"; }

    // How channel 1 to 4 finds its device file.
    virtual pultrix::DeviceFileSelection Selection(int channel) const = 0;
    virtual std::vector<std::string> ManualDeviceFiles(int channel) const = 0;
    virtual std::string ParameterFileDeviceFile() const = 0;

    // Parameter editor: the "Import" button's state, the loaders and the grid.
    virtual bool ImportEnabled() const = 0;
    virtual void EnableImportExport() = 0;
    // Loads the connected unit's parameter descriptions; 1 when loaded, 0 when a device file
    // could not be opened (the loader has then shown its message and reset channel 1).
    virtual int LoadConnectedDataFile() = 0;
    virtual void BuildConnectedParameterGrid() = 0;
    virtual void ShowSourceGrid() = 0;
    virtual void ShowParameterWindow() = 0;
    // Enables and selects "Connected unit" with its type text and the connected-unit menu items.
    virtual void OfferConnectedUnit(const std::string& typeText) = 0;

    // Recorder and control panel.
    virtual pultrix::RecordTables& RecordTables() = 0;
    virtual pultrix::RecordDefinitionsHost& RecordDefinitionsHost() = 0;
    virtual void ApplySampleTime() = 0;
    virtual bool RecordingRunning() const { return false; }
    // The unit's type text in the recorder's unit heading and its control-panel column.
    virtual void ShowUnitType(int unit, const std::string& typeText) = 0;
    virtual void ShowPanelGroups(int unit, const PanelMap& map) = 0;
    // The recorder's "Stop" and file-panel toggle, run when a recording gives up.
    virtual void StopRecording() {}
};

}  // namespace comm
