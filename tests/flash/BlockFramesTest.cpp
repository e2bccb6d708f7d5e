// The block frames, the ladder and the version texts as values.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "flash/run/BlockFrames.h"
#include "flash/run/FlashSequencer.h"

namespace {

// The block's 64 words are read low byte first (34 12 gives 0x1234) and written high byte first
// from frame[11]. The 16-bit sum of the words sits at frame[9] and frame[10]. The return value is
// false for this block and true for an all-0xFF block.
TEST(BlockFrames, TheFastFrameCarriesUnitAddressHeaderSumAndWordsHighByteFirst) {
    std::array<std::uint8_t, 128> block{};
    block.fill(0xFF);
    block[0] = 0x34;
    block[1] = 0x12;
    std::array<std::uint8_t, flash::kFastFrameBytes> frame{};
    EXPECT_FALSE(flash::BuildFastFrame(frame.data(), block.data(), 1, 0x12340));
    const std::uint8_t header[] = {';', ';', 1, 0x00, 0x91, 0xA0, 0x32, ':', ':'};
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), frame.begin()));
    EXPECT_EQ(frame[11], 0x12);
    EXPECT_EQ(frame[12], 0x34);
    const std::uint32_t sum = (0x1234 + 63 * 0xFFFF) & 0xFFFF;
    EXPECT_EQ(frame[9], sum >> 8);
    EXPECT_EQ(frame[10], sum & 0xFF);
    block[0] = block[1] = 0xFF;
    EXPECT_TRUE(flash::BuildFastFrame(frame.data(), block.data(), 1, 0));
}

TEST(BlockFrames, TheSlowFrameKeepsTheFileOrderOfAPlcFile) {
    std::array<std::uint8_t, 128> block{};
    block[0] = 0x01;
    block[1] = 0x02;
    std::array<std::uint8_t, flash::kSlowFrameBytes> frame{};
    flash::BuildSlowFrame(frame.data(), block.data(), false);
    EXPECT_EQ(frame[4], 0x02);
    // The flag decides the byte order: false puts 0x02 before 0x01, and true keeps the order of
    // the file.
    EXPECT_EQ(frame[2] << 8 | frame[3], 0x0201);
    flash::BuildSlowFrame(frame.data(), block.data(), true);
    EXPECT_EQ(frame[4], 0x01);
    EXPECT_EQ(frame[2] << 8 | frame[3], 0x0102);
}

TEST(BaudLadder, StepsDownAndStartsOverWithThreeRungsOf115200) {
    std::int32_t attempt = 0;
    std::vector<std::int32_t> rungs;
    // attempt is advanced through the reference, so the rungs run 115200, 115200, 57600, 38400,
    // 38400, 19200, 9600, and then start over with three rungs of 115200.
    for (int n = 0; n < 11; ++n)
        rungs.push_back(flash::NextLadderBaud(attempt));
    const std::vector<std::int32_t> expected{115200, 115200, 57600,  38400,  38400, 19200,
                                             9600,   115200, 115200, 115200, 57600};
    EXPECT_EQ(rungs, expected);
}

TEST(VersionText, ReleaseLetterMajorMinorAndTheOptionWhenItHasAMajor) {
    // The high byte picks the letter and the major: 0x41 gives P1, 0x04 gives V4 and 0xC2 gives
    // a2. The option is shown only when its major is nonzero, and DriveVersionOf(0x0410) is 4 *
    // 100 + 16.
    EXPECT_EQ(flash::VersionTextOf(0x4105, 0x0000), "Software: P1.05");
    EXPECT_EQ(flash::VersionTextOf(0x0404, 0x0203), "Software: V4.04  OPT 2.03");
    EXPECT_EQ(flash::VersionTextOf(0x0404, 0x0005), "Software: V4.04");
    EXPECT_EQ(flash::VersionTextOf(0xC20A, 0x0000), "Software: a2.10");
    EXPECT_EQ(flash::DriveVersionOf(0x0410), 416);
    EXPECT_EQ(flash::DriveVersionOf(0x4105), 105);
}

}  // namespace
