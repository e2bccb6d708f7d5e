// sim207x: a simulated 207x drive on a pseudo-terminal. Prints the terminal's device path and
// serves the demo drive until it is interrupted; map a COM port to that path to reach it.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tools/sim207x/PtyServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main() {
    int master = -1;
    int held = -1;
    char name[128];
    if (openpty(&master, &held, name, nullptr, nullptr) != 0) {
        std::perror("sim207x: openpty");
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
    sim207x::Drive207x drive;
    {
        sim207x::PtyServer server(master, drive);
        while (!stopRequested)
            pause();
    }
    close(held);
    close(master);
    return 0;
}
