#pragma once
// A simulated drive: a Modbus server for one or more units, each with its own RegisterMap, over
// RTU (a serial device, or a pseudo-terminal's master side handed in as a descriptor) or over
// TCP. It frames the requests itself, answers only the units it serves, stays silent for the
// others without losing the next request, and can put faults into its replies. libmodbus builds
// the replies.
//
// Serve() runs the server on the calling thread until Stop(); Start() runs it on a thread of
// its own. Stop() may be called from any thread and from a signal handler (through
// RequestStop()).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChangingValues.h"
#include "Fault.h"
#include "RegisterMap.h"

typedef struct _modbus modbus_t;

namespace drivesim {

class DriveServer {
  public:
    // A server of one unit; AddUnit adds more.
    DriveServer(RegisterMap map, std::uint8_t unit);
    ~DriveServer();
    DriveServer(const DriveServer&) = delete;
    DriveServer& operator=(const DriveServer&) = delete;

    // Serves `unit` too (before Start or Serve); a unit served already gets the new map.
    void AddUnit(std::uint8_t unit, RegisterMap map);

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

    // Takes effect from the next reply on; also lets a held reply go.
    void SetFault(Fault fault);
    // Runs `edit` on the first unit's map (or on `unit`'s) while no request is being answered.
    void WithMap(const std::function<void(RegisterMap&)>& edit);
    void WithMap(std::uint8_t unit, const std::function<void(RegisterMap&)>& edit);
    // Called, with the map, before every reply; for values that move.
    void SetBeforeReply(std::function<void(RegisterMap&)> hook);
    // `unit`'s moving registers step on before every reply to it.
    void SetChangingValues(std::uint8_t unit, ChangingValues values);
    // Called with one line per coil or register a carried-out write request wrote (WriteLog.h),
    // on the serving thread.
    void SetWriteLog(std::function<void(const std::string& line)> log);

    // Requests answered (with or without a fault); requests to other units, broadcasts and
    // frames with a bad CRC are not counted.
    unsigned RequestsSeen() const { return requestsSeen_; }
    // Requests whose answer has been sent in full, or held back by the fault.
    unsigned RepliesFinished() const { return repliesFinished_; }
    std::string LastError() const { return lastError_; }

  private:
    void ServeRtu();
    void ServeTcp();
    // Reads what one TCP client sent and answers its whole frames; false when it left.
    bool ServeTcpClient(int client, std::vector<std::uint8_t>& pending);
    // Answers the request in `query` (a whole RTU frame or TCP frame); the reply goes to
    // `replyFd`.
    void Answer(const std::uint8_t* query, std::size_t length, int replyFd);
    // The reply libmodbus builds, caught on the capture socket pair.
    std::vector<std::uint8_t> CaptureReply(const std::uint8_t* query, std::size_t length,
                                           RegisterMap& map);
    std::vector<std::uint8_t> CaptureException(const std::uint8_t* query, std::uint8_t exception);
    std::vector<std::uint8_t> Captured();
    void LogWrites(std::uint8_t unit, const std::uint8_t* pdu, std::size_t size);
    void ApplyFaultAndSend(std::vector<std::uint8_t> reply, int replyFd);
    bool SendAll(int fd, const std::uint8_t* bytes, std::size_t size);
    // Sleeps `ms` unless a stop request comes first; false when stopped.
    bool PauseFor(int ms);
    // Waits while the fault is Hold; false when stopped.
    bool WaitWhileHeld();

    std::map<std::uint8_t, RegisterMap> units_;
    std::uint8_t firstUnit_;
    modbus_t* ctx_ = nullptr;
    bool tcp_ = false;
    bool ownsDevice_ = false;
    int fd_ = -1;  // the RTU descriptor or the TCP listening socket
    int gapMs_ = 20;
    int stopFd_ = -1;
    int faultChangedFd_ = -1;
    int captureFds_[2] = {-1, -1};
    std::vector<int> clients_;
    std::mutex mutex_;  // guards units_, fault_ and the hook
    Fault fault_;
    std::function<void(RegisterMap&)> beforeReply_;
    std::map<std::uint8_t, ChangingValues> changing_;
    std::function<void(const std::string&)> writeLog_;
    std::atomic<unsigned> requestsSeen_{0};
    std::atomic<unsigned> repliesFinished_{0};
    std::string lastError_;
    std::thread thread_;
};

}  // namespace drivesim
