// A flashing run stopped in the middle of its transfer, without the window: by its owner (the
// window's close does this) or by its loop being asked to quit, after which no wait of the
// transfer would wait any more. Either way the run ends at once: nothing more reaches the drive,
// the port is closed, the timer stays off, the Flash menu is handed back, and the outcome says
// the run was stopped.
#include "FlashRunFixture.h"
#include "HangGuard.h"

namespace {

using flashtest::Bytes;
using flashtest::FlashRunFixture;
using flashtest::HangGuard;

struct StopCase {
    const char* name;
    bool slow;
    bool byQuit;  // else by Stop
};

// The case by its name in the test's output.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case on a loop of its own: one of the ways asks the loop to quit.
class RunStopTest : public FlashRunFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RunStopTest, AStoppedTransferEndsAtOnceAndSendsNothingMore) {
    const StopCase& c = GetParam();
    const Bytes image = Image(131072);
    Load(image);
    Host().options.alwaysSlow = c.slow;
    AfterFrames(40, [this, &c] {
        if (c.byQuit)
            loop.Quit();
        else
            rig->run.Stop();
    });
    {
        HangGuard guard("the transfer went on after the run was stopped",
                        std::chrono::seconds(120));
        rig->run.StartMegaFlash();
        loop.PumpUntil([this] { return rig->run.Idle(); }, 3600000);
    }
    EXPECT_TRUE(rig->run.Idle());
    EXPECT_EQ(Sequencer().Outcome, flash::RunOutcome::Stopped);
    EXPECT_FALSE(rig->run.Port().IsOpen());
    EXPECT_FALSE(rig->timer.Enabled());
    EXPECT_EQ(Host().menuEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(drive.SlowFrames() > 0, c.slow);
    ExpectNothingMoreAfterAction(loop, image.size());
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(FastAndSlow, RunStopTest,
                         ::testing::Values(StopCase{"FastStopped", false, false},
                                           StopCase{"SlowStopped", true, false},
                                           StopCase{"FastLoopQuits", false, true},
                                           StopCase{"SlowLoopQuits", true, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
