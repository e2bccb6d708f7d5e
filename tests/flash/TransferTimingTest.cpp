// How long the fast transfer waits for an acknowledgement before it sends a block again, on the
// virtual clock: 2 s for a block, 0.5 s for a 256 KB image below 115200 baud, 10 s for the first
// block of a 16 KB sector of a 256 KB image, and 0.5 s for the first block sent after blocks of
// erased bytes were left out. The drive leaves one block's first acknowledgement out or late;
// the times its frames arrived tell how long the transfer waited.
#include "FlashRunFixture.h"

namespace {

using flashtest::Bytes;
using flashtest::FlashRunFixture;

// The wait for an acknowledgement polls the port, and a poll that finds nothing waits up to
// 250 ms for a first byte: a block's wait is noticed to have run out within one poll, that
// poll's read still looks for the acknowledgement, and the block goes again after the line
// waits (a few ms).
constexpr double kNoticedWithinMs = 550;
// The line waits before and after a frame and the millisecond the wait needs to be over.
constexpr double kLineWaitsMs = 10;

class TransferTimingTest : public FlashRunFixture {
  protected:
    // When the frames of the block at `offset` arrived that the drive took.
    std::vector<double> TakenAt(std::size_t offset) const {
        std::vector<double> times;
        for (const bootsim::FrameSeen& frame : drive.FramesSeen())
            if (frame.offset == offset && frame.taken)
                times.push_back(frame.atMs);
        return times;
    }
    // Flashes `image` with Mega Flash and checks that it arrived whole.
    void FlashWhole(const Bytes& image) {
        Load(image);
        MegaFlash();
        EXPECT_EQ(Host().status, "Flashed OK");
        EXPECT_EQ(Flashed(image.size()), image);
    }
};

TEST_F(TransferTimingTest, AnUnacknowledgedBlockGoesAgainAfterTheWaitOfItsImageRateAndSector) {
    struct Case {
        const char* name;
        std::int32_t length;
        std::set<int> deadBauds;  // 115200 dead: the transfer runs at 57600
        std::size_t offset;
        double waitMs;
    };
    const Case cases[] = {
        {"256 KB at 115200", 262144, {}, 128, 2000},
        {"256 KB at 115200, sector start", 262144, {}, 16384, 10000},
        {"256 KB at 57600", 262144, {115200}, 128, 500},
        {"256 KB at 57600, last block but one", 262144, {115200}, 262144 - 256, 500},
        {"256 KB at 57600, sector start", 262144, {115200}, 16384, 10000},
        {"128 KB at 57600", 131072, {115200}, 16384, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        faults.deadBauds = c.deadBauds;
        faults.loseFirstAckAt = {c.offset};
        // The drive stays in its boot loader through the longest wait.
        bootsim::DriveConfig config;
        config.restartQuietMs = 20000;
        Configure(config, faults);
        FlashWhole(Image(c.length));
        const std::vector<double> sent = TakenAt(c.offset);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_GT(sent[1] - sent[0], c.waitMs);
        EXPECT_LT(sent[1] - sent[0], c.waitMs + kNoticedWithinMs);
    }
}

TEST_F(TransferTimingTest, AFirstBlockThatARungLeavesUnansweredWaitsByTheSameRules) {
    bootsim::BootFaults faults;
    faults.deadBauds = {115200, 57600};
    Configure({}, faults);
    FlashWhole(Image(262144));
    // The frames of block 0 on the dead rungs: 115200, 115200, 57600, then 38400 takes it.
    std::vector<double> at;
    for (const bootsim::FrameSeen& frame : drive.FramesSeen())
        if (frame.offset == 0)
            at.push_back(frame.atMs);
    ASSERT_GE(at.size(), 4u);
    // The next rung's frame also waits for the port's reopening and the line.
    EXPECT_GT(at[1] - at[0], 2000);
    EXPECT_LT(at[1] - at[0], 2000 + kNoticedWithinMs);
    EXPECT_GT(at[3] - at[2], 500);
    EXPECT_LT(at[3] - at[2], 500 + kNoticedWithinMs);
}

TEST_F(TransferTimingTest, TheFirstBlockAfterLeftOutBlocksGoesAgainAfterHalfASecond) {
    struct Case {
        const char* name;
        std::size_t lateBlock;
        double ackDelayMs;
        std::size_t framesOfIt;
    };
    const Case cases[] = {
        {"first block sent after erased ones, acknowledged 1 s late", 1024, 1000.0, 2},
        {"first block sent after erased ones, acknowledged 0.7 s late", 1024, 700.0, 2},
        {"a block after a sent one", 2048, 1000.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bootsim::BootFaults faults;
        faults.delayFirstAckAt = {{c.lateBlock, c.ackDelayMs}};
        Configure({}, faults);
        Bytes image = Image(131072);
        std::fill_n(image.begin(), 1024, 0xFF);  // blocks 0 to 7 are left out
        Host().options.skipFileCheck = true;
        FlashWhole(image);
        const std::vector<double> sent = TakenAt(c.lateBlock);
        ASSERT_EQ(sent.size(), c.framesOfIt);
        if (c.framesOfIt == 2) {
            // The wait ends at 0.5 s itself, not at the next poll: only the line waits around
            // the frames (1 ms each at 115200 baud) come on top.
            EXPECT_GT(sent[1] - sent[0], 500);
            EXPECT_LT(sent[1] - sent[0], 500 + kLineWaitsMs);
        }
        EXPECT_EQ(TakenAt(0).size(), 0u);
        EXPECT_TRUE(Boxes().empty());
    }
}

}  // namespace
