// sim207x: a simulated 207x drive on a pseudo-terminal. Prints the terminal's device path and
// serves the demo drive until it is interrupted; map a COM port to that path to reach it.
//   --write-log FILE  appends a line for every value the drive takes ("parameter F3 24",
//                     "word 0B32 -12", "block 3 X1\r", "eeprom variables", ...; Drive207x.h).
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/drivesim/WriteLog.h"
#include "tools/sim207x/PtyServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "sim207x: %s\n"
                 "usage: sim207x [--write-log FILE]\n"
                 "  --write-log FILE: appends a line for every value the drive takes:\n"
                 "        \"parameter NAME VALUE\", \"word ADDRESS VALUE\", \"block N TEXT\",\n"
                 "        \"eeprom variables|parameters|command buffer\".\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string writeLogPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--write-log" && i + 1 < argc)
            writeLogPath = argv[++i];
        else
            return Usage(("unknown option " + option).c_str());
    }
    drivesim::WriteLogFile writeLog;
    if (!writeLogPath.empty() && !writeLog.Open("sim207x", writeLogPath))
        return 1;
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
    if (!writeLogPath.empty())
        drive.SetWriteLog(writeLog.Sink());
    {
        sim207x::PtyServer server(master, drive);
        while (!stopRequested)
            pause();
    }
    close(held);
    close(master);
    return 0;
}
