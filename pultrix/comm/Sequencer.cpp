#include "pultrix/comm/Sequencer.h"

#include <cstdio>

#include "platform/text/NumberText.h"
#include "pultrix/comm/Handshake.h"

namespace comm {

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

Sequencer::Sequencer(SequencerHost& host, ConnectHost& connect, SerialPort& port, TcpLink& link,
                     ModbusMaster& master, rt::EventLoop& loop)
    : log_([&loop] { return rt::ToLocalDateTime(loop.WallClockMs()); }),
      timerSend_(&loop, kDesignInterval, false),
      host_(host),
      port_(port),
      link_(link),
      master_(master),
      loop_(loop),
      handshake_(std::make_unique<Handshake>(*this, connect)) {
    timerSend_.Name = "TimerSend";
    timerSend_.OnTimer = [this] {
        if (tickObserver_)
            tickObserver_(timerSend_.Interval());
        TimerSendTimer();
    };
}

Sequencer::~Sequencer() = default;

void Sequencer::AddFamily(CommandFamily& family) {
    families_.push_back(&family);
}

void Sequencer::StartJob(const JobStart& job, const std::function<void()>& prepare) {
    state_.PendingCommand = job.command;
    if (job.requestRow)
        state_.RequestRow = *job.requestRow;
    if (job.parameterSetLetter)
        state_.ParameterSetLetter = *job.parameterSetLetter;
    if (job.skippedCount)
        state_.SkippedCount = *job.skippedCount;
    if (job.exportPass)
        state_.ExportPass = *job.exportPass;
    if (prepare)
        prepare();
    if (job.armTimer)
        timerSend_.SetEnabled(true);
}

void Sequencer::SetSendInterval(unsigned ms) {
    timerSend_.SetInterval(ms);
}

void Sequencer::StopSendTimer() {
    timerSend_.SetEnabled(false);
}

void Sequencer::ObserveTicks(std::function<void(unsigned intervalMs)> observer) {
    tickObserver_ = std::move(observer);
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
    state_.RetryCount = count;
    host_.ShowRetryCount(count);
}

void Sequencer::TimerSendTimer() {
    // A tick during a wait (a window armed the timer meanwhile) comes back after the wait.
    if (busy_)
        return;
    timerSend_.SetEnabled(false);
    for (const auto& group : TickGroups()) {
        const int code = state_.PendingCommand;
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
    const int code = state_.PendingCommand;
    if (code != kRecord && ChannelSerial(1))
        timerSend_.SetInterval(Delay());
    // Import, export and the on-line write are the connected unit's, channel 1's: after a
    // command or block for another unit the link is pointed back at channel 1's drive.
    if (code == kImport || code == kExport || code == kExportSingle || code == kOnlineWrite ||
        code == kOnlineReadBack)
        SelectUnitLink(1, false);

    sentThisCall_ = false;
    if (!SendFor(code) || !sentThisCall_)
        return;  // nothing was sent: no reply to decode and nothing to repeat

    const bool valid = WaitForReply(nullptr, 0, false);
    // A window replaced the command during the wait (an "Activate", a panel button): this reply
    // belongs to the old one and is dropped, and the new command goes out at the next tick. A
    // panel button pressed while a recording runs does not arm the timer itself.
    if (state_.PendingCommand != code)
        return Rearm();
    if (valid) {
        const ResultValues values = master_.ResultValues();
        Succeed(values);
    } else {
        Fail(code);
    }
}

void Sequencer::SelectUnitLink(int unit, bool reopenSerial) {
    const ChannelLink wanted = host_.Channel(unit);
    const char channel = static_cast<char>('0' + unit);
    if (ChannelSerial(1) && wanted.Link == LinkKind::Serial) {
        // The units share channel 1's serial line: the port is opened again with the unit's
        // settings when the option says so (or when no serial line is open), else only the
        // unit address changes.
        const bool serialOpen = openChannel_ != 0 && ChannelSerial(openChannel_);
        if (!serialOpen || (reopenSerial && host_.Options().ReopenPortAtResendings))
            return OpenChannelPort(channel);
    } else if (!OnOpenLink(unit)) {
        return OpenChannelPort(channel);
    }
    master_.SetSlaveAddress(static_cast<std::uint8_t>(wanted.UnitAddress));
}

bool Sequencer::OnOpenLink(int unit) const {
    if (openChannel_ == 0)
        return false;
    const ChannelLink open = host_.Channel(openChannel_);
    const ChannelLink wanted = host_.Channel(unit);
    if (open.Link != wanted.Link)
        return false;
    if (wanted.Link == LinkKind::TcpIp)
        return open.IpAddress == wanted.IpAddress;
    return open.PortName == wanted.PortName && open.BaudRate == wanted.BaudRate &&
           open.LineFormat == wanted.LineFormat;
}

bool Sequencer::SendFor(int code) {
    if (handshake_->Handles(code))
        return handshake_->SendRequest(code);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->SendRequest(code);
    AddAndSelectLogLine("Command " + std::to_string(code) + " is not available in this version");
    return false;
}

void Sequencer::Succeed(const ResultValues& values) {
    const int code = state_.PendingCommand;
    if (state_.RetryCount != 0 && ChannelSerial(1) && (code == kImport || code == kExport) &&
        host_.Options().ReopenPortAtResendings) {
        OpenChannelPort('1');
    }
    if (code != kOnlineWrite && code != kOnlineReadBack)
        SetRetryCount(0);
    HandleReply(values);
}

void Sequencer::HandleReply(const ResultValues& values) {
    const int code = state_.PendingCommand;
    if (handshake_->Handles(code))
        return handshake_->HandleReply(code, values);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->HandleReply(code, values);
}

void Sequencer::Fail(int code) {
    if (handshake_->Handles(code))
        return handshake_->HandleFailure(code);
    for (CommandFamily* family : families_)
        if (family->Handles(code))
            return family->HandleFailure(code);
}

bool Sequencer::CountAttempt() {
    const int count = state_.RetryCount;
    if (count >= host_.Options().NumberOfRetries)
        return false;
    SetRetryCount(count + 1);
    return true;
}

void Sequencer::SlowDown() {
    timerSend_.SetInterval((state_.RetryCount < 5 ? 2 : 4) * Delay());
}

void Sequencer::MarkSkip() {
    if (state_.SkipMark == LateAnswerMark::None)
        state_.SkipMark = LateAnswerMark::Expected;
    else if (state_.SkipMark == LateAnswerMark::Dropped)
        state_.SkipMark = LateAnswerMark::None;
}

void Sequencer::LogFailure(const std::string& message) {
    log_.ClearWhenFull(host_.MessageText(kMsgListFull));
    AddAndSelectLogLine(message);
}

void Sequencer::AddLogLine(const std::string& message) {
    log_.Add(message);
}

void Sequencer::AddAndSelectLogLine(const std::string& message) {
    log_.Add(message);
    log_.SelectLast();
}

void Sequencer::ClearLog() {
    log_.Clear();
}

void Sequencer::ToggleMonitor() {
    monitor_.Toggle();
}

void Sequencer::SetDeviceFile(int channel, const std::string& path) {
    units_.at(static_cast<std::size_t>(channel)).DeviceFile = path;
}

void Sequencer::RecordUnit(int channel, const UnitIdentity& unit) {
    units_.at(static_cast<std::size_t>(channel)) = unit;
}

void Sequencer::RecordPanelMap(int unit, const PanelMap& map) {
    panels_.at(static_cast<std::size_t>(unit)) = map;
}

void Sequencer::GiveUp(int code) {
    host_.ShowMessage(host_.MessageText(kMsgNoConnection));
    const char channel = GiveUpChannel(code);
    if (channel == '0') {
        for (char k = '1'; k <= '4'; ++k)
            host_.ResetChannelAfterFailure(k);
    } else if (channel != 0) {
        host_.ResetChannelAfterFailure(channel);
    }
}

void Sequencer::ForgetUnit(char channel) {
    SetRetryCount(0);
    if (channel < '1' || channel > '4')
        return;
    UnitIdentity& unit = units_[static_cast<std::size_t>(channel - '0')];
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
        const rt::Millis bound = 4 * (static_cast<rt::Millis>(master_.TimeOut()) +
                                      static_cast<rt::Millis>(master_.PollInterval())) +
                                 1000;
        loop_.PumpUntil([this] { return master_.Done() || master_.TimedOut(); }, bound);
    }
    if (!master_.Done() || !master_.Ok()) {
        monitor_.Failed = true;
        if (show && edit)
            *edit = master_.TimedOut() ? "Time Out" : "Command Failed!";
        return false;
    }
    if (state_.SkipMark == LateAnswerMark::Expected) {
        // The late answer to the failed request before: dropped.
        state_.SkipMark = LateAnswerMark::Dropped;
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
            text += ValueText(master_.ResultValues()[static_cast<std::size_t>(i)], format);
        }
        *edit = text;
    }
    return true;
}

void Sequencer::ShowFrames() {
    monitor_.Failed = false;
    monitor_.TransmitMessage =
        HexBytes(port_.TransmitArea.data(),
                 std::min<std::size_t>(port_.BytesWritten, SerialPort::kAreaSize));
    monitor_.ReceivedMessage = HexBytes(
        port_.ReceiveArea.data(), std::min<std::size_t>(port_.ReceiveCount, SerialPort::kAreaSize));
}

void Sequencer::OpenChannelPort(char channel) {
    port_.Close();
    link_.Close();
    const ChannelLink settings = host_.Channel(channel - '0');
    const std::string definition = settings.BaudRate + "," + settings.LineFormat;
    master_.SetPollInterval<kPollIntervalMs>();
    master_.SetTimeOut<kTimeOutMs>();
    master_.SetSlaveAddress(static_cast<std::uint8_t>(settings.UnitAddress));
    host_.SelectLinkPort(settings.PortName);
    master_.Attach(&port_);
    if (settings.Link == LinkKind::Serial) {
        if (!port_.Open(settings.PortName, definition)) {
            monitor_.ReceivedMessage = "Could not open Comport!";
            port_.Close();
            openChannel_ = 0;
            return;
        }
        timerSend_.SetInterval(Delay());
    } else {
        link_.Connect(settings.IpAddress);
        loop_.PumpUntil([this] { return link_.IsActive(); }, kTcpConnectSteps * kTcpStepMs);
        // Also when the connection did not come up: the requests then time out.
        master_.SetTcpMode(true, &link_);
    }
    openChannel_ = channel - '0';
    monitor_.ReceivedMessage = "Port open.";
    host_.LinkOpened();
}

void Sequencer::ClosePort() {
    port_.Close();
    link_.Close();
    openChannel_ = 0;
    monitor_.ReceivedMessage = "Port closed.";
    host_.LinkClosed();
}

bool Sequencer::RunDirectRequest(const std::function<void()>& request) {
    if (busy_ || master_.Busy())
        return false;
    BusyScope busy(busy_);
    request();
    return true;
}

}  // namespace comm
