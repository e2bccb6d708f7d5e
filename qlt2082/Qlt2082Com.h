#pragma once
// The device object of libqlt2082.so: reads and writes 16-bit values at 16-bit addresses of a
// lift drive through the QLT2082 interface device. A program obtains one object with
// _GetQlt2082ComObject, opens it, reads and writes, closes it and gives it back with
// _DeleteQlt2082ComObject; it calls the object only through the virtual operations below, whose
// order and argument lists are fixed.
//
// Every operation returns a status (kQltOk or one of the codes below) and records a failure in
// the object's last-error record; no exception leaves the library. One object must not be used
// by two threads at once.

#include <functional>
#include <memory>
#include <string>

#include "ComPort.h"

// Status codes.
constexpr int kQltOk = 0;
constexpr int kQltPortNotSupported = 1;  // port name not supported
constexpr int kQltCannotOpen = 2;        // COM port or driver cannot be opened
constexpr int kQltCannotConfigure = 3;   // COM port cannot be configured
constexpr int kQltRequestFailed = 4;     // a driver request failed
constexpr int kQltBadReply = 5;          // the reply frame failed its check
constexpr int kQltNoLink = 6;            // not open, or the device stopped answering

class CQlt2082Com {
  public:
    CQlt2082Com();
    // Ends the object. A port still open is released as well.
    virtual ~CQlt2082Com();
    CQlt2082Com(const CQlt2082Com&) = delete;
    CQlt2082Com& operator=(const CQlt2082Com&) = delete;

    // Claims the port ("COM1" ...) at the baud rate with 8 data bits, no parity, one stop bit.
    virtual int Open(const char* portName, int baudRate) = 0;
    // Releases what Open acquired; always 0.
    virtual int Close() = 0;
    // WriteValueOnce, repeated up to 5 times with a pause of 100 ms while it fails.
    virtual int WriteValue(int address, int value);
    // One write of the low 16 bits of `value` at `address`.
    virtual int WriteValueOnce(int address, int value) = 0;
    // ReadValueOnce, repeated up to 5 times with a pause of 100 ms while it fails.
    virtual int ReadValue(int address, int* value);
    // One read; the value (0 to 65535) is stored only when the reply passes its check.
    virtual int ReadValueOnce(int address, int* value) = 0;
    // The driver's version number; this base gives 0 and returns 0.
    virtual int GetDriverVersion(int* version);
    // Hands out the pending failure: copies its text (at most size - 2 characters, terminated)
    // into `buffer`, clears the record and returns the pending code. With no pending failure
    // it returns 0 and leaves the buffer untouched.
    virtual int GetLastErrorText(char* buffer, int size);

    // How the retry wrappers pause on the caller's thread; a real sleep unless replaced.
    using Pause = std::function<void(int milliseconds)>;
    void SetRetryPause(Pause pause) { pause_ = std::move(pause); }

  protected:
    // Records a failure: the code and at most 1024 characters of the text.
    void SetLastErrorText(int code, const std::string& text);
    // Programs the claimed COM port: the baud rate, 8 data bits, no parity, one stop bit, DTR
    // and RTS on. Returns 0, or 3 with the failure recorded.
    int ConfigurePort(int baudRate);
    // Open's claim of the COM port: the name must be one of the first `acceptedPorts` names
    // ("COM1", "COM2", "COM3", compared exactly), else status 1; a port that cannot be opened
    // gives status 2, one that cannot be configured status 3. Sets the port device path, and
    // on success the UART base address.
    int ClaimComPort(const char* portName, int baudRate, int acceptedPorts,
                     const qlt2082::ComPortOpener& opener);
    // Records and returns status 6 for an exchange on an object that is not open.
    int NotOpen();
    // Checks an 18-byte reply frame against the requested address; on success stores the value
    // and returns 0, else records status 5 and returns 5.
    int CheckReply(int address, const unsigned char* reply, int* value);

    std::string portDevicePath_;                 // "\\.\COM1" once Open accepted the name
    std::unique_ptr<qlt2082::ComPort> comPort_;  // the claimed COM port, none until Open
    int uartBase_ = 0;                           // I/O base of the port's UART, 0 until Open

  private:
    int Repeat(const std::function<int()>& once);

    int lastErrorCode_ = 0;
    std::string lastErrorText_;
    Pause pause_;
};

extern "C" {
// A new device object, or null when the configured kind of object is unknown.
CQlt2082Com* _GetQlt2082ComObject();
// Gives an object back (it is not closed first); null is ignored.
void _DeleteQlt2082ComObject(CQlt2082Com* object);
}
