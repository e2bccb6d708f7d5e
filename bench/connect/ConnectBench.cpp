// Times the connect of one drive on channel 1 (device code, version, rated current, size code)
// against the simulated drive over RTU on a pseudo-terminal, and sets the wall time beside the
// waits the sequencer's pacing prescribes for the same connect: the send timer's interval before
// every request and the master's poll steps to see every reply. Reports CPU time per connect.
//
//   connect_bench [connects, default 10] [delay between messages in ms, default 45]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConnectRun.h"
#include "pultrix/comm/Sequencer.h"

namespace {

void PrintHeading(const bench::ConnectSettings& settings) {
    std::printf(
        "Connect of channel 1 over RTU on a pseudo-terminal, %s %s, delay between messages "
        "%s ms,\npoll step %d ms x %d per reply; every connect starts from a fresh sequencer "
        "(send timer at its design interval)\n\n",
        settings.BaudRate.c_str(), settings.LineFormat.c_str(), settings.DelayText.c_str(),
        static_cast<int>(comm::Sequencer::kPollIntervalMs), bench::kSerialReplySteps);
    std::printf("%4s %5s %8s %8s %8s %10s %9s %7s %10s %10s %10s\n", "run", "ticks", "requests",
                "timer ms", "poll ms", "prescr. ms", "wall ms", "ratio", "over ms", "cpu win ms",
                "cpu all ms");
}

void PrintRow(int run, const bench::ConnectFigures& f) {
    if (!f.Connected) {
        std::printf("%4d  FAILED after %.1f ms: %s\n", run, f.WallMs, f.Failure.c_str());
        return;
    }
    std::printf("%4d %5d %8u %8.0f %8.0f %10.0f %9.1f %7.3f %10.1f %10.2f %10.2f\n", run, f.Ticks,
                f.Requests, f.TimerWaitMs, f.PollStepMs, f.PrescribedMs(), f.WallMs,
                f.WallMs / f.PrescribedMs(), f.WallMs - f.PrescribedMs(), f.WindowCpuMs,
                f.ProcessCpuMs);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintSummary(const std::vector<bench::ConnectFigures>& connected) {
    std::vector<double> ratio, over, wall, windowCpu, processCpu;
    for (const auto& f : connected) {
        ratio.push_back(f.WallMs / f.PrescribedMs());
        over.push_back(f.WallMs - f.PrescribedMs());
        wall.push_back(f.WallMs);
        windowCpu.push_back(f.WindowCpuMs);
        processCpu.push_back(f.ProcessCpuMs);
    }
    const auto [minRatio, maxRatio] = std::minmax_element(ratio.begin(), ratio.end());
    std::printf(
        "\nmedian over %zu connects: wall %.1f ms, ratio %.3f (min %.3f, max %.3f), "
        "beyond the prescribed waits %.1f ms,\n  cpu %.2f ms on the window thread, "
        "%.2f ms in the process (with the drive's thread)\n",
        connected.size(), Median(wall), Median(ratio), *minRatio, *maxRatio, Median(over),
        Median(windowCpu), Median(processCpu));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    bench::ConnectSettings settings;
    if (argc > 2)
        settings.DelayText = argv[2];

    bench::ConnectBench bench;
    if (!bench.StartError().empty()) {
        std::fprintf(stderr, "connect_bench: %s\n", bench.StartError().c_str());
        return 2;
    }
    PrintHeading(settings);
    std::vector<bench::ConnectFigures> connected;
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        const bench::ConnectFigures figures = bench.ConnectOnce(settings);
        PrintRow(run, figures);
        if (figures.Connected)
            connected.push_back(figures);
        else
            ++failures;
    }
    if (!connected.empty())
        PrintSummary(connected);
    if (failures > 0)
        std::printf("%d of %d connects failed\n", failures, runs);
    return failures > 0 ? 1 : 0;
}
