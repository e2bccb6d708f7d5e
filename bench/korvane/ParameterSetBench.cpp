// A 207x parameter-set read and write (write all: both passes, the parameter and variable
// stores) against the simulated drive over a pseudo-terminal: wall time beside the sum of the
// waits the protocol prescribes, which is every sleep the drive object takes on its clock.
//
//   korvane_parameter_bench [parameters, default 20] [words, default 20]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "korvane/core/CsApplication.h"
#include "korvane/drive/ParameterTransfer.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TCfgInfo.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "platform/os/PortNames.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/korvane/DriveChoice.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The real clock, summing the waits it is asked for.
class SummingLoop : public rt::ManualLoop {
  public:
    SummingLoop() : rt::ManualLoop(rt::ManualLoop::Clock::Real) {}
    // Adds the requested wait before sleeping, so waited is the sum of the waits asked for, not
    // the time actually slept.
    void Sleep(rt::Millis ms) override {
        waited += ms;
        rt::ManualLoop::Sleep(ms);
    }
    // Reset by Measure before each run, so each printed row counts only its own waits.
    rt::Millis waited = 0;
};

// Parameters get keys F0 to F31 and addresses 0x0100 upward in steps of 2. Keys repeat past 32
// parameters (i = 33 gives "F1"). Words are keyed by their hex address, starting at 0x0B30, so
// word 1 is "0B32". Only parameters carry kByName.
korvane::TCfgInfo DemoSet(korvane::TSystemSettings& settings, int parameters, int words) {
    namespace cfg = korvane::cfg;
    korvane::TCfgInfo set(settings);
    for (int i = 0; i < parameters; ++i) {
        korvane::CfgEntry e;
        e.key = "F" + std::to_string(i % 32);
        e.address = static_cast<std::uint16_t>(0x0100 + 2 * i);
        e.flags = cfg::kShown | cfg::kByName;
        e.factor = 1.0f;
        set.entries.push_back(e);
    }
    for (int i = 0; i < words; ++i) {
        korvane::CfgEntry e;
        e.address = static_cast<std::uint16_t>(0x0B30 + 2 * i);
        // Four hex digits plus the terminator fit in eight bytes, because the address is already a
        // 16-bit value.
        char key[8];
        std::snprintf(key, sizeof key, "%04X", e.address);
        e.key = key;
        e.flags = cfg::kShown;
        e.factor = 0.5f;
        set.entries.push_back(e);
    }
    return set;
}

template <typename Run>
void Measure(const char* what, SummingLoop& loop, Run run) {
    loop.waited = 0;
    const auto start = Clock::now();
    const int status = run();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double waits = static_cast<double>(loop.waited);
    // Overhead is the wall time beyond the summed waits as a share of those waits, so 1,100 ms
    // wall against 1,000 ms of waits prints 10.00 %.
    std::printf("%s: status %d\n  wall %.1f ms, prescribed waits %.0f ms, overhead %.2f %%\n", what,
                status, wall, waits, 100.0 * (wall - waits) / waits);
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument becomes 0, which gives a set with none of that kind.
    const int parameters = argc > 1 ? std::atoi(argv[1]) : 20;
    const int words = argc > 2 ? std::atoi(argv[2]) : 20;
    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server(pty.Master(), drive);
    SummingLoop loop;
    rt::ScriptedInteraction services;
    korvane::CsApplication application(loop, services);
    ChooseDrive(application.Settings().Session, 1, 2075);
    const std::string path = pty.DevicePath();
    korvane::TQLT qlt(application.Settings(), nullptr,
                      std::make_unique<korvane::TComThread207x>(
                          [path](int) { return os::OpenTermiosDevice(path); }),
                      loop);
    korvane::TCfgInfo set = DemoSet(application.Settings(), parameters, words);
    std::printf("207x parameter set: %d parameters by name, %d words\n", parameters, words);
    // The read runs first so that every entry's raw holds the drive's value before the write.
    Measure("read", loop, [&] { return korvane::ReadParameterSet(qlt, nullptr, set); });
    // Each raw is moved up by one, with 0xFFFF wrapping to 0, so the write changes every value.
    for (korvane::CfgEntry& e : set.entries)
        e.raw = static_cast<std::uint16_t>(e.raw + 1);
    Measure("write all", loop, [&] { return korvane::WriteParameterSet(qlt, nullptr, true, set); });
    // Closed while the server and pseudo-terminal are still alive.
    qlt.Close();
    return 0;
}
