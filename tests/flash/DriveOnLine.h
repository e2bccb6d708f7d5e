#pragma once
// The simulated boot-loader drive at the far end of an in-process line on a test's loop, the
// port names a run opened, and the images the tests flash.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modbuslink/Comport.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/TTimer.h"
#include "tools/bootsim/SimulatedLine.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace flashtest {

using Bytes = std::vector<std::uint8_t>;

class DriveOnLine {
  protected:
    explicit DriveOnLine(rt::EventLoop& loop) : line(drive, loop), loop_(loop) {}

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
    // Runs `action` once from the loop, as a user's click comes while a run waits, as soon as
    // the drive has taken `frames` block frames; keeps what the drive had seen and the line had
    // carried until then.
    void AfterFrames(unsigned frames, std::function<void()> action) {
        actionFrames_ = frames;
        watch_ = std::make_unique<rt::TTimer>(&loop_, 1, true);
        watch_->OnTimer = [this, frames, action = std::move(action)] {
            if (drive.GoodFrames() < frames)
                return;
            watch_->SetEnabled(false);
            framesSeenBefore_ = drive.FramesSeen().size();
            bytesBefore_ = line.BytesWritten();
            action();
        };
    }
    // After the action of AfterFrames stopped a flash of `imageSize` bytes: the drive had taken
    // the frames the action waited for, and nothing more reaches it however long `loop` goes
    // on, so the image never arrives whole.
    void ExpectNothingMoreAfterAction(rt::ManualLoop& loop, std::size_t imageSize) {
        EXPECT_GE(drive.GoodFrames(), actionFrames_);
        loop.Advance(60000);
        EXPECT_EQ(drive.FramesSeen().size(), framesSeenBefore_);
        EXPECT_EQ(line.BytesWritten(), bytesBefore_);
        EXPECT_LT(drive.FlashedEnd(), imageSize);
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

  private:
    rt::EventLoop& loop_;
    std::unique_ptr<rt::TTimer> watch_;
    // The frames the action of AfterFrames waited for, and what the drive had seen and the line
    // had carried when it ran.
    unsigned actionFrames_ = 0;
    std::size_t framesSeenBefore_ = 0;
    std::size_t bytesBefore_ = 0;
};

}  // namespace flashtest
