#pragma once
// Serves a simulated 207x drive on the far end of a pseudo-terminal (or any byte stream) from
// a thread of its own: each piece of input is handed to the drive and its answer goes out at
// the answer's delay after the input arrived.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "tools/sim207x/Drive207x.h"

namespace sim207x {

class PtyServer {
  public:
    // `fd` must stay open while the server runs.
    PtyServer(int fd, Drive207x& drive);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Runs `use` on the drive while the server thread leaves it alone.
    void WithDrive(const std::function<void(Drive207x&)>& use);

  private:
    void Run();

    int fd_;
    Drive207x& drive_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim207x
