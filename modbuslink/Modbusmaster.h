#pragma once
// The timer-driven Modbus master. A request operation builds one RTU frame in the serial port's
// transmit area, sends it at once and leaves the rest to TimerStep, which the step timer calls
// every poll interval until the reply is complete, found invalid or overdue. Callers wait for
// Done() or TimedOut() while the event loop runs, then read Ok(), LastError() and ResultValues().
// The settings of the requests to come are changed only through their checked setters.
//
// In TCP mode the same frame goes out wrapped in a Modbus TCP header through the TcpLink and the
// reply is unwrapped into the serial port's receive area, so one check serves both links.
// Exactly one request is in flight at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Comport.h"
#include "Tcpport.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/TTimer.h"

namespace modbuslink {

// Why the last request did not end with a valid reply.
enum class MasterFault {
    None,       // a valid reply came (or no request was made yet)
    NotSent,    // the request could not be put into a frame, or no port was attached
    TimeOut,    // no complete reply within the time-out
    TcpHeader,  // the Modbus TCP header named another request, protocol or length
    Slave,      // the reply came from another slave address
    Function,   // the reply carried another function code
    Exception,  // the slave answered with an exception reply
    Length,     // the reply or its byte count had the wrong length
    Crc,        // the CRC did not match
};

struct MasterError {
    MasterFault fault = MasterFault::None;
    // The slave's exception code when fault is Exception, else 0.
    std::uint8_t exceptionCode = 0;
};

// A short English description for a log line or a command-line report: "CRC error",
// "exception code 2", "time-out", ...
std::string MasterErrorText(const MasterError& error);

class ModbusMaster {
  public:
    // Values of State.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kSend = 1;
    static constexpr std::int32_t kWait = 2;
    static constexpr std::int32_t kCheck = 3;
    static constexpr std::int32_t kTimedOutState = 9;

    static constexpr int kResultCount = 512;
    static constexpr std::int32_t kDefaultTimeOutMs = 300;
    static constexpr std::int32_t kDefaultPollIntervalMs = 10;
    // The longest settings the setters take: within them the time counted while a reply is
    // awaited cannot overflow.
    static constexpr std::int32_t kMaxTimeOutMs = 3'600'000;
    static constexpr std::int32_t kMaxPollIntervalMs = 60'000;
    // The interval Attach gives the step timer.
    static constexpr unsigned kStepTimerMs = 10;
    // Write requests carry their data length in one byte.
    static constexpr int kMaxWriteRegisters = 127;
    static constexpr int kMaxWriteCoils = 255 * 8;

    // The step timer runs on `loop`, which must outlive the master.
    explicit ModbusMaster(rt::EventLoop& loop);
    ~ModbusMaster();
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;

    // Binds the serial port whose areas are the frame buffers, leaves TCP mode, clears the
    // CRC-error test flag and arms the step timer.
    void Attach(SerialPort* port);
    void SetTcpMode(bool on, TcpLink* link);
    void SetSlaveAddress(std::uint8_t address) { slaveAddress_ = address; }
    std::uint8_t SlaveAddress() const { return slaveAddress_; }

    // Requests by the drive's 1-based references: coils from 1, input registers from 30001,
    // holding registers from 40001. A request that cannot be put into a frame (a reference
    // below its offset or beyond 16 bits, too much data for the one-byte length, no port
    // attached) is not sent: it ends at once with Done set and Ok false.
    void ReadCoils(int reference, int count);
    void ReadHoldingRegisters(int reference, int count);
    void ReadInputRegisters(int reference, int count);
    void WriteSingleCoil(int reference, bool on);
    void WriteSingleRegister(int reference, std::uint16_t value);
    // `bitBytes` holds (count + 7) / 8 bytes; bit 0 of the first byte is the first coil.
    void WriteMultipleCoils(int reference, int count, const std::uint8_t* bitBytes);
    void WriteMultipleRegisters(int reference, int count, const std::uint16_t* words);
    void ReadWriteMultipleRegisters(int readReference, int readCount, int writeReference,
                                    int writeCount, const std::uint16_t* words);

    // Checks the reply in the serial port's receive area against the request in flight and
    // unpacks its values into ResultValues.
    bool CheckResponse();
    // One step of the state machine: the step timer's handler.
    void TimerStep();
    // CRC-16/MODBUS of the first n bytes, plus 1 while CrcErrorTest is set.
    std::uint32_t Crc16(const std::uint8_t* bytes, int n) const;

    // Settings of the requests to come. How long a request waits for its complete reply, in
    // 1 ... kMaxTimeOutMs ms; a value outside is refused (false) and the setting stays.
    [[nodiscard]] bool SetTimeOut(std::int32_t ms);
    std::int32_t TimeOut() const { return timeOut_; }
    // How often a request in flight looks for its reply and counts the time waited, in
    // 1 ... kMaxPollIntervalMs ms; a value outside is refused (false) and the setting stays.
    [[nodiscard]] bool SetPollInterval(std::int32_t ms);
    // The same for a caller's constant, checked when compiled.
    template <std::int32_t Ms>
    void SetTimeOut() {
        static_assert(Ms >= 1 && Ms <= kMaxTimeOutMs);
        timeOut_ = Ms;
    }
    template <std::int32_t Ms>
    void SetPollInterval() {
        static_assert(Ms >= 1 && Ms <= kMaxPollIntervalMs);
        pollInterval_ = Ms;
    }
    std::int32_t PollInterval() const { return pollInterval_; }
    // Adds 1 to every CRC sent and checked, to test a drive's CRC check; Attach clears it.
    void SetCrcErrorTest(bool on) { crcErrorTest_ = on; }
    bool CrcErrorTest() const { return crcErrorTest_; }

    // The outcome of the last request: Done when its reply was checked (or it was not sent),
    // TimedOut when no complete reply came, Ok when the reply was valid.
    bool Done() const { return done_; }
    bool TimedOut() const { return timedOut_; }
    bool Ok() const { return ok_; }
    MasterError LastError() const { return lastError_; }
    // The values of the last valid reply; a failed request leaves them as they were.
    const std::array<std::int32_t, kResultCount>& ResultValues() const { return resultValues_; }

    // Counts the TCP requests; its low 16 bits are a request's transaction identifier. It is
    // increased before every TCP request, so the first one carries 1.
    std::uint32_t TransactionId() const { return transactionId_; }
    // The counter continues from `id` (a program that moves to another master, tests of the wrap).
    void SetTransactionId(std::uint32_t id) { transactionId_ = id; }

    // The state machine as it stands, for tests and diagnostics.
    struct MachineView {
        std::int32_t state;
        std::int32_t expectedFunction;
        std::int32_t requestLength;
        std::int32_t expectedLength;
        std::int32_t crc;
        std::int32_t elapsed;
        std::uint32_t previousCount;
    };
    MachineView Machine() const {
        return {state_, expectedFunction_, requestLength_, expectedLength_,
                crc_,   elapsed_,          previousCount_};
    }
    bool Busy() const { return state_ != kIdle; }
    // Drops the request in flight without an outcome: the master is idle and neither done nor
    // timed out, so nothing it still reads can be taken for a later request.
    void Cancel();

    SerialPort* Port() const { return port_; }
    TcpLink* Link() const { return link_; }
    rt::TTimer* StepTimer() const { return timer_.get(); }

  private:
    void Start(const std::uint8_t* pdu, int pduLength, int expectedLength);
    void Refuse();
    // The check of CheckResponse; None for a valid reply.
    MasterError Examine();
    void SendStep();
    void WaitStepSerial();
    void WaitStepTcp();
    void DropEarlierAnswers();
    void CopyTcpReplyToPort();
    void EnsureTimer();
    void StopTimer();

    rt::EventLoop& loop_;
    SerialPort* port_ = nullptr;
    TcpLink* link_ = nullptr;
    std::unique_ptr<rt::TTimer> timer_;
    std::int32_t timeOut_ = kDefaultTimeOutMs;
    std::int32_t pollInterval_ = kDefaultPollIntervalMs;
    bool crcErrorTest_ = false;
    std::array<std::int32_t, kResultCount> resultValues_{};
    std::int32_t state_ = kIdle;
    bool done_ = false;
    bool timedOut_ = false;
    bool ok_ = false;
    MasterError lastError_;
    bool tcpMode_ = false;
    std::uint8_t slaveAddress_ = 0;
    std::int32_t expectedFunction_ = 0;
    std::int32_t requestLength_ = 0;
    std::int32_t crc_ = 0;
    std::int32_t elapsed_ = 0;
    std::uint32_t previousCount_ = 0;
    std::int32_t expectedLength_ = 0;
    std::uint32_t transactionId_ = 0;
    std::uint16_t transaction_ = 0;
    bool tcpHeaderValid_ = true;
};

}  // namespace modbuslink
