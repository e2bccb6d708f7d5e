// The simulated drive and pymodbus, an independent Modbus TCP server with the same registers,
// answer the same requests with the same bytes.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "PeerLine.h"
#include "tools/drivesim/DriveServer.h"

namespace {

using drivesimtest::Bytes;
using drivesimtest::PeerLine;

Bytes Frame(std::uint8_t id, const Bytes& pdu) {
    return drivesimtest::TcpFrame(id, 1, pdu);
}

// A loopback port that was free a moment ago.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length);
    close(probe);
    return ntohs(local.sin_port);
}

// Connects to `port`, trying again while the server starts; gives up after a generous time.
PeerLine ConnectWhenUp(int port) {
    for (int tries = 0; tries < 600; ++tries) {
        PeerLine line = PeerLine::ToTcpPort(port);
        if (line.IsOpen())
            return line;
        usleep(50'000);
    }
    return PeerLine::ToTcpPort(port);
}

TEST(Pymodbus, AnswersTheSameRequestsWithTheSameBytes) {
    if (std::string(SYSTEM_PYTHON3).empty())
        GTEST_SKIP() << "no system python3";
    const int pymodbusPort = FreePort();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        freopen("/dev/null", "w", stderr);
        execl(SYSTEM_PYTHON3, "python3", PYMODBUS_SERVER, std::to_string(pymodbusPort).c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }

    drivesim::DriveServer drive{drivesimtest::UnitMap(100), 1};
    const int drivePort = drive.ListenTcp("127.0.0.1", 0);
    ASSERT_GT(drivePort, 0);
    drive.Start();

    PeerLine toDrive = PeerLine::ToTcpPort(drivePort);
    PeerLine toPymodbus = ConnectWhenUp(pymodbusPort);
    EXPECT_TRUE(toPymodbus.IsOpen()) << "pymodbus did not start";
    if (toPymodbus.IsOpen()) {
        const Bytes requests[] = {
            Frame(1, {0x03, 0x00, 0x03, 0x00, 0x02}),                    // two registers
            Frame(2, {0x03, 0x00, 0x09, 0x00, 0x02}),                    // the second is not there
            Frame(3, {0x03, 0x00, 0x00, 0x00, 0x7E}),                    // 126 registers
            Frame(4, {0x41, 0x00}),                                      // no such function
            Frame(5, {0x06, 0x00, 0x02, 0x12, 0x34}),                    // write one
            Frame(6, {0x10, 0x00, 0x00, 0x00, 0x02, 0x04, 0, 1, 0, 2}),  // write two
            Frame(7, {0x03, 0x00, 0x00, 0x00, 0x03}),                    // read them back
        };
        for (const Bytes& request : requests) {
            ASSERT_TRUE(toDrive.Send(request));
            ASSERT_TRUE(toPymodbus.Send(request));
            const Bytes fromDrive = toDrive.ReceiveTcpFrame();
            EXPECT_FALSE(fromDrive.empty()) << "request " << int(request[1]);
            EXPECT_EQ(fromDrive, toPymodbus.ReceiveTcpFrame()) << "request " << int(request[1]);
        }
    }
    drive.Stop();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace
