#pragma once
// The command sequencer: the one place that talks to the drives. PendingCommand says what the
// next request is for; the send timer clocks the requests. Each tick sends exactly one Modbus
// request for the command, waits for it while the window thread's loop keeps running, and then
// hands the reply to the command's reply side or runs the failure handling (retries with a slower
// clock, skipping and logging, or giving up with a reset of the channel). A job ends when nobody
// re-arms the timer. Windows start a job with StartJob and read the steering data, the timer, the
// log, the frame fields and the units through read-only views; they change the log, the frame
// fields' visibility and a unit's device file through named calls. Only the command families
// advance the steering data and fill in the units and panel maps. Everything runs
// on the window thread.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/TTimer.h"
#include "pultrix/comm/CommLog.h"
#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/ConnectHost.h"
#include "pultrix/comm/FrameMonitor.h"
#include "pultrix/comm/ModbusTypes.h"
#include "pultrix/comm/PanelMap.h"
#include "pultrix/comm/SequencerHost.h"
#include "pultrix/comm/SequencerState.h"
#include "pultrix/comm/UnitIdentity.h"

namespace comm {

class Handshake;
class ImportExport;
class ImportExportFailure;
class OnlineWrite;
class OnlineWriteFailure;
class PanelCommands;
class RecorderCycle;

// The key to the writable steering data: only the command families, the sequencer's own request
// and reply halves, can make one.
class StateKey {
    StateKey() = default;
    friend class Handshake;
    friend class ImportExport;
    friend class ImportExportFailure;
    friend class OnlineWrite;
    friend class OnlineWriteFailure;
    friend class PanelCommands;
    friend class RecorderCycle;
};

class Sequencer {
  public:
    // The send timer's interval until something sets another.
    static constexpr unsigned kDesignInterval = 250;
    // The master's pace while the sequencer uses it.
    static constexpr std::int32_t kPollIntervalMs = 10;
    static constexpr std::int32_t kTimeOutMs = 300;
    // How long OpenChannelPort waits for a TCP connection: this many steps of kTcpStepMs.
    static constexpr int kTcpConnectSteps = 1000;
    static constexpr rt::Millis kTcpStepMs = 10;

    // Everything runs on `loop`: the send timer, the waits and the log's time stamps.
    // `host` is what every command family shares; `connect` is the narrow host of the connect
    // handshake. The other families bring their own hosts (AddFamily).
    Sequencer(SequencerHost& host, ConnectHost& connect, SerialPort& port, TcpLink& link,
              ModbusMaster& master, rt::EventLoop& loop);
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // The log, the frame fields and what the handshake learned, per channel and unit 1 to 4
    // (index 0 unused), read-only.
    const CommLog& Log() const { return log_; }
    const FrameMonitor& Monitor() const { return monitor_; }
    const std::array<UnitIdentity, 5>& Units() const { return units_; }
    const std::array<PanelMap, 5>& Panels() const { return panels_; }
    // The units and panel maps as the command families fill them in.
    std::array<UnitIdentity, 5>& Units(StateKey) { return units_; }
    std::array<PanelMap, 5>& Panels(StateKey) { return panels_; }

    // Adds a line to the log; AddAndSelectLogLine also selects it, which scrolls it into view.
    void AddLogLine(const std::string& message);
    void AddAndSelectLogLine(const std::string& message);
    // The log's "Clear" button.
    void ClearLog();
    // Shows or hides the frame fields (the parameter window's "Communication" button).
    void ToggleMonitor();
    // Sets the device description file of channel 1 to 4.
    void SetDeviceFile(int channel, const std::string& path);
    // Records what is known about the unit on channel 1 to 4, and its panel map, as the connect
    // handshake does; for a unit set up without one.
    void RecordUnit(int channel, const UnitIdentity& unit);
    void RecordPanelMap(int unit, const PanelMap& map);

    // The steering data and the send timer, read-only.
    const SequencerState& State() const { return state_; }
    const rt::TTimer& TimerSend() const { return timerSend_; }
    // The steering data as the command families advance it.
    SequencerState& Steering(StateKey) { return state_; }

    // Starts a job: sets PendingCommand, then the companions `job` gives, then runs `prepare`
    // (the caller's own steps of the start, which may let messages run), and last enables the
    // send timer, whose next tick sends the first request (see JobStart::armTimer). When
    // `prepare` throws, the timer stays as it was.
    void StartJob(const JobStart& job, const std::function<void()>& prepare = {});
    // Sets the send timer's interval in ms (the delay between messages, the recorder's pace).
    void SetSendInterval(unsigned ms);
    // Switches the send timer off: the job ends after the call that is running.
    void StopSendTimer();
    // Calls `observer` with the interval that preceded it before each tick (measurements).
    void ObserveTicks(std::function<void(unsigned intervalMs)> observer);

    // Adds the request and reply halves of a further command family.
    void AddFamily(CommandFamily& family);

    // The send timer's tick.
    void TimerSendTimer();
    // The request side: sends one request for PendingCommand and runs its reply or failure side.
    void SendCurrentRequest();
    // Waits for the request in flight; true when a valid reply came. With `show` the first
    // `count` values go into `edit` in the output format.
    bool WaitForReply(std::string* edit, int count, bool show);
    // The reply side, chosen by PendingCommand.
    void HandleReply(const ResultValues& values);
    // Closes the links and opens channel '1' to '4''s link.
    void OpenChannelPort(char channel);
    void ClosePort();

    // Reads `count` registers at a drive reference by its range: above 40000 holding registers,
    // above 30000 input registers, below 10000 coils. False, with nothing sent, for a reference
    // in no range.
    bool ReadByReference(std::int32_t reference, int count);
    // Points the link at the drive of channel `unit` (1 to 4) before a request for that unit, so
    // that the request reaches that drive whatever link channel 1 has: a channel on the open
    // link's port or TCP address only sets its unit address; a channel on another link has its
    // own link opened. With `reopenSerial`, a serial channel 1 and "Reopen ComPort at
    // resendings" ticked, the serial link is opened again for the unit each time.
    void SelectUnitLink(int unit, bool reopenSerial);
    // A family that calls the master itself says so, so that the call waits for the request.
    void MarkSent();

    // What a channel reset does to the sequencer's own state: the attempt counter and the unit's
    // device name, type text, version text and device file.
    void ForgetUnit(char channel);

    // The failure steps the command families share.
    bool CountAttempt();  // false when the retries are exhausted
    void ResetAttempts() { SetRetryCount(0); }
    void SlowDown();
    void MarkSkip();
    void Rearm() { timerSend_.SetEnabled(true); }
    void LogFailure(const std::string& message);
    void GiveUp(int code);

    // "Delay between messages (ms)" as a number; 0 for a text that is none.
    unsigned Delay() const;
    // True while a request of the sequencer is awaited.
    bool Busy() const { return busy_; }
    // The channel 1 to 4 whose link is open, 0 while none is.
    int OpenChannel() const { return openChannel_; }
    // Runs a request that bypasses PendingCommand (the test panel's): refused, returning false
    // with nothing run, while another request is awaited; while it runs, the send timer's ticks
    // and direct calls of SendCurrentRequest wait for it.
    bool RunDirectRequest(const std::function<void()>& request);

    SequencerHost& Host() { return host_; }
    ModbusMaster& Master() { return master_; }
    SerialPort& Port() { return port_; }
    rt::EventLoop& Loop() { return loop_; }

  private:
    // True when channel `unit`'s link settings are those of the link that is open.
    bool OnOpenLink(int unit) const;
    bool SendFor(int code);
    void Succeed(const ResultValues& values);
    void Fail(int code);
    void ShowFrames();
    void SetRetryCount(int count);
    bool ChannelSerial(int channel) const;

    CommLog log_;
    FrameMonitor monitor_;
    std::array<UnitIdentity, 5> units_;
    std::array<PanelMap, 5> panels_;
    SequencerState state_;
    rt::TTimer timerSend_;
    std::function<void(unsigned)> tickObserver_;
    SequencerHost& host_;
    SerialPort& port_;
    TcpLink& link_;
    ModbusMaster& master_;
    rt::EventLoop& loop_;
    std::unique_ptr<Handshake> handshake_;
    std::vector<CommandFamily*> families_;
    bool busy_ = false;
    bool sentThisCall_ = false;
    // The channel (1 to 4) whose settings the open link was opened with; 0 while none is open.
    int openChannel_ = 0;
};

}  // namespace comm
