#pragma once
// A pseudo-terminal pair for tests: the device side is opened by path like a serial port; the
// master descriptor is the far end of the line (a simulated drive or the test itself).

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

class PtyPair {
  public:
    PtyPair() {
        char name[128];
        if (openpty(&master_, &held_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        path_ = name;
        termios raw{};
        tcgetattr(master_, &raw);
        cfmakeraw(&raw);
        tcsetattr(master_, TCSANOW, &raw);
    }
    ~PtyPair() {
        close(master_);
        close(held_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int Master() const { return master_; }
    const std::string& DevicePath() const { return path_; }

  private:
    int master_ = -1;
    int held_ = -1;  // keeps the line up while no port has the device open
    std::string path_;
};
