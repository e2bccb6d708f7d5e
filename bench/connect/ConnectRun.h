#pragma once
// One timed connect of channel 1 against a simulated drive that serves the connect fixtures
// over RTU on a pseudo-terminal. The drive stays up between connects; every connect starts with
// a fresh sequencer, master and port, as the first connect after the program's start does.

#include <memory>
#include <string>

namespace bench {

struct ConnectSettings {
    std::string DelayText = "45";  // "Delay between messages (ms)"
    std::string BaudRate = "19200";
    std::string LineFormat = "N,8,1";
};

struct ConnectFigures {
    bool Connected = false;
    std::string Failure;    // what went wrong when not connected
    int Ticks = 0;          // send timer ticks of the connect
    unsigned Requests = 0;  // requests the drive answered
    // The waits the pacing prescribes: the send timer's interval before each tick, and the
    // master's poll steps to see each reply (the step that reads it, the step that brings
    // nothing new, the step that checks it).
    double TimerWaitMs = 0;
    double PollStepMs = 0;
    double WallMs = 0;
    double WindowCpuMs = 0;   // the window thread: sequencer, master, lookups
    double ProcessCpuMs = 0;  // also the simulated drive's thread
    double PrescribedMs() const { return TimerWaitMs + PollStepMs; }
};

class ConnectBench {
  public:
    ConnectBench();
    ~ConnectBench();
    ConnectBench(const ConnectBench&) = delete;
    ConnectBench& operator=(const ConnectBench&) = delete;

    // "" when the drive is up, otherwise what is wrong.
    const std::string& StartError() const;
    ConnectFigures ConnectOnce(const ConnectSettings& settings);

  private:
    struct Drive;
    std::unique_ptr<Drive> drive_;
};

// The master's poll steps a serial reply needs before the wait ends.
constexpr int kSerialReplySteps = 3;

}  // namespace bench
