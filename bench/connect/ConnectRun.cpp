/*
 * Runs one timed connect of channel 1 against a simulated drive that this process serves on a
 * thread of its own over a pseudo-terminal. ConnectBench owns a Drive, which builds the register
 * map from the connect fixtures, serves it over RTU on the pseudo-terminal's master side and
 * starts the server once for the whole bench. The constructor makes the Drive's loop the
 * application loop, and the destructor clears it. Each ConnectOnce builds a fresh port, link,
 * master, fake host and sequencer. It pumps the loop until the send timer stops and the sequencer
 * is idle, then fills ConnectFigures from the clocks, the server's request count and the timer
 * ticks.
 */
#include "ConnectRun.h"

#include <time.h>

#include <chrono>
#include <optional>

#include "platform/runtime/ManualLoop.h"
#include "platform/text/NumberText.h"
#include "tests/pultrix/comm/ConnectFixtureDrive.h"
#include "tests/pultrix/comm/FakeSequencerHost.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/drivesim/DriveServer.h"

namespace bench {
namespace {

// The limit given to PumpUntil; a connect that runs past it leaves settled false and reports "the
// connect did not end".
constexpr rt::Millis kConnectLimitMs = 20'000;

// The thread clock covers only the calling window thread, while the process clock also counts the
// drive server's thread.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// What the connect should have learned from the fixtures' drive; "" when it did.
std::string CheckConnected(const FakeSequencerHost& host, const comm::Sequencer& sequencer) {
    // The checks run in order (first host message, first log line, then unit identity), and the
    // first problem found is returned.
    if (!host.messages.empty())
        return "message: " + host.messages.front();
    if (!sequencer.Log().Lines().empty())
        return "log: " + sequencer.Log().Lines().front();
    // Index 1 is channel 1, the channel that ConnectOnce sets up in host.channels[1].
    const comm::UnitIdentity& unit = sequencer.Units()[1];
    if (unit.DeviceName != "QTR" || unit.VersionText != "V4.10" || unit.TypeText.empty())
        return "unit not identified (device \"" + unit.DeviceName + "\", version \"" +
               unit.VersionText + "\", type \"" + unit.TypeText + "\")";
    return "";
}

}  // namespace

// The window thread's loop on the real clock and the drive on a thread of its own, on the far
// side of a pseudo-terminal.
struct ConnectBench::Drive {
    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    PtyPair pty;
    std::optional<drivesim::DriveServer> server;
    std::string error;

    // On a map exception, server stays empty and the destructor skips Stop; on a failed listen,
    // server exists but is not started. In both cases error holds the reason.
    Drive() {
        drivesim::RegisterMap map;
        try {
            map = commtest::ConnectFixtureDriveMap();
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        server.emplace(std::move(map), 1);
        if (!server->ListenRtuOnDescriptor(pty.Master())) {
            error = "the drive cannot serve the pseudo-terminal: " + server->LastError();
            return;
        }
        server->Start();
    }
    ~Drive() {
        if (server)
            server->Stop();
    }
};

ConnectBench::ConnectBench() : drive_(std::make_unique<Drive>()) {
    // The destructor body clears the application before drive_ and its loop are destroyed.
    rt::SetApplication(&drive_->loop);
}

ConnectBench::~ConnectBench() {
    rt::SetApplication(nullptr);
}

const std::string& ConnectBench::StartError() const {
    return drive_->error;
}

ConnectFigures ConnectBench::ConnectOnce(const ConnectSettings& settings) {
    rt::ManualLoop& loop = drive_->loop;
    modbuslink::SerialPort port;
    port.SetDeviceOpener(
        [this](const std::string&) { return os::OpenTermiosDevice(drive_->pty.DevicePath()); });
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    FakeSequencerHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    // The host needs its sequencer pointer before Activate starts the connect.
    host.sequencer = &sequencer;
    host.options.ImportWhenConnect = false;
    host.options.DelayMs = txt::StrToInt(settings.DelayText);
    comm::ChannelLink& channel = host.channels[1];
    channel.UnitAddress = 1;
    channel.PortName = "Com1";
    channel.BaudRate = settings.BaudRate;
    channel.LineFormat = settings.LineFormat;
    channel.Link = comm::LinkKind::Serial;

    ConnectFigures figures;
    // A tick comes one interval after the timer was armed or last restarted, so the interval
    // at the tick is the wait that preceded it.
    sequencer.ObserveTicks([&](unsigned intervalMs) {
        ++figures.Ticks;
        figures.TimerWaitMs += intervalMs;
    });

    // The server keeps running across connects, so this connect's requests are the difference from
    // this starting count.
    const unsigned requestsBefore = drive_->server->RequestsSeen();
    const double windowCpuStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();

    host.Activate(1);
    // The connect counts as settled once the send timer is disabled and the sequencer is not busy;
    // the 20 s limit applies.
    const bool settled = loop.PumpUntil(
        [&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, kConnectLimitMs);

    figures.WallMs = MsSince(start);
    figures.WindowCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - windowCpuStart;
    figures.ProcessCpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
    figures.Requests = drive_->server->RequestsSeen() - requestsBefore;
    // Three poll steps per answered request; for example, 4 requests with a 10 ms poll interval
    // give 4 x 3 x 10 = 120 ms.
    figures.PollStepMs =
        static_cast<double>(figures.Requests) * kSerialReplySteps * master.PollInterval();
    // The identity checks run only when the loop settled in time.
    figures.Failure = settled ? CheckConnected(host, sequencer) : "the connect did not end";
    figures.Connected = figures.Failure.empty();
    // The port is closed before the locals go out of scope, so the next connect can open the
    // pseudo-terminal again.
    sequencer.ClosePort();
    return figures;
}

}  // namespace bench
