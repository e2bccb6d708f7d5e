#pragma once
// The setup window's settings as the sequencer reads them, the entries of the message table it
// composes its texts from, and the host every command family shares. The program implements the
// hosts with its windows; tests implement them with plain fields.

#include <string>
#include <vector>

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
    kMsgImportFinished = 10,
    kMsgExportFinished = 11,
    kMsgErrors = 12,
};

// What every command family of the sequencer shares of the windows around it: the setup
// window's channel rows and communication settings, the attempt counter, the link state, the
// channel reset, and the message table and message boxes. Each family sees the rest through its
// own narrow host (ConnectHost, RecorderHost, ...).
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
    // The link was closed: the test panel's link fields are free again.
    virtual void LinkClosed() {}
    // Forgets the unit on channel '1' to '4' (it calls Sequencer::ForgetUnit and, when no
    // channel stays active, Sequencer::ClosePort).
    virtual void ResetChannel(char channel) = 0;
    // The same after the unit stopped answering or a connect failed: the settings file is left
    // as it is.
    virtual void ResetChannelAfterFailure(char channel) { ResetChannel(channel); }

    // Program-wide texts and services.
    virtual std::string MessageText(int entry) const = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The test panel's "Output Format": "dec", "hex" or "text".
    virtual std::string OutputFormat() const { return "hex"; }
};

}  // namespace comm
