// Modbus transactions against the simulated drive (a separate process), over TCP on loopback and
// over RTU on a pseudo-terminal: our master beside libmodbus's own client doing the same requests
// against the same server in the same run. Reports wall time and CPU time per transaction.
//
//   comm_bench [transactions per run, default 200]

#include <modbus/modbus.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "modbuslink/Modbusmaster.h"
#include "platform/runtime/ManualLoop.h"

namespace {

// Unit address that both clients send to, and the number of holding registers each transaction
// reads; kRegisters also sizes the libmodbus read buffer.
constexpr int kSlave = 1;
constexpr int kRegisters = 10;

// wallMs and cpuMs are per-transaction averages from Measure, while failures is a plain count over
// the whole run.
struct Figures {
    double wallMs = 0;
    double cpuMs = 0;
    int failures = 0;
};

// User plus system CPU time of this process in milliseconds; RUSAGE_SELF leaves out the drivesim
// child. For example, 1 s of user time and 250000 us of system time give 1000 + 250 = 1250 ms.
double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `transaction` n times; it returns false on a failed transaction.
Figures Measure(int n, const std::function<bool()>& transaction) {
    Figures f;
    // The CPU reading is taken before the wall clock and after it again below, so both spans cover
    // the same loop.
    const double cpuStart = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        if (!transaction())
            ++f.failures;
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    // Dividing by n is safe because main keeps n at 1 or more; for example, 200 transactions in
    // 900 ms give 4.5 ms each.
    f.wallMs = wall.count() / n;
    f.cpuMs = (CpuMs() - cpuStart) / n;
    return f;
}

// The third line subtracts both the poll-step floor and libmodbus's time from ours, so a positive
// figure is the time ours takes beyond the two; for example, 22.5 - 20 - 1.8 gives +0.700.
void Report(const char* link, const Figures& ours, const Figures& theirs, double stepFloorMs) {
    std::printf("%-4s  ours      %8.3f ms/transaction  cpu %6.3f ms  failures %d\n", link,
                ours.wallMs, ours.cpuMs, ours.failures);
    std::printf("%-4s  libmodbus %8.3f ms/transaction  cpu %6.3f ms  failures %d\n", link,
                theirs.wallMs, theirs.cpuMs, theirs.failures);
    std::printf("%-4s  poll-step floor %.1f ms; ours beyond floor + libmodbus: %+.3f ms\n", link,
                stepFloorMs, ours.wallMs - stepFloorMs - theirs.wallMs);
}

// Starts drivesim with `args`; returns its process id and its first output line.
pid_t StartDrivesim(std::vector<std::string> args, std::string& firstLine) {
    // The pipe carries the child's standard output back to the parent, which reads drivesim's
    // first line from it.
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<char*> argv = {const_cast<char*>("drivesim")};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(DRIVESIM_PATH, argv.data());
        // Exits with 127 only when execv fails, so a failed child never runs on into the
        // benchmark's code.
        _exit(127);
    }
    // The parent closes its write end so that fgets sees end of file, rather than blocking, when
    // the child exits without printing.
    close(out[1]);
    char line[256] = {};
    FILE* lines = fdopen(out[0], "r");
    // Blocks until drivesim prints a line or closes its output; it keeps at most 255 characters,
    // and firstLine stays unchanged when nothing arrives.
    if (fgets(line, sizeof line, lines))
        firstLine = line;
    fclose(lines);
    return child;
}

void StopDrivesim(pid_t child) {
    // A child value of -1, returned when the pipe or the fork fails, is skipped here; otherwise
    // the child gets SIGTERM and is reaped by waitpid.
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

bool OurTransaction(rt::ManualLoop& loop, modbuslink::ModbusMaster& master) {
    master.ReadHoldingRegisters(40001, kRegisters);
    // Pumps the loop until the master finishes or times out, for up to 5000 ms; the result comes
    // from Ok alone.
    loop.PumpUntil([&] { return master.Done() || master.TimedOut(); }, 5000);
    return master.Ok();
}

bool TheirTransaction(modbus_t* ctx) {
    std::uint16_t values[kRegisters];
    // Counts as a success only when libmodbus reports exactly kRegisters values read; its -1 on
    // error counts as a failure.
    return modbus_read_registers(ctx, 0, kRegisters, values) == kRegisters;
}

void BenchTcp(int n) {
    std::string line;
    const pid_t child = StartDrivesim({"--tcp", "0"}, line);
    int port = 0;
    // If the line does not match, port stays 0 and the error branch below stops drivesim; this
    // includes the empty line left when drivesim printed nothing.
    std::sscanf(line.c_str(), "drivesim: serving TCP on 127.0.0.1 port %d", &port);
    if (port <= 0) {
        std::fprintf(stderr, "drivesim did not start: %s\n", line.c_str());
        StopDrivesim(child);
        return;
    }
    Figures ours, theirs;
    {
        rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
        modbuslink::SerialPort serial;
        modbuslink::TcpLink link(loop);
        modbuslink::ModbusMaster master(loop);
        link.Port = port;
        link.Connect("127.0.0.1");
        loop.PumpUntil([&] { return link.IsActive(); }, 10'000);
        master.Attach(&serial);
        // Attach receives a serial port that is never opened, and SetTcpMode then hands the master
        // the TCP link.
        master.SetTcpMode(true, &link);
        master.SetSlaveAddress(kSlave);
        ours = Measure(n, [&] { return OurTransaction(loop, master); });
        link.Close();
    }
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_set_slave(ctx, kSlave);
    if (ctx && modbus_connect(ctx) == 0)
        theirs = Measure(n, [&] { return TheirTransaction(ctx); });
    modbus_close(ctx);
    modbus_free(ctx);
    StopDrivesim(child);
    // The step that finds the reply, then the step that checks it.
    Report("TCP", ours, theirs, 2.0 * modbuslink::ModbusMaster::kDefaultPollIntervalMs);
}

void BenchRtu(int n) {
    // master is the pseudo-terminal side passed to drivesim, and held is the device side, kept
    // open here until both clients are done.
    int master = -1, held = -1;
    char name[128];
    if (openpty(&master, &held, name, nullptr, nullptr) != 0)
        return;
    termios raw{};
    tcgetattr(master, &raw);
    // Raw mode on drivesim's side stops the terminal layer from translating or echoing the binary
    // RTU bytes.
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    std::string line;
    // The child inherits this descriptor through fork and execv, so the number passed as text is
    // valid in drivesim.
    const pid_t child = StartDrivesim({"--rtu-fd", std::to_string(master)}, line);
    close(master);  // the child holds it
    const std::string path = name;

    Figures ours, theirs;
    {
        rt::ManualLoop loop(rt::ManualLoop::Clock::Real);
        modbuslink::SerialPort serial;
        // The opener ignores the port name "Com1" and opens the device path that openpty returned.
        serial.SetDeviceOpener([&](const std::string&) { return os::OpenTermiosDevice(path); });
        modbuslink::ModbusMaster mb(loop);
        // If the open fails, ours stays all zeros with no failures counted, so check the report
        // for a zero line.
        if (serial.Open("Com1", "19200,N,8,1")) {
            mb.Attach(&serial);
            mb.SetSlaveAddress(kSlave);
            ours = Measure(n, [&] { return OurTransaction(loop, mb); });
        }
    }
    modbus_t* ctx = modbus_new_rtu(path.c_str(), 19200, 'N', 8, 1);
    modbus_set_slave(ctx, kSlave);
    if (ctx && modbus_connect(ctx) == 0)
        theirs = Measure(n, [&] { return TheirTransaction(ctx); });
    modbus_close(ctx);
    modbus_free(ctx);
    StopDrivesim(child);
    close(held);
    // The step that reads the reply, the step that brings nothing new, then the check step.
    Report("RTU", ours, theirs, 3.0 * modbuslink::ModbusMaster::kDefaultPollIntervalMs);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi returns 0 for text that is not a number, so max turns it into 1 and Measure never
    // divides by zero.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%d transactions of reading %d holding registers per run\n", n, kRegisters);
    // Each link starts and stops its own drivesim process, TCP first and then RTU.
    BenchTcp(n);
    BenchRtu(n);
    return 0;
}
