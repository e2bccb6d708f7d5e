// The recording pass of the curve window in real time: sample period and jitter against the set
// interval, reading one curve from the simulated 207x drive over a pseudo-terminal and from the
// simulated 208x interface device. Every sample's time is taken with the steady clock when it
// is stored.
//
//   korvane_curve_bench [duration in ms, default 2000]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/korvane/Drive208xOnCom1.h"
#include "korvane/core/CsApplication.h"
#include "korvane/curves/RecordingPass.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "platform/os/ThreadPriority.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/korvane/DriveChoice.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs one recording pass of durationMs at the set interval and times every stored sample from one
// start point, then prints the sample count, mean period, jitter, worst deviation from the set
// interval and the number of failed reads.
void Measure(const char* link, korvane::TQLT& qlt, rt::EventLoop& loop, const char* address,
             std::uint32_t interval, int durationMs) {
    std::vector<double> times;
    int failed = 0;
    korvane::VariableDesignator designator{address};
    korvane::PassCalls calls;
    // A read counts as good only when ReadVariable returns 2; any other status adds one to failed
    // and reports the read as failed to the pass.
    calls.ReadCurve = [&](int, std::int32_t* value) {
        const bool read = qlt.ReadVariable(designator, value) == 2;
        failed += !read;
        return read;
    };
    // The start includes the pass's own startup in the first time, but only differences between
    // times are used, so that offset drops out.
    const auto start = Clock::now();
    calls.Store = [&](int, const std::array<std::int32_t, korvane::kMaxCurves>&) {
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    {
        // The raised priority lasts only for the pass and ends at the closing brace, before the
        // statistics are worked out.
        os::RaisedThreadPriority raised;
        korvane::RunRecordingPass(loop, durationMs, interval, 1, calls);
    }
    // n stored samples give n - 1 periods; with fewer than two samples there are none.
    std::vector<double> periods;
    for (std::size_t i = 1; i < times.size(); ++i)
        periods.push_back(times[i] - times[i - 1]);
    double mean = 0, deviation = 0, worst = 0;
    for (double p : periods)
        mean += p;
    // The max with 1 keeps an empty period list from dividing by zero, so mean, jitter and worst
    // deviation all print as 0.
    mean /= std::max<std::size_t>(periods.size(), 1);
    for (double p : periods) {
        deviation += (p - mean) * (p - mean);
        // Worst is measured against the set interval, not the mean: periods 20.4 and 19.7 at
        // interval 20 give mean 20.05, jitter 0.35 and worst 0.4.
        worst = std::max(worst, std::fabs(p - interval));
    }
    // Divides by the period count, not one less, so this is the population standard deviation.
    deviation = std::sqrt(deviation / std::max<std::size_t>(periods.size(), 1));
    std::printf("| %-4s | %6u | %7zu | %8.3f | %8.3f | %8.3f | %6d |\n", link, interval,
                times.size(), mean, deviation, worst, failed);
}

void Header() {
    std::printf("| link | set ms | samples | mean ms  | jitter   | max dev  | failed |\n");
    std::printf("|------|--------|---------|----------|----------|----------|--------|\n");
}

void Bench207x(rt::EventLoop& loop, int durationMs) {
    PtyPair pty;
    sim207x::Drive207x drive;
    // Measure reads this word back through the address string "0x100".
    drive.SetWord(0x100, 1234);
    sim207x::PtyServer server(pty.Master(), drive);
    rt::ScriptedInteraction services;
    korvane::CsApplication application(loop, services);
    ChooseDrive(application.Settings().Session, 1, 2075);
    const std::string path = pty.DevicePath();
    // The opener ignores its int argument and always opens the pseudo-terminal's device path.
    korvane::TQLT qlt(application.Settings(), nullptr,
                      std::make_unique<korvane::TComThread207x>(
                          [path](int) { return os::OpenTermiosDevice(path); }),
                      loop);
    for (std::uint32_t interval : {20u, 50u, 100u})
        Measure("207x", qlt, loop, "0x100", interval, durationMs);
    // Closed here, while the server and pseudo-terminal still exist.
    qlt.Close();
}

void Bench208x(rt::EventLoop& loop, int durationMs) {
    Drive208xOnCom1 link(loop, "korvane_curve_bench");
    // "fmaxabs", a float variable of one word the interface device answers for.
    link.device.SetRegister(0xB60E, 500);
    for (std::uint32_t interval : {60u, 100u, 200u})
        Measure("208x", *link.qlt, loop, "fmaxabs", interval, durationMs);
}

}  // namespace

int main(int argc, char** argv) {
    // A duration under 100 ms is raised to 100, and so is a non-numeric argument, which atoi turns
    // into 0.
    const int duration = argc > 1 ? std::max(std::atoi(argv[1]), 100) : 2000;
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    std::printf("Recording pass, %d ms per row, one curve\n\n", duration);
    Header();
    Bench207x(loop, duration);
    Bench208x(loop, duration);
    return 0;
}
