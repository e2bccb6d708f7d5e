#pragma once
// The 207x communication thread: owns the serial port; its receive thread appends what the
// drive sends to the receive text, which the window thread reads once the reply is whole
// (TextExchange::AwaitReply). Every send empties the receive text first, so a reply never holds
// an earlier exchange.
#include <functional>
#include <memory>

#include "korvane/drive/ReceiveText.h"
#include "korvane/drive/TComThread.h"
#include "platform/os/SerialDevice.h"

namespace korvane {

// Opens the serial device of COM port `portNumber`; nothing when it cannot.
using SerialPortOpener = std::function<std::unique_ptr<os::SerialDevice>(int portNumber)>;

// The system's opener: the device path of "Com<n>" from the port table, claimed exclusively.
std::unique_ptr<os::SerialDevice> OpenComPort(int portNumber);

class TComThread207x : public TComThread {
  public:
    explicit TComThread207x(SerialPortOpener opener = OpenComPort);
    ~TComThread207x() override;

    // Opens the port at the baud rate field's rate, 8 data bits, no parity, one stop bit, and
    // starts the receive thread. False when the port is open already or cannot be opened.
    bool Open(int portNumber) override;
    // Wakes the receive thread through an event of its own (nothing goes to the drive), waits
    // for its end and closes the port.
    void Close() override;
    int Run() override;
    // Bytes written, -4 when the port is not open, -5 when the device did not take them all.
    int Send(const char* bytes, int length) override;
    void ClearReceive() override;
    int GetReceived(char* buffer, int size) override;
    int GetLine(char* buffer, int size, int line) override;
    void SetBaud(int baudRate) override;

  private:
    bool ApplyPortSettings();
    // Reads what has arrived in pieces of at most 256 bytes; returns the number of bytes read.
    int ReadAvailable();

    SerialPortOpener opener_;
    std::unique_ptr<os::SerialDevice> port_;
    ReceiveText received_;
    int wakeEvent_ = -1;
};

}  // namespace korvane
