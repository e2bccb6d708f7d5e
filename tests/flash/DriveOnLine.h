#pragma once
// The simulated boot-loader drive at the far end of an in-process line on a test's loop, the
// port names a run opened, and the images the tests flash.

#include <string>
#include <vector>

#include "modbuslink/Comport.h"
#include "tools/bootsim/SimulatedLine.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace flashtest {

using Bytes = std::vector<std::uint8_t>;

class DriveOnLine {
  protected:
    explicit DriveOnLine(rt::EventLoop& loop) : line(drive, loop) {}

    // Puts `port` on the line: each open records the name and makes a new device there, unless
    // refuseOpen is set.
    void Wire(modbuslink::SerialPort& port) {
        port.SetDeviceOpener([this](const std::string& name) {
            portNames.push_back(name);
            return refuseOpen ? nullptr : line.Open();
        });
    }
    // A drive of this configuration and faults in place of the default one.
    void Configure(bootsim::DriveConfig config, bootsim::BootFaults faults = {}) {
        drive = bootsim::BootDrive(config);
        drive.SetFaults(std::move(faults));
        line.ForgetAppliedBauds();
    }
    // The drive's flash over the first `size` bytes.
    Bytes Flashed(std::size_t size) const {
        return Bytes(drive.Flash().begin(), drive.Flash().begin() + static_cast<long>(size));
    }
    // An image of `length` bytes with an information block that suits the default drive.
    static Bytes Image(std::int32_t length, std::uint32_t seed = 1) {
        fwimage::ImageOptions options;
        options.length = length;
        options.seed = seed;
        return fwimage::BuildImage(options);
    }

    bootsim::BootDrive drive;
    bootsim::SimulatedLine line;
    std::vector<std::string> portNames;
    bool refuseOpen = false;
};

}  // namespace flashtest
