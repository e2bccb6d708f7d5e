// mbpoll, an independent Modbus master, against the simulated drive with two units: a request
// to a unit that is not there (which runs into mbpoll's time-out) costs the next unit nothing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DrivesimProcess.h"
#include "PeerLine.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/drivesim/DriveServer.h"

namespace {

// Runs mbpoll once with `arguments` and returns the register values it printed, in order.
std::vector<int> RunMbpoll(const std::string& arguments) {
    const std::string command = std::string(MBPOLL_PATH) + " -1 -o 1 " + arguments + " 2>/dev/null";
    std::vector<int> values;
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return values;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        int reference = 0, value = 0;
        if (std::sscanf(line, "[%d]: %d", &reference, &value) == 2)
            values.push_back(value);
    }
    pclose(out);
    return values;
}

class Mbpoll : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::string(MBPOLL_PATH).empty())
            GTEST_SKIP() << "mbpoll is not installed";
    }
};

TEST_F(Mbpoll, ReadsAndWritesUnitsOnAnRtuLineAfterAMissingUnit) {
    PtyPair pty;
    drivesim::DriveServer server{drivesimtest::UnitMap(11, 3), 1};
    server.AddUnit(2, drivesimtest::UnitMap(21, 3));
    ASSERT_TRUE(server.ListenRtuOnDescriptor(pty.Master()));
    server.Start();
    const std::string line = "-m rtu -b 19200 -P none ";
    EXPECT_EQ(RunMbpoll(line + "-a 9,2,1 -r 1 -c 3 " + pty.DevicePath()),
              (std::vector<int>{21, 22, 23, 11, 12, 13}));
    RunMbpoll(line + "-a 2 -r 2 " + pty.DevicePath() + " 555");
    EXPECT_EQ(RunMbpoll(line + "-a 9,2 -r 2 -c 1 " + pty.DevicePath()), (std::vector<int>{555}));
    server.Stop();
}

// The drivesim program with two units given on its command line, over TCP.
TEST_F(Mbpoll, ReadsTheUnitsOfTheDrivesimProgramOverTcp) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("drivesim-mbpoll-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "one.map") << "holding 0 11 12 13\n";
    std::ofstream(folder / "two.map") << "holding 0 21 22 23\n";

    drivesimtest::DrivesimProcess drivesim(
        DRIVESIM_PATH, {"--unit", "1", "--map", (folder / "one.map").string(), "--unit", "2",
                        "--map", (folder / "two.map").string()});
    const int port = drivesim.Port();
    if (port > 0) {
        const std::string tcp = "-m tcp -p " + std::to_string(port) + " ";
        EXPECT_EQ(RunMbpoll(tcp + "-a 9,2,1 -r 1 -c 3 127.0.0.1"),
                  (std::vector<int>{21, 22, 23, 11, 12, 13}));
    }
    const int status = drivesim.Terminate();
    std::filesystem::remove_all(folder);
    ASSERT_GT(port, 0) << "drivesim printed: " << drivesim.FirstLine();
    EXPECT_TRUE(drivesim.FirstLine().find("unit 1,2") != std::string::npos);
    EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
