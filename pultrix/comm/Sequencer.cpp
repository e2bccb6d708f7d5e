#include "pultrix/comm/Sequencer.h"

#include <cstdio>

#include "platform/text/NumberText.h"
#include "pultrix/comm/Handshake.h"

namespace comm {

// The lookups of the description files see the sequencer's command and the device files the
// handshake found; everything else comes from the host.
class Sequencer::Lookup : public pultrix::LookupContext {
  public:
    explicit Lookup(Sequencer& sequencer) : s_(sequencer) {}

    std::string ProgramDirectory() const override { return s_.host_.ProgramDirectory(); }
    std::string MessageText(int index) const override { return s_.host_.MessageText(index); }
    void ShowMessage(const std::string& text) override { s_.host_.ShowMessage(text); }
    int PendingCommand() const override { return s_.State.PendingCommand; }
    std::string BrandKey() const override { return s_.host_.BrandKey(); }
    pultrix::DeviceFileSelection Selection(int channel) const override {
        return s_.host_.Selection(channel);
    }
    std::string DeviceFile(int channel) const override { return Unit(channel).DeviceFile; }
    void SetDeviceFile(int channel, const std::string& path) override {
        s_.Units.at(static_cast<std::size_t>(channel)).DeviceFile = path;
        s_.host_.ShowDeviceFile(channel, path);
    }
    std::string FirstManualDeviceFile(int channel) const override {
        const auto files = s_.host_.ManualDeviceFiles(channel);
        return files.empty() ? std::string() : files.front();
    }
    std::vector<std::string> ManualDeviceFiles(int channel) const override {
        return s_.host_.ManualDeviceFiles(channel);
    }
    std::string ListLanguage() const override { return s_.host_.ListLanguage(); }
    std::string ParameterFileDeviceFile() const override {
        return s_.host_.ParameterFileDeviceFile();
    }
    void StopSendTimer() override { s_.TimerSend.SetEnabled(false); }
    void ResetChannel(char channel) override { s_.host_.ResetChannel(channel); }

  private:
    const UnitIdentity& Unit(int channel) const {
        return s_.Units.at(static_cast<std::size_t>(channel));
    }
    Sequencer& s_;
};

namespace {

// Clears a flag when the scope ends, also when an error escapes.
struct BusyScope {
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    bool& flag_;
};

// The groups the tick tests, in order: the codes and the channel that must be active (see
// TickChannel).
const std::vector<std::vector<int>>& TickGroups() {
    static const std::vector<std::vector<int>> kGroups = {{1, 2, 3, 4, 5, 51},
                                                          {21, 22, 23},
                                                          {31, 32, 33},
                                                          {41, 42, 43},
                                                          {6},
                                                          {7, 207, 307, 407},
                                                          {8, 208, 308, 408},
                                                          {9, 209, 309, 409},
                                                          {10, 200, 300, 400},
                                                          {11, 211, 311, 411},
                                                          {12, 212, 312, 412},
                                                          {13, 213, 313, 413},
                                                          {500, 501}};
    return kGroups;
}

std::string ValueText(std::int32_t value, const std::string& format) {
    const auto word = static_cast<std::uint16_t>(value);
    if (format == "dec")
        return std::to_string(value);
    if (format == "text")
        return std::string(1, static_cast<char>(word & 0xFF));
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word));
    return text;
}

}  // namespace

Sequencer::Sequencer(SequencerHost& host, SerialPort& port, TcpLink& link, ModbusMaster& master,
                     rt::EventLoop& loop)
    : Log([&loop] { return rt::ToLocalDateTime(loop.WallClockMs()); }),
      TimerSend(&loop, kDesignInterval, false),
      host_(host),
      port_(port),
      link_(link),
      master_(master),
      loop_(loop),
      lookup_(std::make_unique<Lookup>(*this)),
      handshake_(std::make_unique<Handshake>(*this)) {
    TimerSend.Name = "TimerSend";
    TimerSend.OnTimer = [this] { TimerSendTimer(); };
}

Sequencer::~Sequencer() = default;

pultrix::LookupContext& Sequencer::Lookups() {
    return *lookup_;
}

void Sequencer::AddFamily(CommandFamily& family) {
    families_.push_back(&family);
}

unsigned Sequencer::Delay() const {
    const int delay = host_.Options().DelayMs;
    // An interval of 0 would never fire and stall every job; the shortest pace is 1 ms.
    return delay < 1 ? 1u : static_cast<unsigned>(delay);
}

bool Sequencer::ChannelSerial(int channel) const {
    return host_.Channel(channel).Link == LinkKind::Serial;
}

void Sequencer::SetRetryCount(int count) {
    State.RetryCount = count;
    host_.ShowRetryCount(count);
}

void Sequencer::TimerSendTimer() {
    // A tick during a wait (a window armed the timer meanwhile) comes back after the wait.
    if (busy_)
        return;
    TimerSend.SetEnabled(false);
    for (const auto& group : TickGroups()) {
        const int code = State.PendingCommand;
        bool member = false;
        for (int c : group)
            member = member || c == code;
        if (!member)
            continue;
        const int channel = TickChannel(code);
        bool allowed = channel == 0;
        if (channel > 0)
            allowed = host_.Channel(channel).Active;
        for (int k = 1; channel < 0 && k <= 4; ++k)
            allowed = allowed || host_.Channel(k).Active;
        if (allowed)
            SendCurrentRequest();
    }
}

void Sequencer::SendCurrentRequest() {
    // One request at a time: a call that arrives through the messages of a wait (a window's
    // direct call) is carried out by the next tick instead.
    if (busy_) {
        Rearm();
        return;
    }
    BusyScope busy(busy_);
    const int code = State.PendingCommand;
    if (code != kRecord && ChannelSerial(1))
        TimerSend.SetInterval(Delay());

    if (IsPanelCode(code) && ChannelSerial(1))
        PrepareLinkForUnit(PanelUnit(code));

    sentThisCall_ = false;
    if (!SendFor(code) || !sentThisCall_)
        return;  // nothing was sent: no reply to decode and nothing to repeat

    const bool valid = WaitForReply(nullptr, 0, false);
    // A window that replaced the command during the wait (an "Activate", a panel button) has
    // armed the timer for its own command; this reply belongs to the old one and is dropped.
    if (State.PendingCommand != code)
        return;
    if (valid || IsPanelCode(code)) {
        const ResultValues values = master_.ResultValues;
        Succeed(values);
    } else {
        Fail(code);
    }
}

void Sequencer::PrepareLinkForUnit(int unit) {
    // The units share channel 1's serial line: either its port is opened again with the unit's
    // settings, or only the slave address changes.
    if (host_.Options().ReopenPortAtResendings)
        OpenChannelPort(static_cast<char>('0' + unit));
    else
        master_.SetSlaveAddress(static_cast<std::uint8_t>(host_.Channel(unit).UnitAddress));
}

bool Sequencer::SendFor(int code) {
    if (handshake_->Handles(code))
        return handshake_->SendRequest(code);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->SendRequest(code);
    Log.Add("Command " + std::to_string(code) + " is not available in this version");
    Log.SelectLast();
    return false;
}

void Sequencer::Succeed(const ResultValues& values) {
    const int code = State.PendingCommand;
    if (State.RetryCount != 0 && ChannelSerial(1) && (code == kImport || code == kExport) &&
        host_.Options().ReopenPortAtResendings) {
        OpenChannelPort('1');
    }
    if (code != kOnlineWrite && code != kOnlineReadBack)
        SetRetryCount(0);
    HandleReply(values);
}

void Sequencer::HandleReply(const ResultValues& values) {
    const int code = State.PendingCommand;
    if (handshake_->Handles(code))
        return handshake_->HandleReply(code, values);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->HandleReply(code, values);
}

void Sequencer::Fail(int code) {
    if (HandshakeStep(code) == 2)
        return handshake_->VersionFailed(code);
    if (code == kOnlineWrite || code == kOnlineReadBack) {
        loop_.ProcessMessages();
        return HandleReply(master_.ResultValues);
    }
    if (code == kImport || code == kExport) {
        FailImportExport(code);
        // The switch to single registers runs that block's failure step in the same call.
        if (State.PendingCommand == kExportSingle)
            FailExportSingle();
        return;
    }
    if (code == kExportSingle)
        return FailExportSingle();
    if (HandshakeStep(code) == 1) {
        if (CountAttempt())
            Rearm();
        else
            GiveUp(code);
        return;
    }
    if (code == kRecord)
        return FailRecorder();
    if (HandshakeStep(code) == 3)
        return handshake_->SizeFailed(code);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->HandleFailure(code);
}

void Sequencer::FailImportExport(int code) {
    const CommOptions options = host_.Options();
    if (CountAttempt()) {
        SlowDown();
        if (code == kExport && State.RetryCount >= 5)
            State.PendingCommand = kExportSingle;
        MarkSkip();
        Rearm();
        return;
    }
    if (!options.ContinueDespiteFault)
        return GiveUp(code);
    if (code == kImport || State.ExportPass == 1)
        ++State.SkippedCount;
    SetRetryCount(0);
    // The reply side moves on as after a reply; it re-arms the timer while the job goes on. The
    // log line names the request that failed, so it is composed first.
    const CurrentRequestTexts failed = State.CurrentRequest;
    const char letter = State.ParameterSetLetter ? State.ParameterSetLetter : 'A';
    HandleReply(master_.ResultValues);
    const std::string gap = CommLog::kGap;
    if (code == kImport) {
        LogFailure(host_.MessageText(kMsgErrorReadMenu) + failed.menu + gap +
                   host_.MessageText(kMsgNumberOfRegisters) + failed.registers + gap +
                   host_.MessageText(kMsgParameterSet) + letter);
    } else if (State.ExportPass == 1) {
        LogFailure(host_.MessageText(kMsgErrorWriteMenu) + failed.menu + gap +
                   host_.MessageText(kMsgData) + failed.data + gap +
                   host_.MessageText(kMsgParameterSet) + letter);
    }
}

void Sequencer::FailExportSingle() {
    if (CountAttempt()) {
        SlowDown();
    } else {
        if (State.ExportPass == 1)
            ++State.SkippedCount;
        const CurrentRequestTexts failed = State.CurrentRequest;
        const char letter = State.ParameterSetLetter ? State.ParameterSetLetter : 'A';
        State.PendingCommand = kExport;
        HandleReply(master_.ResultValues);
        if (State.ExportPass == 1) {
            const std::string gap = CommLog::kGap;
            Log.Add(host_.MessageText(kMsgErrorWriteMenu) + failed.menu + gap +
                    host_.MessageText(kMsgData) + failed.data + gap +
                    host_.MessageText(kMsgParameterSet) + letter);
        }
        SetRetryCount(0);
    }
    Rearm();
}

void Sequencer::FailRecorder() {
    MarkSkip();
    if (host_.Options().ContinueDespiteFault) {
        if (!host_.RecordingRunning())
            return;
        LogFailure(host_.MessageText(kMsgErrorReadOscilloscope) + State.CurrentRequest.menu +
                   CommLog::kGap + host_.MessageText(kMsgNumberOfRegisters) +
                   State.CurrentRequest.registers);
        Rearm();
        return;
    }
    if (CountAttempt())
        return Rearm();
    host_.StopRecording();
    loop_.ProcessMessages();
    GiveUp(kRecord);
}

bool Sequencer::CountAttempt() {
    const int count = State.RetryCount;
    if (count >= host_.Options().NumberOfRetries)
        return false;
    SetRetryCount(count + 1);
    return true;
}

void Sequencer::SlowDown() {
    TimerSend.SetInterval((State.RetryCount < 5 ? 2 : 4) * Delay());
}

void Sequencer::MarkSkip() {
    if (State.SkipMark == LateAnswerMark::None)
        State.SkipMark = LateAnswerMark::Expected;
    else if (State.SkipMark == LateAnswerMark::Dropped)
        State.SkipMark = LateAnswerMark::None;
}

void Sequencer::LogFailure(const std::string& message) {
    Log.ClearWhenFull(host_.MessageText(kMsgListFull));
    Log.Add(message);
    Log.SelectLast();
}

void Sequencer::GiveUp(int code) {
    host_.ShowMessage(host_.MessageText(kMsgNoConnection));
    const char channel = GiveUpChannel(code);
    if (channel == '0') {
        for (char k = '1'; k <= '4'; ++k)
            host_.ResetChannel(k);
    } else if (channel != 0) {
        host_.ResetChannel(channel);
    }
}

void Sequencer::ForgetUnit(char channel) {
    SetRetryCount(0);
    if (channel < '1' || channel > '4')
        return;
    UnitIdentity& unit = Units[static_cast<std::size_t>(channel - '0')];
    unit.DeviceName.clear();
    unit.TypeText.clear();
    unit.VersionText.clear();
    unit.DeviceFile.clear();
}

bool Sequencer::ReadByReference(std::int32_t reference, int count) {
    if (reference > 40000)
        master_.ReadHoldingRegisters(reference, count);
    else if (reference > 30000)
        master_.ReadInputRegisters(reference, count);
    else if (reference < 10000)
        master_.ReadCoils(reference, count);
    else
        return false;
    sentThisCall_ = true;
    return true;
}

void Sequencer::MarkSent() {
    sentThisCall_ = true;
}

bool Sequencer::WaitForReply(std::string* edit, int count, bool show) {
    // No request in flight: the outcome of the last one, false when there was none.
    const bool inFlight = master_.Busy();
    if (inFlight) {
        // The master's step timer ends every request within its time-out; the bound only guards
        // against a master that was stopped from outside.
        const rt::Millis bound = 4 * (static_cast<rt::Millis>(master_.TimeOut) +
                                      static_cast<rt::Millis>(master_.PollInterval)) +
                                 1000;
        loop_.PumpUntil([this] { return master_.Done() || master_.TimedOut(); }, bound);
    }
    if (!master_.Done() || !master_.Ok()) {
        Monitor.Failed = true;
        if (show && edit)
            *edit = master_.TimedOut() ? "Time Out" : "Command Failed!";
        return false;
    }
    if (State.SkipMark == LateAnswerMark::Expected) {
        // The late answer to the failed request before: dropped.
        State.SkipMark = LateAnswerMark::Dropped;
        port_.ClearReceive();
        loop_.ProcessMessages();
        return false;
    }
    ShowFrames();
    if (show && edit) {
        const std::string format = host_.OutputFormat();
        std::string text;
        for (int i = 0; i < count && i < ModbusMaster::kResultCount; ++i) {
            if (i > 0)
                text += ",";
            text += ValueText(master_.ResultValues[static_cast<std::size_t>(i)], format);
        }
        *edit = text;
    }
    return true;
}

void Sequencer::ShowFrames() {
    Monitor.Failed = false;
    Monitor.TransmitMessage =
        HexBytes(port_.TransmitArea.data(),
                 std::min<std::size_t>(port_.BytesWritten, SerialPort::kAreaSize));
    Monitor.ReceivedMessage = HexBytes(
        port_.ReceiveArea.data(), std::min<std::size_t>(port_.ReceiveCount, SerialPort::kAreaSize));
}

void Sequencer::OpenChannelPort(char channel) {
    port_.Close();
    link_.Close();
    const ChannelLink settings = host_.Channel(channel - '0');
    const std::string definition = settings.BaudRate + "," + settings.LineFormat;
    master_.PollInterval = kPollIntervalMs;
    master_.TimeOut = kTimeOutMs;
    master_.SetSlaveAddress(static_cast<std::uint8_t>(settings.UnitAddress));
    host_.SelectLinkPort(settings.PortName);
    master_.Attach(&port_);
    if (settings.Link == LinkKind::Serial) {
        if (!port_.Open(settings.PortName, definition)) {
            Monitor.ReceivedMessage = "Could not open Comport!";
            port_.Close();
            return;
        }
        TimerSend.SetInterval(Delay());
    } else {
        link_.Connect(settings.IpAddress);
        loop_.PumpUntil([this] { return link_.IsActive(); }, kTcpConnectSteps * kTcpStepMs);
        // Also when the connection did not come up: the requests then time out.
        master_.SetTcpMode(true, &link_);
    }
    Monitor.ReceivedMessage = "Port open.";
    host_.LinkOpened();
}

void Sequencer::ClosePort() {
    port_.Close();
    link_.Close();
    Monitor.ReceivedMessage = "Port closed.";
    host_.LinkClosed();
}

}  // namespace comm
