// A flashing run on its own, with no window and no window-thread loop: it runs on the loop and
// timer it is given, against the simulated boot-loader drive on that loop's virtual clock, and
// reports only through its host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "flash/run/FlashRun.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/TTimer.h"
#include "tools/bootsim/SimulatedLine.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using flashtest::RecordingHost;

struct Case {
    const char* name;
    bootsim::DriveConfig drive;
    bootsim::Fault fault;
    bool skipFileCheck;
    flash::RunOutcome outcome;
    const char* lastStatus;
    std::vector<std::string> messages;
};

TEST(FlashRunAlone, RunsOnTheLoopItIsGivenAndReportsThroughItsHost) {
    bootsim::DriveConfig otherProduct;
    otherProduct.productId = 2;
    const Case cases[] = {
        {"flashed",
         {},
         bootsim::Fault::None,
         false,
         flash::RunOutcome::Flashed,
         "Flashed OK|Software: V4.06",
         {}},
        {"silent drive",
         {},
         bootsim::Fault::Silent,
         false,
         flash::RunOutcome::Refused,
         "No connection established|",
         {"Message: Could not establish communication!"}},
        {"other product",
         otherProduct,
         bootsim::Fault::None,
         false,
         flash::RunOutcome::Refused,
         "Flash error.|",
         {"Warning: The file is not intended for this product."}},
        {"other product, file check skipped by the host's option",
         otherProduct,
         bootsim::Fault::None,
         true,
         flash::RunOutcome::Flashed,
         "Flashed OK|Software: V4.06",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No window-thread loop exists: the run must reach only what it was given.
        ASSERT_FALSE(rt::HasApplication());
        rt::ManualLoop loop;
        bootsim::BootDrive drive(c.drive);
        bootsim::BootFaults faults;
        faults.fault = c.fault;
        drive.SetFaults(faults);
        bootsim::SimulatedLine line(drive, loop);

        fwimage::ImageOptions options;
        options.length = 131072;
        const Bytes file = fwimage::BuildImage(options);
        flash::FirmwareImage image;
        std::copy(file.begin(), file.end(), image.ImageBuffer.begin());
        image.ImageLength = static_cast<std::int32_t>(file.size());
        // What the checks of the load found in the file's information block.
        image.ImageProductId = 1;
        image.ImageMinVersion = 400;
        image.ImageMaxVersion = 499;
        image.ImageSoftwareVersion = 405;

        RecordingHost host;
        host.options.skipFileCheck = c.skipFileCheck;
        const flash::FlashSettings settings;
        rt::TTimer timer(&loop, 10, false);
        flash::FlashRun run(loop, timer, host, settings, image);
        timer.OnTimer = [&run] { run.Tick(); };
        std::vector<std::string> portNames;
        run.Port().SetDeviceOpener([&](const std::string& name) {
            portNames.push_back(name);
            return line.Open();
        });

        run.StartMegaFlash();
        ASSERT_TRUE(loop.PumpUntil([&run] { return run.Idle(); }, 3600000));
        // The idle tick hands the Flash menu back and stops the timer.
        loop.Advance(1000);

        EXPECT_EQ(run.Sequencer().Outcome, c.outcome);
        ASSERT_FALSE(host.statuses.empty());
        EXPECT_EQ(host.statuses.back(), c.lastStatus);
        EXPECT_EQ(host.Boxes(), c.messages);
        EXPECT_EQ(host.menuEnabled, (std::vector<bool>{false, true}));
        EXPECT_FALSE(timer.Enabled());
        EXPECT_EQ(portNames.front(), "com1");
        const bool flashed = c.outcome == flash::RunOutcome::Flashed;
        EXPECT_EQ(Bytes(drive.Flash().begin(), drive.Flash().begin() + 131072) == file, flashed);
        EXPECT_EQ(drive.GoodFrames() > 0, flashed);
    }
}

}  // namespace
