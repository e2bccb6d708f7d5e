// recorder_bench: (1) the sample period the recorder achieves against the sample time set, for
// 1, 4 and 20 register blocks over a pseudo-terminal and over loopback TCP, with the simulated
// drive in this process; (2) loading recordings of one and ten million data lines into the sample
// store: the peak memory the store adds against the file's size, and the load time against a
// pass that only reads the file and finds its line ends and ';' with memchr.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/LargeMemory.h"
#include "platform/runtime/ManualLoop.h"
#include "pultrix/comm/RecorderCycle.h"
#include "pultrix/recorder/RecordingLoad.h"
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
    modbuslink::SerialPort port;
    modbuslink::TcpLink link{loop};
    modbuslink::ModbusMaster master{loop};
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

    comm::UnitIdentity unit = sequencer.Units()[1];
    unit.TypeText = "T";
    sequencer.RecordUnit(1, unit);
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
    sequencer.SetSendInterval(static_cast<unsigned>(timing->interval));
    sequencer.StartJob({.command = comm::kRecord});
    loop.PumpUntil([&] { return host.plots > samples; }, 600'000);
    host.recording = false;
    host.startAvailable = true;
    loop.PumpUntil([&] { return !sequencer.TimerSend().Enabled() && !sequencer.Busy(); }, 10'000);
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

// The fastest of `runs` timings of `work`, in seconds: on a busy machine the run least
// disturbed by others.
double FastestSeconds(int runs, const std::function<void()>& work) {
    double fastest = Seconds(work);
    for (int i = 1; i < runs; ++i)
        fastest = std::min(fastest, Seconds(work));
    return fastest;
}

// The process's peak resident memory so far, in bytes.
std::int64_t PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return std::int64_t{usage.ru_maxrss} * 1024;
}

// A recording of unit 1 with six channels and `lines` data lines, as the recorder writes it.
void WriteRecording(const std::filesystem::path& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    out << "14.12.2026\r\n1;QTR;T;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n";
    out << "Time ;Unit 1;a ;b ;c ;d ;e ;f ;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit "
           "4;\r\n";
    for (int i = 0; i < lines; ++i)
        out << "12:00:" << i % 60 << "," << i % 1000 << ";1;" << i << ";12,5;-3;1500;F:5;"
            << "HLHL----------------;\r\n";
}

// A file's bytes read whole into memory, into the same kind of memory a load reads them into.
os::LargeBuffer ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    os::LargeBuffer file(static_cast<std::size_t>(std::filesystem::file_size(path)));
    in.read(file.Data(), static_cast<std::streamsize>(file.Size()));
    return file;
}

// The least work a load must do: read the file and find every line end and every ';' in it.
std::size_t MemchrPass(const std::filesystem::path& path) {
    const os::LargeBuffer file = ReadWhole(path);
    const char* at = file.Data();
    const char* const end = at + file.Size();
    std::size_t found = 0;
    while (at < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', end - at));
        if (!lineEnd)
            lineEnd = end;
        for (const char* field = at;
             (field = static_cast<const char*>(std::memchr(field, ';', lineEnd - field))); ++field)
            ++found;
        ++found;
        at = lineEnd + 1;
    }
    return found;
}

// One row of the load table, measured in this process: the peak memory the first load adds;
// then, in five rounds that take turns so that the machine's load falls on all alike, the
// memchr pass, the read alone and the store's load (the fastest of each); then the window's
// whole reading of the file (identity, sample count and samples; the fastest of three).
void LoadBench(int lines) {
    constexpr int kRounds = 5;
    const auto path = std::filesystem::temp_directory_path() /
                      ("recorder_bench_" + std::to_string(::getpid()) + ".rec");
    WriteRecording(path, lines);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::array<int, pultrix::kSampleSources> fields;
    fields.fill(8);
    pultrix::SampleStore store;
    const std::int64_t before = PeakResidentBytes();
    std::vector<double> loads{
        Seconds([&] { (void)store.LoadRecordingToLists(path.string(), fields); })};
    const std::int64_t added = PeakResidentBytes() - before;
    if (store.LoadedSampleCount() != lines)
        std::printf("the store loaded %d samples\n", store.LoadedSampleCount());
    std::vector<double> passes, reads;
    // Kept, so that the compiler cannot leave out the walk whose result nobody reads.
    volatile std::size_t found = 0;
    for (int round = 0; round < kRounds; ++round) {
        passes.push_back(Seconds([&] { found = MemchrPass(path); }));
        reads.push_back(Seconds([&] { ReadWhole(path); }));
        if (round > 0)
            loads.push_back(
                Seconds([&] { (void)store.LoadRecordingToLists(path.string(), fields); }));
    }
    // As Load does: the file is read once for its identity, its sample count and its samples.
    const double window = FastestSeconds(3, [&] {
        pultrix::RecordedSamples samples;
        if (!samples.Read(path.string(), store.FreeMemory))
            std::printf("reading failed\n");
        const pultrix::RecordingIdentity identity = samples.Identity();
        const int count = samples.ViewSampleCount();
        store.Replace(std::move(samples), fields);
        if (identity.startTime.empty() || count < 1)
            std::printf("reading failed\n");
    });
    std::filesystem::remove(path);
    if (found == 0)
        std::printf("the pass found nothing\n");
    constexpr double kMega = 1024.0 * 1024.0;
    const double load = *std::min_element(loads.begin(), loads.end());
    const double pass = *std::min_element(passes.begin(), passes.end());
    std::printf("| %d | %.1f | %.1f | %.2f | %.3f | %.3f | %.2f | %.3f | %.3f |\n", lines,
                fileBytes / kMega, static_cast<double>(added) / kMega,
                static_cast<double>(added) / fileBytes, load, pass, load / pass,
                *std::min_element(reads.begin(), reads.end()), window);
    std::fflush(stdout);
}

// Each size is measured in a fresh process of this program, so that its peak memory is its own.
void LoadTable(const char* self) {
    std::printf(
        "\nLoading a recording into the sample store (fastest of 5 runs; goals: memory "
        "at most 1.5 x the file, load at most 2 x the memchr pass)\n");
    std::printf(
        "| data lines | file MB | store peak MB | memory / file | load s | memchr pass s "
        "(read + walk) | load / pass | read alone s | window's whole read s |\n"
        "|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    for (const char* lines : {"1000000", "10000000"}) {
        char loadArgument[] = "load-lines";
        std::string count = lines;
        char* argv[] = {const_cast<char*>(self), loadArgument, count.data(), nullptr};
        pid_t child = 0;
        if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) {
            std::printf("cannot start the measuring process\n");
            return;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

}  // namespace

// Arguments: the number of samples per period run (10), or "load" for the load table alone.
int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "load-lines") {
        LoadBench(std::atoi(argv[2]));
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "load") {
        LoadTable(argv[0]);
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
    LoadTable(argv[0]);
    return 0;
}
