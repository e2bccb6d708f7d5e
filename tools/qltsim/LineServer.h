#pragma once
// Serves a simulated interface device on a byte stream (the far end of a pseudo-terminal or a
// serial line) from a thread of its own. A stream has no modem lines, so the device sees DTR
// raised throughout and paces its replies by the PC's acknowledges alone.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "InterfaceDevice.h"

namespace qltsim {

class LineServer {
  public:
    // `fd` must stay open while the server runs.
    LineServer(int fd, InterfaceDevice& device);
    ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Runs `use` on the device while the server thread leaves it alone.
    void WithDevice(const std::function<void(InterfaceDevice&)>& use);

  private:
    void Run();
    // Writes what the device sends now; the caller holds the mutex.
    void SendPending();

    int fd_;
    InterfaceDevice& device_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qltsim
