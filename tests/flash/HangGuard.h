#pragma once
// Ends the test process with a message when a scenario has not returned after a generous span
// of real time. A run that went on after it should have stopped loops without end on the
// virtual clock (its waits return at once), so without this the test would hang, not fail.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace flashtest {

class HangGuard {
  public:
    HangGuard(std::string what, std::chrono::seconds bound)
        : thread_([this, what = std::move(what), bound] {
              std::unique_lock lock(mutex_);
              if (cv_.wait_for(lock, bound, [this] { return done_; }))
                  return;
              std::fprintf(stderr, "hang: %s\n", what.c_str());
              std::abort();
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace flashtest
