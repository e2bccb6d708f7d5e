#pragma once
// The device object that passes every read and write to the QLT2082 kernel driver, which does
// the byte exchange with the interface device and hands back its 18-byte reply frame. Open
// claims and configures the COM port first, so that the driver works on a port this object
// owns.

#include "ComPort.h"
#include "DriverChannel.h"
#include "Qlt2082Com.h"

class CQlt2082ComWin2000 : public CQlt2082Com {
  public:
    explicit CQlt2082ComWin2000(qlt2082::ComPortOpener portOpener = qlt2082::OpenSerialComPort,
                                qlt2082::DriverOpener driverOpener = qlt2082::OpenInstalledDriver);
    ~CQlt2082ComWin2000() override;

    int Open(const char* portName, int baudRate) override;
    int Close() override;
    int WriteValueOnce(int address, int value) override;
    int ReadValueOnce(int address, int* value) override;
    int GetDriverVersion(int* version) override;

  private:
    std::unique_ptr<qlt2082::DriverChannel> OpenDriver();
    std::uint32_t PortHandle() const;

    std::string driverDevicePath_ = qlt2082::kDriverDevicePath;
    std::unique_ptr<qlt2082::DriverChannel> driver_;
    qlt2082::ComPortOpener portOpener_;
    qlt2082::DriverOpener driverOpener_;
};
