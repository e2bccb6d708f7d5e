// recorder_bench: (1) the sample period the recorder achieves against the sample time set, for
// 1, 4 and 20 register blocks over a pseudo-terminal and over loopback TCP, with the simulated
// drive in this process; (2) loading a recording of one million data lines into the sample
// store, beside reading and splitting the same file into fields.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/RecorderCycle.h"
#include "pultrix/recorder/SampleStore.h"
#include "pultrix/recorder/SampleTime.h"
#include "tests/pultrix/comm/FakeSequencerHost.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/drivesim/DriveServer.h"

namespace {

struct PeriodResult {
    int interval = 0;
    double meanMs = 0;
    double jitterMs = 0;  // standard deviation of the periods
    double worstMs = 0;   // largest deviation from the set sample time
};

PeriodResult MeasurePeriod(bool tcp, int blocks, int sampleTime, int samples) {
    rt::ManualLoop loop{rt::ManualLoop::Clock::Real};
    rt::SetApplication(&loop);
    PtyPair pty;
    drivesim::RegisterMap map;
    map.DefineRange(drivesim::Table::InputRegisters, 0, 200, 7);
    drivesim::DriveServer server{map, 1};
    comm::SerialPort port;
    comm::TcpLink link{loop};
    comm::ModbusMaster master{loop};
    FakeSequencerHost host;
    comm::Sequencer sequencer{host, host, port, link, master, loop};
    comm::RecorderCycle cycle{sequencer, host};
    host.sequencer = &sequencer;
    sequencer.AddFamily(cycle);
    comm::ChannelLink& channel = host.channels[1];
    channel.Active = true;
    channel.Link = tcp ? comm::LinkKind::TcpIp : comm::LinkKind::Serial;
    channel.PortName = "Com1";
    channel.BaudRate = "115200";
    channel.LineFormat = "N,8,1";
    channel.IpAddress = "127.0.0.1";
    if (tcp) {
        link.Port = server.ListenTcp("127.0.0.1", 0);
    } else {
        server.ListenRtuOnDescriptor(pty.Master());
        port.SetDeviceOpener(
            [&pty](const std::string&) { return os::OpenTermiosDevice(pty.DevicePath()); });
    }
    server.Start();

    sequencer.Units[1].TypeText = "T";
    auto& table = host.records.Values(1);
    table.SetRowCount(blocks + 1);
    for (int b = 1; b <= blocks; ++b) {
        const std::string address = std::to_string(30001 + 5 * (b - 1));
        table.SetCell(pultrix::kRecAddress, b, address);
        table.SetCell(pultrix::kRecGain, b, " ");
        table.SetCell(pultrix::kRecDigital, b, "N");
        host.records.blocks.SetUnitBlock(1, b, std::to_string(b), address, "5");
    }
    host.records.blocks.SetBlockCount(1, blocks);
    const auto path = std::filesystem::temp_directory_path() / "recorder_bench.txt";
    host.workingFile = path.string();
    std::ofstream(path, std::ios::trunc);

    const auto timing = pultrix::ComputeSampleTiming(std::to_string(sampleTime), blocks);
    sequencer.OpenChannelPort('1');
    host.recording = true;
    host.startAvailable = false;
    cycle.PrepareStart();
    sequencer.State.PendingCommand = comm::kRecord;
    sequencer.TimerSend.SetInterval(static_cast<unsigned>(timing->interval));
    sequencer.TimerSend.SetEnabled(true);
    loop.PumpUntil([&] { return host.plots > samples; }, 600'000);
    host.recording = false;
    host.startAvailable = true;
    loop.PumpUntil([&] { return !sequencer.TimerSend.Enabled() && !sequencer.Busy(); }, 10'000);
    sequencer.ClosePort();
    server.Stop();
    rt::SetApplication(nullptr);
    std::filesystem::remove(path);

    PeriodResult result;
    result.interval = timing->interval;
    std::vector<double> periods;
    for (std::size_t i = 1; i < host.plotClock.size(); ++i)
        periods.push_back(static_cast<double>(host.plotClock[i] - host.plotClock[i - 1]));
    double sum = 0;
    for (double p : periods)
        sum += p;
    result.meanMs = sum / static_cast<double>(periods.size());
    double square = 0;
    for (double p : periods) {
        square += (p - result.meanMs) * (p - result.meanMs);
        result.worstMs = std::max(result.worstMs, std::abs(p - sampleTime));
    }
    result.jitterMs = std::sqrt(square / static_cast<double>(periods.size()));
    return result;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadBench() {
    const auto path = std::filesystem::temp_directory_path() / "recorder_bench_1m.rec";
    constexpr int kLines = 1'000'000;
    {
        std::ofstream out(path, std::ios::binary);
        out << "14.12.2026\r\n1;QTR;T;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
        out << "Time ;Unit 1;a ;b ;c ;d ;e ;f ;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit "
               "4;\r\n";
        for (int i = 0; i < kLines; ++i)
            out << "12:00:" << i % 60 << "," << i % 1000 << ";1;" << i << ";12,5;-3;1500;F:5;"
                << "HLHL----------------;\r\n";
    }
    std::array<int, pultrix::kSampleSources> fields;
    fields.fill(8);
    pultrix::SampleStore store;
    const double storeSeconds = Seconds([&] { store.LoadRecordingToLists(path.string(), fields); });
    std::size_t splitCount = 0;
    const double splitSeconds = Seconds([&] {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> row;
            std::size_t start = 0;
            for (std::size_t end; (end = line.find(';', start)) != std::string::npos;
                 start = end + 1)
                row.push_back(line.substr(start, end - start));
            rows.push_back(std::move(row));
        }
        splitCount = rows.size();
    });
    std::printf("\nLoading %d data lines (%zu lines split)\n", kLines, splitCount);
    std::printf("| reader | seconds |\n|---|---|\n");
    std::printf("| SampleStore::LoadRecordingToLists | %.2f |\n", storeSeconds);
    std::printf("| plain read and split | %.2f |\n", splitSeconds);
    std::printf("| ratio | %.2f |\n", storeSeconds / splitSeconds);
    std::filesystem::remove(path);
}

}  // namespace

// Arguments: the number of samples per period run (10), or "load" for the load alone.
int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "load") {
        LoadBench();
        return 0;
    }
    const int samples = argc > 1 ? std::atoi(argv[1]) : 10;
    std::printf("Sample period against the set sample time (%d samples, 5 registers a block)\n",
                samples);
    std::printf(
        "| link | blocks | sample time ms | interval ms | mean period ms | jitter ms (sd) "
        "| worst deviation ms |\n|---|---|---|---|---|---|---|\n");
    for (const bool tcp : {false, true}) {
        for (const int blocks : {1, 4, 20}) {
            const int sampleTime = std::max(250, 105 * blocks);
            const PeriodResult r = MeasurePeriod(tcp, blocks, sampleTime, samples);
            std::printf("| %s | %d | %d | %d | %.1f | %.1f | %.1f |\n", tcp ? "TCP" : "pty", blocks,
                        sampleTime, r.interval, r.meanMs, r.jitterMs, r.worstMs);
            std::fflush(stdout);
        }
    }
    LoadBench();
    return 0;
}
