#pragma once
// The device object that drives the COM port's UART registers itself and talks to the interface
// device by a byte hand-shake: DTR tells the device when the PC is ready, and every byte is
// acknowledged with ACK.
//
// Requests: ENQ, address high, address low, ETX (a read); STX, address high, address low, value
// high, value low, ETX (a write). Every byte goes out in three passes, each waiting for the
// device's ACK. A read is answered by an 18-byte reply frame, each byte taken with DTR raised
// and acknowledged with ACK.
//
// The registers are reached through os::UartRegisters (termios or a simulation), never through
// I/O ports. Every wait for a byte is bounded by a number of line-status polls and by time, and
// the calling thread's priority is raised for an exchange only as far as the system allows.

#include <cstdint>
#include <functional>

#include "ComPort.h"
#include "Qlt2082Com.h"

namespace qlt2082 {

struct LinkLimits {
    int pollsPerByte = 200000;  // line-status polls while waiting for one byte
    int waitPerByteMs = 250;    // time while waiting for one byte
    int staleBytes = 2000;      // bytes drained before an exchange; also stray bytes per pass
    // Monotonic milliseconds for the time bound; the steady clock unless replaced.
    std::function<std::int64_t()> clockMs;
};

}  // namespace qlt2082

class CQlt2082ComWin98 : public CQlt2082Com {
  public:
    explicit CQlt2082ComWin98(qlt2082::ComPortOpener opener = qlt2082::OpenSerialComPort,
                              qlt2082::LinkLimits limits = {});
    ~CQlt2082ComWin98() override;

    int Open(const char* portName, int baudRate) override;
    int Close() override;
    int WriteValueOnce(int address, int value) override;
    int ReadValueOnce(int address, int* value) override;

  private:
    void PortOut(int port, std::uint8_t byte);
    std::uint8_t PortIn(int port);
    void RaiseDtr();
    void DropDtr();
    bool IsByteReady();

    int ResetLink();
    int WaitForByte();
    int SendByte(std::uint8_t byte);
    int ReceiveReply(std::uint8_t (&reply)[18]);
    int SendRequest(const std::uint8_t* bytes, int count);

    qlt2082::ComPortOpener opener_;
    qlt2082::LinkLimits limits_;
};
