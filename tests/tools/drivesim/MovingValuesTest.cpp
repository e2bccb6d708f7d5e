// The simulated drive's moving registers and the lines of its write log.

#include <gtest/gtest.h>

#include "tools/drivesim/ChangingValues.h"
#include "tools/drivesim/WriteLog.h"

namespace {

using drivesim::ChangingValues;

// Add takes addresses in the 30001/40001 numbering: the reads below show 30005 landing on input
// register 4 and 40010 on holding register 9. The first Step is step 0, so after eleven steps the
// ramp is expected at 100 and the sine at its peak.
TEST(MovingValuesTest, RampAndSineStepOnAtEveryReply) {
    ChangingValues values;
    ASSERT_TRUE(values.Add(ChangingValues::Shape::Ramp, 30005));
    ASSERT_TRUE(values.Add(ChangingValues::Shape::Sine, 40010));
    // 20000 falls in neither numbered range, so Add is expected to refuse it.
    EXPECT_FALSE(values.Add(ChangingValues::Shape::Ramp, 20000));
    drivesim::RegisterMap map;
    std::vector<std::uint16_t> ramp, sine;
    for (int i = 0; i < 11; ++i) {
        values.Step(map);
        ramp.push_back(map.Value(drivesim::Table::InputRegisters, 4));
        sine.push_back(map.Value(drivesim::Table::HoldingRegisters, 9));
    }
    // The map starts empty, so Step is expected to define the register it writes, not only change
    // its value.
    EXPECT_TRUE(map.IsDefined(drivesim::Table::InputRegisters, 4));
    EXPECT_EQ(ramp[0], 0);
    EXPECT_EQ(ramp[10], 100);
    EXPECT_EQ(sine[0], 0);
    EXPECT_EQ(sine[10], 1000);  // a quarter period
    // At step 30, three quarters of the 40-step period, the sine is at -1000, which the 16-bit
    // value holds as 65536 - 1000 = 64536.
    EXPECT_EQ(ChangingValues::ValueAt(ChangingValues::Shape::Sine, 30), 65536 - 1000);
    EXPECT_EQ(ChangingValues::ValueAt(ChangingValues::Shape::Ramp, 1000), 0);
}

TEST(MovingValuesTest, WriteLogHasOneLinePerCoilAndRegisterWritten) {
    struct Case {
        std::vector<std::uint8_t> pdu;
        std::vector<std::string> lines;
    };
    // 0x06 writes 0x073A = 1850. 0x0F writes four coils from 99 with the bits 0x03, so coils 99
    // and 100 are 1 and 101 and 102 are 0. 0x17 logs only its write part, and a plain read logs
    // nothing.
    const Case cases[] = {
        {{0x05, 0x00, 0x07, 0xFF, 0x00}, {"unit 2 coil 7 1"}},
        {{0x06, 0x00, 0x01, 0x07, 0x3A}, {"unit 2 holding 1 1850"}},
        {{0x0F, 0x00, 0x63, 0x00, 0x04, 0x01, 0x03},
         {"unit 2 coil 99 1", "unit 2 coil 100 1", "unit 2 coil 101 0", "unit 2 coil 102 0"}},
        {{0x10, 0x00, 0x66, 0x00, 0x02, 0x04, 0x00, 0x01, 0x00, 0x02},
         {"unit 2 holding 102 1", "unit 2 holding 103 2"}},
        {{0x17, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00, 0x01, 0x02, 0x00, 0x09},
         {"unit 2 holding 5 9"}},
        {{0x03, 0x00, 0x00, 0x00, 0x01}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drivesim::WriteLogLines(2, c.pdu.data(), c.pdu.size()), c.lines)
            << static_cast<int>(c.pdu[0]);
}

}  // namespace
