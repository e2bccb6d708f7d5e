#pragma once
// The timer-driven Modbus master. A request operation builds one RTU frame in the serial port's
// transmit area, sends it at once and leaves the rest to TimerStep, which the step timer calls
// every poll interval until the reply is complete, found invalid or overdue. Callers wait for
// Done or TimedOut while the event loop runs, then read Ok and ResultValues.
//
// In TCP mode the same frame goes out wrapped in a Modbus TCP header through the TcpLink and the
// reply is unwrapped into the serial port's receive area, so one check serves both links.
// Exactly one request is in flight at a time.

#include <array>
#include <cstdint>
#include <memory>

#include "Comport.h"
#include "Tcpport.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/TTimer.h"

namespace comm {

// Counts the TCP requests of the program; its low 16 bits are a request's transaction
// identifier. It is increased before every TCP request, so the first one carries 1.
inline std::uint32_t TransactionId = 0;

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
    // The interval Attach gives the step timer.
    static constexpr unsigned kStepTimerMs = 10;
    // Write requests carry their data length in one byte.
    static constexpr int kMaxWriteRegisters = 127;
    static constexpr int kMaxWriteCoils = 255 * 8;

    // The step timer runs on `loop` (the window thread's loop by default, looked up at Attach).
    explicit ModbusMaster(rt::EventLoop* loop = nullptr);
    ~ModbusMaster();
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;

    // Binds the serial port whose areas are the frame buffers, leaves TCP mode, clears the
    // CRC-error test flag and arms the step timer.
    void Attach(SerialPort* port);
    void SetTcpMode(bool on, TcpLink* link);
    void SetSlaveAddress(std::uint8_t address) { SlaveAddress = address; }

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

    std::int32_t TimeOut = kDefaultTimeOutMs;
    std::int32_t PollInterval = kDefaultPollIntervalMs;
    std::int32_t State = kIdle;
    bool Done = false;
    bool TimedOut = false;
    bool Ok = false;
    std::array<std::int32_t, kResultCount> ResultValues{};
    bool CrcErrorTest = false;
    bool TcpMode = false;
    std::uint8_t SlaveAddress = 0;
    std::int32_t ExpectedFunction = 0;
    std::int32_t RequestLength = 0;
    std::int32_t Crc = 0;
    std::int32_t Elapsed = 0;
    std::uint32_t PreviousCount = 0;
    std::int32_t ExpectedLength = 0;

    SerialPort* Port() const { return port_; }
    TcpLink* Link() const { return link_; }
    rt::TTimer* StepTimer() const { return timer_.get(); }

  private:
    void Start(const std::uint8_t* pdu, int pduLength, int expectedLength);
    void Refuse();
    void SendStep();
    void WaitStepSerial();
    void WaitStepTcp();
    void DropEarlierAnswers();
    void CopyTcpReplyToPort();
    void EnsureTimer();
    void StopTimer();

    rt::EventLoop* loop_;
    SerialPort* port_ = nullptr;
    TcpLink* link_ = nullptr;
    std::unique_ptr<rt::TTimer> timer_;
    std::uint16_t transaction_ = 0;
    bool tcpHeaderValid_ = true;
};

}  // namespace comm
