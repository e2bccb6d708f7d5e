/*
 * Drives the 208x interface through a device object from a DeviceObjectSource. Open gets an object
 * and tries it at 9600 and then 14400 baud, keeping the first rate at which a probe read succeeds.
 * Each Run carries out one request from RequestOperation, RequestAddress and RequestValue and
 * leaves the outcome in RequestResult. Close closes the object and gives it back. A failed Open
 * keeps the object, so a later Open reuses it.
 */
#include "korvane/drive/TComThread208x.h"

#include <string>

#include "korvane/drive/DriveStatus.h"
#include "qlt2082/Qlt2082Com.h"

namespace korvane {

namespace {

using status::kRequestFailed;

}  // namespace

DeviceObjectSource LibraryDeviceObjects() {
    return {[] { return _GetQlt2082ComObject(); },
            [](CQlt2082Com* object) { _DeleteQlt2082ComObject(object); }};
}

TComThread208x::TComThread208x(DeviceObjectSource source) : source_(std::move(source)) {}

// WaitFor comes first so a running request ends before its device object is given back.
TComThread208x::~TComThread208x() {
    WaitFor();
    Close();
}

bool TComThread208x::Open(int portNumber) {
    // Other numbers are refused before PortNumber changes.
    if (portNumber != 1 && portNumber != 2)
        return false;
    PortNumber = portNumber;
    const std::string name = "COM" + std::to_string(portNumber);
    if (!device_)
        device_ = source_.obtain ? source_.obtain() : nullptr;
    if (!device_)
        return false;
    // If 9600 fails its probe, the device is closed and 14400 is tried; BaudRate changes only on
    // success.
    for (const int baudRate : {9600, 14400}) {
        if (OpenDevice(name.c_str(), baudRate) == 0) {
            BaudRate = baudRate;
            return true;
        }
    }
    return false;
}

// A successful open still needs an answering probe read; any failure closes the device so the next
// rate starts clean.
int TComThread208x::OpenDevice(const char* portName, int baudRate) {
    int status = device_->Open(portName, baudRate);
    if (status == 0) {
        int probe = 0;
        status = device_->ReadValueOnce(kLinkProbeAddress, &probe);
    }
    if (status != 0)
        device_->Close();
    return status;
}

void TComThread208x::Close() {
    if (!device_)
        return;
    device_->Close();
    if (source_.giveBack)
        source_.giveBack(device_);
    device_ = nullptr;
}

int TComThread208x::Run() {
    if (!device_) {
        RequestResult = kRequestFailed;
        return 0;
    }
    // Operation 1 reads; any other value writes RequestValue.
    if (RequestOperation == 1) {
        int value = 0;
        const int status = device_->ReadValue(RequestAddress, &value);
        // A failed read leaves RequestValue as it was.
        if (status == 0)
            RequestValue = value;
        RequestResult = status == 0 ? 0 : kRequestFailed;
    } else {
        RequestResult = device_->WriteValue(RequestAddress, RequestValue) == 0 ? 0 : kRequestFailed;
    }
    return 0;
}

}  // namespace korvane
