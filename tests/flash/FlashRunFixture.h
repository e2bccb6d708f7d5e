#pragma once
// A flashing run on its own, without the window: the run with its timer, settings and image on
// the manual loop's virtual clock, a recording host in the window's place, and its serial port
// wired to the simulated boot-loader drive. The image is put in place as a file load that passed
// its checks leaves it; the load itself is the window's and is tested there.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DriveOnLine.h"
#include "RecordingHost.h"
#include "flash/files/Bininfo.h"
#include "flash/run/FlashRun.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/TTimer.h"

namespace flashtest {

// The loop comes first, so that the drive's line can be built on it.
struct VirtualClock {
    rt::ManualLoop loop;
};

// What one run needs besides the drive; made anew for each case of a table.
struct RunRig {
    explicit RunRig(rt::EventLoop& loop)
        : timer(&loop, 10, false), run(loop, timer, host, settings, image) {
        timer.OnTimer = [this] { run.Tick(); };
    }
    RecordingHost host;
    flash::FlashSettings settings;
    flash::FirmwareImage image;
    rt::TTimer timer;
    flash::FlashRun run;
};

class FlashRunFixture : public ::testing::Test, protected VirtualClock, protected DriveOnLine {
  protected:
    FlashRunFixture() : DriveOnLine(loop) {}

    void SetUp() override {
        rig = std::make_unique<RunRig>(loop);
        Wire(rig->run.Port());
    }
    void TearDown() override { rig.reset(); }

    // Puts a plain image or a PLC file in place: the bytes (0xFF after them), the length, and
    // the values of its information block (0 without one).
    void Load(const Bytes& file) {
        flash::FirmwareImage& image = rig->image;
        std::fill(image.ImageBuffer.begin(), image.ImageBuffer.end(), 0xFF);
        std::copy(file.begin(), file.end(), image.ImageBuffer.begin());
        image.ImageLength = static_cast<std::int32_t>(file.size());
        image.DspImage = image.ImageLength == flash::kDspImageBytes;
        TakeBlockValues(file);
    }
    // Puts a container in place as it was read, with the decoder of `tables`, the payload's
    // length and the values of the information block of the image inside.
    void LoadContainer(const Bytes& container, const flash::MaskTables& tables) {
        flash::FirmwareImage& image = rig->image;
        std::copy(container.begin(), container.end(), image.ImageBuffer.begin());
        image.ImageLength = static_cast<std::int32_t>(flash::kContainerPayloadBytes);
        image.DspImage = true;
        image.EncryptedImage = true;
        image.Cipher.emplace(tables);
        Bytes plain(flash::kContainerPayloadBytes);
        ASSERT_TRUE(image.Cipher->DecodeFull(container, plain, flash::kContainerPayloadBytes));
        TakeBlockValues(plain);
    }

    // Starts a run with `start` and runs it to its end.
    void Run(void (flash::FlashRun::*start)()) {
        (rig->run.*start)();
        ASSERT_TRUE(RunToIdle());
    }
    void MegaFlash() { Run(&flash::FlashRun::StartMegaFlash); }

    // Runs the loop until the run has ended (at most an hour of virtual time), then lets the
    // tick of the idle state close the port and hand the Flash menu back.
    bool RunToIdle() {
        const bool idle = loop.PumpUntil([this] { return rig->run.Idle(); }, 3600000);
        loop.Advance(1000);
        return idle;
    }

    const flash::FlashSequencer& Sequencer() const { return rig->run.Sequencer(); }
    RecordingHost& Host() { return rig->host; }
    std::vector<std::string> Boxes() const { return rig->host.Boxes(); }

    std::unique_ptr<RunRig> rig;

  private:
    void TakeBlockValues(const Bytes& plain) {
        flash::FirmwareImage& image = rig->image;
        flash::BinInfo info;
        if (!info.Attach(plain.data(), static_cast<std::int32_t>(plain.size())))
            return;
        image.ImageProductId = info.ProductId();
        image.ImageMinVersion = info.MinVersion();
        image.ImageMaxVersion = info.MaxVersion();
        image.ImageSoftwareVersion = info.SwMajor() * 100 + info.SwMinor();
    }
};

}  // namespace flashtest
