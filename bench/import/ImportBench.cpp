// Times the import of every parameter of the drive the connect fixtures describe, after its
// connect, over RTU on a pseudo-terminal and over loopback TCP, and sets the wall time beside
// the floor: the send timer's interval before every request after the first (the delay between
// messages on a serial line, the design interval of 250 ms on TCP, where nothing sets another),
// plus the bytes of every request and reply at the line's baud rate (10 bits a byte on N,8,1).
// The master's poll steps (10 ms, three per serial reply) are shown beside it.
//
//   import_bench [imports per link, default 5] [delay between messages in ms, default 45]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/ManualLoop.h"
#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/TransferRequests.h"
#include "tests/pultrix/comm/ConnectFixtureDrive.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tests/pultrix/comm/TransferHost.h"
#include "tools/drivesim/DriveServer.h"

namespace {

enum class Link { Rtu, Tcp };

constexpr int kBaud = 19200;
// N,8,1 sends one start bit, eight data bits and one stop bit, which makes 10 bits per byte.
constexpr int kBitsPerByte = 10;
constexpr int kSerialReplySteps = 3;

// The floor is timer plus wire time only; pollMs is printed beside it and used only in the "ratio
// w/poll" column.
struct Figures {
    bool ok = false;
    std::string failure;
    int requests = 0;
    double timerMs = 0;
    double wireMs = 0;
    double pollMs = 0;
    double wallMs = 0;
    double FloorMs() const { return timerMs + wireMs; }
};

// Builds a new loop, pseudo-terminal, server and sequencer on every call, connects first and then
// times only the import.
Figures ImportOnce(Link kind, int delayMs) {
    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    rt::SetApplication(&loop);
    PtyPair pty;
    drivesim::DriveServer server{commtest::ConnectFixtureDriveMap(), 1};
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
    TransferHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    FakeTransfer transfer{sequencer};
    host.sequencer = &sequencer;
    host.transfer = &transfer;
    host.options.DelayMs = delayMs;
    host.options.ImportWhenConnect = false;
    comm::ChannelLink& channel = host.channels[1];
    channel.PortName = "Com1";
    channel.BaudRate = std::to_string(kBaud);
    channel.LineFormat = "N,8,1";
    channel.IpAddress = "127.0.0.1";
    Figures f;
    // RTU serves on the pseudo-terminal's master side and opens its device path; TCP listens on
    // port 0 and points the link at the port that ListenTcp returns.
    if (kind == Link::Rtu) {
        channel.Link = comm::LinkKind::Serial;
        server.ListenRtuOnDescriptor(pty.Master());
        port.SetDeviceOpener(
            [&](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
    } else {
        channel.Link = comm::LinkKind::TcpIp;
        link.Port = server.ListenTcp("127.0.0.1", 0);
    }
    server.Start();
    // Both the connect and the import count as ended when the send timer stops and the sequencer
    // is idle, within 120 s.
    auto settle = [&] {
        return loop.PumpUntil([&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); },
                              120'000);
    };
    host.Activate(1);
    if (!settle()) {
        f.failure = "connect did not end";
    } else {
        // The floor of the import to come, from its request list.
        const auto& entries = transfer.data.connected.requests.entries;
        // Request rows are numbered from 1 up to ImportEndRow, so row r is held in entries[r - 1].
        const int end = pultrix::ImportEndRow(transfer.data.connected.requests);
        // RTU is paced by the delay between messages, and TCP by the sequencer's design interval.
        const int timerInterval = kind == Link::Rtu ? delayMs : comm::Sequencer::kDesignInterval;
        for (int row = 1; row <= end; ++row) {
            const std::string& entry = entries[static_cast<std::size_t>(row - 1)];
            const int registers = std::atoi(pultrix::CsvField(entry, 4).c_str());
            // Field 4 gives the register count, and a field 3 of "N" means four requests for the
            // row instead of one.
            const int sets = pultrix::CsvField(entry, 3) == "N" ? 4 : 1;
            for (int set = 0; set < sets; ++set) {
                ++f.requests;
                if (kind == Link::Rtu) {
                    // Request and reply bytes at the line rate; for example, 10 registers give 8 +
                    // 5 + 20 = 33 bytes, and 33 x 10 x 1000 / 19200 = 17.19 ms.
                    f.wireMs += (8 + 5 + 2 * registers) * kBitsPerByte * 1000.0 / kBaud;
                    f.pollMs += kSerialReplySteps * comm::Sequencer::kPollIntervalMs;
                }
            }
        }
        // The first request waits for no timer interval; for example, 50 requests at 45 ms give 49
        // x 45 = 2205 ms.
        f.timerMs = (f.requests - 1) * static_cast<double>(timerInterval);
        // This count is read after the connect, so the connect's own requests do not count against
        // the import.
        const unsigned before = server.RequestsSeen();
        const auto start = std::chrono::steady_clock::now();
        transfer.family.StartImport();
        const bool ended = settle();
        f.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const int seen = static_cast<int>(server.RequestsSeen() - before);
        // A run succeeds only if the import ended, the last log line holds "Import finished, 0
        // errors" and the drive saw exactly the computed number of requests.
        const auto& lines = sequencer.Log().Lines();
        if (!ended)
            f.failure = "import did not end";
        else if (lines.empty() ||
                 lines.back().find("Import finished, 0 errors") == std::string::npos)
            f.failure = lines.empty() ? "no finished line" : lines.back();
        else if (seen != f.requests)
            f.failure = "the drive saw " + std::to_string(seen) + " requests, not " +
                        std::to_string(f.requests);
        else
            f.ok = true;
    }
    // The port is closed and the server stopped before the application loop is cleared.
    sequencer.ClosePort();
    server.Stop();
    rt::SetApplication(nullptr);
    return f;
}

// Sorts a copy of the values; an even count averages the two middle values, so {1, 3, 4, 9} gives
// 3.5. Callers pass only non-empty lists.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Both counts are raised to at least 1, so a delay of 0 or text that is not a number becomes 1
    // ms.
    const int delayMs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 45;
    int failures = 0;
    for (const Link kind : {Link::Rtu, Link::Tcp}) {
        std::printf("\nImport over %s, delay between messages %d ms\n",
                    kind == Link::Rtu ? "RTU on a pseudo-terminal, 19200 N,8,1" : "loopback TCP",
                    delayMs);
        std::printf("%4s %8s %9s %8s %9s %9s %9s %7s %12s\n", "run", "requests", "timer ms",
                    "wire ms", "floor ms", "poll ms", "wall ms", "ratio", "ratio w/poll");
        std::vector<double> ratios;
        for (int run = 1; run <= runs; ++run) {
            const Figures f = ImportOnce(kind, delayMs);
            if (!f.ok) {
                std::printf("%4d  FAILED: %s\n", run, f.failure.c_str());
                ++failures;
                continue;
            }
            // Only successful runs add a ratio, so the median below covers just those runs.
            ratios.push_back(f.wallMs / f.FloorMs());
            std::printf("%4d %8d %9.0f %8.1f %9.1f %9.0f %9.1f %7.3f %12.3f\n", run, f.requests,
                        f.timerMs, f.wireMs, f.FloorMs(), f.pollMs, f.wallMs,
                        f.wallMs / f.FloorMs(), f.wallMs / (f.FloorMs() + f.pollMs));
        }
        if (!ratios.empty())
            std::printf("median ratio to the floor: %.3f\n", Median(ratios));
    }
    // Exits with 1 if any run on either link failed.
    return failures > 0 ? 1 : 0;
}
