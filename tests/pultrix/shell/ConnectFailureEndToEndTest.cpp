// Failures of channel 1 against the drive demo/ describes, on the real clock: a connect the drive
// does not answer, a drive that stops answering during a recording and a device file that is
// missing leave the demo's settings.set byte for byte, and the next connect marks and draws the
// channels it keeps.

#include <fstream>
#include <sstream>

#include "DemoRunFixture.h"
#include "pultrix/plot/DrawingRules.h"

namespace {

class ConnectFailureEndToEnd : public shelltest::DemoRunFixture {
  protected:
    std::string Bytes(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool Connected() {
        return Row(1).Activate.Checked() && program->Records.Values(1).RowCount() > 1;
    }
    // Whether the plot `picture` shows a pixel of colour `color`.
    static bool Shows(const gfx::Bitmap& picture, gfx::TColor color) {
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.Pixel(x, y) == color)
                    return true;
        return false;
    }
};

// The demo's settings mark rows 1, 2 and 8 of unit 1.
struct MarkedChannel {
    int row;
    const char* color;
    const char* min;
    const char* max;
};
constexpr MarkedChannel kDemoMarks[] = {
    {1, "65535", "0", "1000"}, {2, "65280", "P", "100"}, {8, "16744448", "P", "1000"}};

TEST_F(ConnectFailureEndToEnd, AConnectTheDriveDoesNotAnswerKeepsTheChannelsTheNextOneDraws) {
    ASSERT_TRUE(Start());
    const std::string before = Bytes("settings.set");
    ASSERT_NE(before.find("[Oscilloscope1];11;"), std::string::npos);

    Row(1).UnitAddress.UserSetValue(2);  // the drive answers as unit 1 only
    Row(1).Activate.UserClick();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"No connection!"});
    EXPECT_FALSE(Row(1).Activate.Checked());
    EXPECT_EQ(Bytes("settings.set"), before);

    Row(1).UnitAddress.UserSetValue(1);
    Row(1).Activate.UserClick();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Connected());
    const pultrix::RecordValueTable& table = program->Records.Values(1);
    ASSERT_EQ(table.RowCount(), 12);
    for (const MarkedChannel& mark : kDemoMarks) {
        SCOPED_TRACE(mark.row);
        EXPECT_EQ(table.Cell(pultrix::kRecDraw, mark.row), "ON");
        EXPECT_EQ(table.Cell(pultrix::kRecColor, mark.row), mark.color);
        EXPECT_EQ(table.Cell(pultrix::kRecMin, mark.row), mark.min);
        EXPECT_EQ(table.Cell(pultrix::kRecMax, mark.row), mark.max);
    }
    EXPECT_NE(table.Cell(pultrix::kRecDraw, 3), "ON");

    // "Start": the marked channels draw in their colours. The drive's values are 0: rows 2 and 8,
    // both with a range about zero, draw on the same middle line, where row 8 covers row 2.
    pultrix::TFormOsc& osc = program->FormOsc;
    osc.BTStartRec.UserClick();
    const gfx::Bitmap& plot = osc.Image11.Picture();
    const auto drawn = [&] {
        return Shows(plot, pultrix::plot::ColorOf(kDemoMarks[0].color)) &&
               Shows(plot, pultrix::plot::ColorOf(kDemoMarks[2].color));
    };
    EXPECT_TRUE(realLoop.PumpUntil(drawn, 30'000)) << "the curves of rows 1 and 8";
    osc.BTStopRec.UserClick();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"No connection!"});
}

// A drive that stops answering during a recording: the recording gives up (the demo's "Continue
// despite fault" unticked) and resets every channel, each reset after the one before has emptied
// its unit's channel table; nothing is written.
TEST_F(ConnectFailureEndToEnd, ADriveThatStopsAnsweringWritesNoSettings) {
    ASSERT_TRUE(Start(1));  // the advanced settings shown
    const std::string before = Bytes("settings.set");
    ui::TCheckBox& continueDespiteFault = program->FormSet.AdCBIgnoreFault;
    ASSERT_TRUE(continueDespiteFault.Checked());
    continueDespiteFault.UserClick();
    ASSERT_FALSE(continueDespiteFault.Checked());
    Row(1).Activate.UserClick();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Connected());

    program->FormOsc.BTStartRec.UserClick();
    server->Stop();
    EXPECT_TRUE(realLoop.PumpUntil([&] { return !Row(1).Activate.Checked(); }, 60'000))
        << "the reset after the drive stopped answering";
    ASSERT_TRUE(Idle());
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"No connection!"});
    EXPECT_EQ(program->Records.Values(1).RowCount(), 1);
    EXPECT_EQ(Bytes("settings.set"), before);
}

// A device file that is not there at the connect: the channel is reset, and nothing written.
TEST_F(ConnectFailureEndToEnd, AMissingDeviceFileWritesNoSettings) {
    ASSERT_TRUE(Start());
    const std::string before = Bytes("settings.set");
    std::filesystem::remove(Path("QTRV4.10.csv"));
    Row(1).Activate.UserClick();
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(Row(1).Activate.Checked());
    EXPECT_FALSE(dialogs.MessageTexts().empty());
    EXPECT_EQ(Bytes("settings.set"), before);
}

}  // namespace
