// bootsim: the simulated drive with a boot loader on a pseudo-terminal. Prints the terminal's
// device path and serves until interrupted; the acknowledgements and replies leave at the line
// time of their frames at the baud rate the flash utility set on the terminal (a terminal does
// not pace bytes by itself). At the end the flash as received is written to --image-out. With
// --report-frames N it prints "frames N" once it has taken N block frames, so that a test can
// act in the middle of a transfer.
//
//   bootsim [--unit N] [--product N] [--version HEX] [--new-version HEX] [--override N]
//           [--boot] [--fault silent|garbled|running|refuse] [--dead-baud B]...
//           [--lose-ack-every N] [--late-ack-every N --late-ack-ms MS] [--ack-limit N]
//           [--restart-ms MS] [--image-out FILE] [--report-frames N]
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/bootsim/BootDrive.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int BaudOf(speed_t speed) {
    switch (speed) {
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        default:
            return 9600;
    }
}

// The line as the master side of the terminal sees the settings made on its other side.
void LineOf(int fd, int& baud, int& bitsPerChar) {
    termios line{};
    if (tcgetattr(fd, &line) != 0)
        return;
    baud = BaudOf(cfgetospeed(&line));
    const int data = (line.c_cflag & CSIZE) == CS7 ? 7 : 8;
    bitsPerChar = 1 + data + ((line.c_cflag & PARENB) ? 1 : 0) + ((line.c_cflag & CSTOPB) ? 2 : 1);
}

struct Output {
    std::string imageOut;
    unsigned reportFrames = 0;
};

bool Parse(int argc, char** argv, bootsim::DriveConfig& config, bootsim::BootFaults& faults,
           Output& output) {
    for (int n = 1; n < argc; ++n) {
        const std::string option = argv[n];
        if (option == "--boot") {
            config.startsInBootLoader = true;
            continue;
        }
        if (n + 1 >= argc)
            return false;
        const std::string value = argv[++n];
        const long number = std::strtol(value.c_str(), nullptr, 0);
        if (option == "--unit")
            config.unit = static_cast<std::uint8_t>(number);
        else if (option == "--product")
            config.productId = static_cast<std::uint16_t>(number);
        else if (option == "--version")
            config.versionWord = static_cast<std::uint16_t>(number);
        else if (option == "--new-version")
            config.newVersionWord = static_cast<std::uint16_t>(number);
        else if (option == "--override")
            config.downgradeOverride = static_cast<int>(number);
        else if (option == "--dead-baud")
            faults.deadBauds.insert(static_cast<int>(number));
        else if (option == "--lose-ack-every")
            faults.loseAckEvery = static_cast<int>(number);
        else if (option == "--late-ack-every")
            faults.lateAckEvery = static_cast<int>(number);
        else if (option == "--late-ack-ms")
            faults.lateAckMs = static_cast<double>(number);
        else if (option == "--restart-ms")
            config.restartQuietMs = static_cast<double>(number);
        else if (option == "--ack-limit")
            faults.ackLimit = static_cast<int>(number);
        else if (option == "--image-out")
            output.imageOut = value;
        else if (option == "--report-frames")
            output.reportFrames = static_cast<unsigned>(number);
        else if (option == "--fault" && value == "silent")
            faults.fault = bootsim::Fault::Silent;
        else if (option == "--fault" && value == "garbled")
            faults.fault = bootsim::Fault::WrongAnswer;
        else if (option == "--fault" && value == "running")
            faults.fault = bootsim::Fault::Running;
        else if (option == "--fault" && value == "refuse")
            faults.fault = bootsim::Fault::RefuseUnlock;
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bootsim::DriveConfig config;
    bootsim::BootFaults faults;
    Output output;
    if (!Parse(argc, argv, config, faults, output)) {
        std::fprintf(stderr, "bootsim: unknown option or missing value (see the source's head)\n");
        return 2;
    }
    int master = -1;
    int held = -1;
    char name[128];
    if (openpty(&master, &held, name, nullptr, nullptr) != 0) {
        std::perror("bootsim: openpty");
        return 1;
    }
    termios raw{};
    tcgetattr(master, &raw);
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::printf("%s\n", name);
    std::fflush(stdout);

    bootsim::BootDrive drive(config);
    drive.SetFaults(faults);
    std::vector<bootsim::Outgoing> pending;
    std::uint8_t buffer[4096];
    while (!stopRequested) {
        const double now = NowMs();
        drive.Tick(now);
        std::stable_sort(pending.begin(), pending.end(),
                         [](const auto& a, const auto& b) { return a.dueMs < b.dueMs; });
        while (!pending.empty() && pending.front().dueMs <= now) {
            const auto& bytes = pending.front().bytes;
            if (write(master, bytes.data(), bytes.size()) < 0)
                std::perror("bootsim: write");
            pending.erase(pending.begin());
        }
        int waitMs = 50;
        if (!pending.empty())
            waitMs = std::clamp(static_cast<int>(pending.front().dueMs - now), 0, 50);
        pollfd input{master, POLLIN, 0};
        if (poll(&input, 1, waitMs) <= 0 || !(input.revents & POLLIN))
            continue;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        int baud = 9600;
        int bitsPerChar = 11;
        LineOf(master, baud, bitsPerChar);
        drive.Receive(buffer, static_cast<std::size_t>(got), NowMs(), baud, bitsPerChar, pending);
        if (output.reportFrames != 0 && drive.GoodFrames() >= output.reportFrames) {
            std::printf("frames %u\n", drive.GoodFrames());
            std::fflush(stdout);
            output.reportFrames = 0;
        }
    }
    if (!output.imageOut.empty()) {
        std::ofstream out(output.imageOut, std::ios::binary);
        out.write(reinterpret_cast<const char*>(drive.Flash().data()),
                  static_cast<std::streamsize>(drive.FlashedEnd()));
    }
    std::fprintf(stderr, "bootsim: %u frames taken, %u refused, %u acknowledged, %u restarts\n",
                 drive.GoodFrames(), drive.BadFrames(), drive.AcksSent(), drive.Restarts());
    close(held);
    close(master);
    return 0;
}
