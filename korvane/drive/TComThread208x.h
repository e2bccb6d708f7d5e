#pragma once
// The 208x worker: each start carries out one read or one write of a 16-bit device value
// through the interface device's object of libqlt2082.so.
#include <functional>

#include "korvane/drive/TComThread.h"

class CQlt2082Com;

namespace korvane {

// Hands out and takes back device objects: the library's two exports unless a caller supplies
// its own pair.
struct DeviceObjectSource {
    std::function<CQlt2082Com*()> obtain;
    std::function<void(CQlt2082Com*)> giveBack;
};
DeviceObjectSource LibraryDeviceObjects();

class TComThread208x : public TComThread {
  public:
    static constexpr int kLinkProbeAddress = 0xB610;

    explicit TComThread208x(DeviceObjectSource source = LibraryDeviceObjects());
    ~TComThread208x() override;

    // Ports 1 and 2 only: obtains a device object and opens it at 9600 baud, else at 14400,
    // each proven by one read of the probe address. True when one of them answered.
    bool Open(int portNumber) override;
    // Closes the device object and gives it back.
    void Close() override;
    // Carries out the request fields: the read value or the write, result 0 or -29.
    int Run() override;

  private:
    int OpenDevice(const char* portName, int baudRate);

    DeviceObjectSource source_;
    CQlt2082Com* device_ = nullptr;
};

}  // namespace korvane
