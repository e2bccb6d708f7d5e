// The drive links in real time over pseudo-terminals.
//
// 207x: the steps of a parameter-set read of the demo drive (link test, digital mode, control
// off, then a query of every demo parameter and a read of each fixed-role word) against the
// simulated drive, wall time beside the sum of the waits the protocol prescribes.
// 208x: reads of one word through the worker thread, libqlt2082.so and the simulated interface
// device: time per word.
//
//   korvane_link_bench [208x reads, default 40]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/korvane/Drive208xOnCom1.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread207x.h"
#include "korvane/drive/TQLT.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/korvane/DriveChoice.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/sim207x/PtyServer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Bench207x(rt::EventLoop& loop) {
    PtyPair pty;
    sim207x::Drive207x drive;
    sim207x::PtyServer server(pty.Master(), drive);
    rt::ScriptedInteraction services;
    korvane::CsApplication application(loop, services);
    ChooseDrive(application.Settings().Session, 1, 2075);
    const std::string path = pty.DevicePath();
    korvane::TQLT qlt(application.Settings(), nullptr,
                      std::make_unique<korvane::TComThread207x>(
                          [path](int) { return os::OpenTermiosDevice(path); }),
                      loop);
    const char* parameters[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                "A1", "A2", "V1", "V2", "M1", "M2"};
    const std::uint16_t words[] = {0x8000, 0x00F2, 0x008E, 0x0EAA};
    int failures = 0;
    const auto start = Clock::now();
    failures += qlt.PrepareTransfer(nullptr) != 0;
    for (const char* name : parameters) {
        int value = 0;
        failures += qlt.QueryValue(name, &value) != 0;
    }
    for (const std::uint16_t address : words) {
        int value = 0;
        failures += qlt.ReadWord(address, &value) != 0;
    }
    const double wall = MsSince(start);
    // Link test 100 + 100 + 300, each mode command one poll of 500, 100 per query and read.
    const double prescribed = 500 + 2 * 500 + 100.0 * (std::size(parameters) + std::size(words));
    std::printf("207x set read: %zu queries, %zu word reads, %d failures\n", std::size(parameters),
                std::size(words), failures);
    std::printf("  wall %.1f ms, prescribed waits %.0f ms, overhead %.2f %%\n", wall, prescribed,
                100.0 * (wall - prescribed) / prescribed);
    qlt.Close();
}

void Bench208x(rt::EventLoop& loop, int reads) {
    Drive208xOnCom1 link(loop, "korvane_link_bench");
    link.device.SetRegister(0xB60E, 500);
    const int baud = link.application.Settings().Session.LinkBaudRate;
    int failures = baud < 0 ? reads : 0;
    const auto start = Clock::now();
    for (int i = 0; i < reads && failures == 0; ++i) {
        int value = 0;
        failures += link.qlt->ReadAddress(0xB60E, &value, false) != 0 || value != 500;
    }
    const double wall = MsSince(start);
    std::printf("208x: %d word reads at %d baud, %d failures\n", reads, baud, failures);
    std::printf("  %.2f ms per word (the worker's prescribed first wait is 50 ms)\n", wall / reads);
}

}  // namespace

int main(int argc, char** argv) {
    const int reads = argc > 1 ? std::atoi(argv[1]) : 40;
    rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
    Bench207x(loop);
    Bench208x(loop, reads > 0 ? reads : 40);
    return 0;
}
