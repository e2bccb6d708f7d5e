#pragma once
// The drive object's communication thread. The 207x form owns the serial port and a receive
// thread that collects the drive's text replies; the 208x form is a worker that carries out one
// read or write of a 16-bit device value each time it is started. The drive object uses either
// only through the virtual operations below; the base's bodies do nothing.
#include <atomic>
#include <cstdint>
#include <thread>

namespace korvane {

class TComThread {
  public:
    TComThread() = default;
    virtual ~TComThread();
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;

    // Thread control: starts Run on a thread of its own (a finished earlier run is joined
    // first), asks it to end, tells whether it still runs, waits for its end.
    void Start();
    void Terminate() { terminateRequested_ = true; }
    bool IsRunning() const { return running_; }
    void WaitFor();

    virtual int Run() { return 0; }
    virtual void ClearReceive() {}
    virtual int GetLine(char* /*buffer*/, int /*size*/, int /*line*/) { return 0; }
    virtual int GetReceived(char* /*buffer*/, int /*size*/) { return 0; }
    virtual int Send(const char* /*bytes*/, int /*length*/) { return 0; }
    virtual void SetBaud(int /*baudRate*/) {}
    virtual bool Open(int /*portNumber*/) { return false; }
    virtual void Close() {}
    virtual int GetBaud() { return BaudRate; }

    // The 208x worker's request, filled by the caller before Start.
    std::uint8_t RequestOperation = 0;  // 1 read, 0 write
    std::uint16_t RequestAddress = 0;
    std::int32_t RequestValue = 0;   // value to write, or the value read (0 to 65535)
    std::int32_t RequestResult = 0;  // 0, or -29 when the device object failed
    std::int32_t PortNumber = -1;
    std::int32_t BaudRate = 9600;

  protected:
    bool TerminateRequested() const { return terminateRequested_; }
    void ClearTerminateRequest() { terminateRequested_ = false; }

  private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> terminateRequested_{false};
};

}  // namespace korvane
