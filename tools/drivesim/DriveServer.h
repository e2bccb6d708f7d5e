#pragma once
// A simulated drive: a Modbus slave built on libmodbus's server API that serves a RegisterMap
// over RTU (a serial device, or a pseudo-terminal's master side handed in as a descriptor) or
// over TCP, and can put faults into its replies.
//
// Serve() runs the server on the calling thread until Stop(); Start() runs it on a thread of
// its own. Stop() may be called from any thread and from a signal handler (through
// RequestStop()).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Fault.h"
#include "RegisterMap.h"

typedef struct _modbus modbus_t;

namespace drivesim {

class DriveServer {
  public:
    DriveServer(RegisterMap map, std::uint8_t slaveAddress);
    ~DriveServer();
    DriveServer(const DriveServer&) = delete;
    DriveServer& operator=(const DriveServer&) = delete;

    // RTU on a descriptor the caller keeps open until the server is stopped (a pty master).
    bool ListenRtuOnDescriptor(int fd);
    // RTU on a serial device with the given line settings.
    bool ListenRtuOnDevice(const std::string& path, int baudRate, char parity, int dataBits,
                           int stopBits);
    // TCP on `address`; port 0 picks a free one. Returns the port, or -1 on failure.
    int ListenTcp(const std::string& address, int port);

    // Serves requests until Stop().
    void Serve();
    // Serves on a thread of its own.
    void Start();
    // Ends Serve() and joins the thread that Start() began.
    void Stop();
    // Only asks Serve() to end; safe in a signal handler.
    void RequestStop();

    void SetFault(Fault fault);
    // Runs `edit` while no request is being answered.
    void WithMap(const std::function<void(RegisterMap&)>& edit);
    // Called, with the map, before every reply; for values that move.
    void SetBeforeReply(std::function<void(RegisterMap&)> hook);

    // Requests answered (with or without a fault); requests not addressed to this slave or
    // with a bad CRC are not counted.
    unsigned RequestsSeen() const { return requestsSeen_; }
    std::string LastError() const { return lastError_; }

  private:
    void ServeRtu();
    void ServeTcp();
    // Answers the request in `query`; the reply goes to `replyFd`.
    void Answer(const std::uint8_t* query, int length, int replyFd);
    std::vector<std::uint8_t> CaptureReply(const std::uint8_t* query, int length);
    void ApplyFaultAndSend(std::vector<std::uint8_t> reply, int replyFd);
    bool SendAll(int fd, const std::uint8_t* bytes, std::size_t size);
    // Sleeps `ms` unless a stop request comes first; false when stopped.
    bool PauseFor(int ms);

    RegisterMap map_;
    std::uint8_t slave_;
    modbus_t* ctx_ = nullptr;
    bool tcp_ = false;
    bool ownsDevice_ = false;
    int fd_ = -1;  // the RTU descriptor or the TCP listening socket
    int stopFd_ = -1;
    int captureFds_[2] = {-1, -1};
    std::vector<int> clients_;
    std::mutex mutex_;  // guards map_, fault_ and the hook
    Fault fault_;
    std::function<void(RegisterMap&)> beforeReply_;
    std::atomic<unsigned> requestsSeen_{0};
    std::string lastError_;
    std::thread thread_;
};

}  // namespace drivesim
