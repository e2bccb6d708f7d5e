// The texts the handshake makes of the drive's registers.

#include <gtest/gtest.h>

#include "pultrix/comm/FrameMonitor.h"
#include "pultrix/comm/HandshakeTexts.h"

namespace {

// The same two words under "QTR" and "SLQ" give different texts, so the name picks the format; a
// zero second word drops the part after the dash.
TEST(HandshakeTexts, VersionText) {
    struct Case {
        const char* name;
        std::uint16_t w1, w2;
        const char* text;
    } cases[] = {
        {"QTR", 0x040A, 0x0000, "V4.10"},    {"QTR", 0x040A, 0x0102, "V4.10-01.02"},
        {"QTR", 0x4205, 0, "P2.05"},         {"QTR", 0xFFFF, 0x3F0A, "A63.255-63.10"},
        {"SLQ", 0x040A, 0x0102, "V10-0102"}, {"SLQ", 0x0003, 0, "V03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comm::VersionText(c.name, c.w1, c.w2), c.text) << c.name << " " << c.w1;
    // The path is joined with a backslash even after a slash-separated folder.
    EXPECT_EQ(comm::DeviceFilePath("/demo", "QTR", "V4.10"), "/demo\\QTRV4.10.csv");
}

// Each expected current text is four digits wide, "0000" even for 7; the two size codes tested
// differ only in their high byte.
TEST(HandshakeTexts, RatedCurrentAndGenericSize) {
    EXPECT_EQ(comm::RatedCurrentText(455), "0045");
    EXPECT_EQ(comm::RatedCurrentText(20480), "2048");
    EXPECT_EQ(comm::RatedCurrentText(7), "0000");
    EXPECT_TRUE(comm::IsGenericSizeCode(0x0F41));
    EXPECT_FALSE(comm::IsGenericSizeCode(0x0E41));
    struct Case {
        std::uint16_t size;
        const char* current;
        const char* text;
    } cases[] = {
        {0x0F41, "0045", "48-0045-G2"}, {0x0F01, "0045", "40-0045-G0"},
        {0x0F22, "0100", "50-0100-G1"}, {0x0F63, "0100", "69-0100"},
        {0x0F40, "-", "23---G2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comm::GenericTypeText(c.size, c.current), c.text);
    EXPECT_EQ(comm::GenericRatedPower(0x0F41, "0045"), 27217);
    // A current of "-" gives no power, though GenericTypeText still builds a text from it.
    EXPECT_EQ(comm::GenericRatedPower(0x0F41, "-"), std::nullopt);
}

TEST(FrameMonitorTest, HexBytes) {
    const std::uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    // Bytes come out as two uppercase hex digits each, and a zero size gives an empty string.
    EXPECT_EQ(comm::HexBytes(frame, sizeof frame), "010300000001840A");
    EXPECT_EQ(comm::HexBytes(frame, 0), "");
}

}  // namespace
