// Closing Flash in the middle of a flash, by "E&xit" or by the window's frame, on the virtual
// clock: the run stops at once and nothing more reaches the drive, the port is closed, the
// settings are saved as at any close (nothing with two or more arguments), the loop is asked to
// quit, and an unattended run ends with the status of a stopped flash.
#include "HangGuard.h"
#include "WindowRunFixture.h"

namespace {

using flashtest::Bytes;
using flashtest::HangGuard;
using flashtest::WindowRunFixture;

constexpr unsigned kFramesBeforeClose = 40;
constexpr std::chrono::seconds kHangBound{120};

struct CloseCase {
    const char* name;
    bool slow;
    bool unattended;
    bool byFrame;  // else "E&xit"
};

// The case by its name in the test's output.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case on a loop of its own: the close asks the loop to quit.
class CloseDuringRunTest : public WindowRunFixture,
                           public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringRunTest, TheRunStopsAtOnceThePortClosesAndTheProgramEnds) {
    const CloseCase& c = GetParam();
    const Bytes image = Image(131072);
    AfterFrames(kFramesBeforeClose, [this, &c] {
        if (c.byFrame)
            form->UserClose();
        else
            form->Exit1Click();
    });
    {
        HangGuard guard("the run went on after the window was closed", kHangBound);
        if (c.unattended) {
            std::vector<std::string> arguments{Write("image.bin", image), "mega"};
            if (c.slow)
                arguments.push_back("slow");
            form->ReadCommandLine(arguments);
            form->FormPaint();
        } else {
            Load(image);
            form->AlwaysFlashSlow1.SetChecked(c.slow);
            form->Settings.ComPort = 4;
            form->MegaFlash1Click();
            loop.PumpUntil([this] { return form->Run.Idle(); }, 3600000);
        }
    }
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_TRUE(form->Run.Idle());
    EXPECT_FALSE(form->Run.Port().IsOpen());
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_EQ(form->ExitStatus, c.unattended ? 3 : 0);
    EXPECT_EQ(drive.SlowFrames() > 0, c.slow);
    ExpectNothingMoreAfterAction(loop, image.size());
    EXPECT_TRUE(Boxes().empty());

    os::TRegistry store(os::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(store.OpenKey(flash::kFlashRegistryKey, true));
    if (c.unattended) {
        EXPECT_TRUE(store.GetValueNames().empty());
    } else {
        EXPECT_EQ(store.ValueExists("ComPort") ? store.ReadInteger("ComPort") : 0, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(FastAndSlow, CloseDuringRunTest,
                         ::testing::Values(CloseCase{"FastInteractiveExit", false, false, false},
                                           CloseCase{"SlowInteractiveFrame", true, false, true},
                                           CloseCase{"FastUnattendedFrame", false, true, true},
                                           CloseCase{"SlowUnattendedExit", true, true, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
