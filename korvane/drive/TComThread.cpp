/*
 * Runs the virtual Run on a std::thread, joining any finished earlier run before a restart and the
 * last one at destruction.
 */
#include "korvane/drive/TComThread.h"

namespace korvane {

TComThread::~TComThread() {
    WaitFor();
}

void TComThread::Start() {
    WaitFor();
    terminateRequested_ = false;
    running_ = true;
    thread_ = std::thread([this] {
        Run();
        running_ = false;
    });
}

void TComThread::WaitFor() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace korvane
