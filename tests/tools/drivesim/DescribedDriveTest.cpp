#include <gtest/gtest.h>

#include "tools/drivesim/DescribedDrive.h"

namespace {

using drivesim::Table;

const std::string kFolder = SUITE_FIXTURES "/connect/";

// The registers of the drive the connect fixtures describe, as read off the files by hand.
TEST(DescribedDrive, ServesTheRegistersTheFilesDescribe) {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;  // "QTR" names codes 2 and 17
    identity.fillValue = 9;
    ASSERT_EQ(
        drivesim::DescribeDrive(kFolder + "general.csv", kFolder + "QTRV4.10.csv", identity, map),
        "");
    struct Register {
        Table table;
        std::uint16_t address;
        std::uint16_t value;
    };
    const Register expected[] = {
        {Table::InputRegisters, 0, 17},                   // device code
        {Table::InputRegisters, 1, 4 << 8 | 10},          // "V4.10"
        {Table::InputRegisters, 2, 0},                    // no sub-version
        {Table::InputRegisters, 19, 1},                   // size code
        {Table::InputRegisters, 20, 455},                 // rated current in tenths
        {Table::HoldingRegisters, 99, 9},                 // 40100, one set
        {Table::HoldingRegisters, 100, 9},                // 40101, two registers ...
        {Table::HoldingRegisters, 101, 9},                //
        {Table::HoldingRegisters, 100 + 3 * 250 + 1, 9},  // ... in each of four sets
        {Table::HoldingRegisters, 102 + 3 * 250, 9},      // "C50843" is 40103
        {Table::InputRegisters, 49, 9},                   // 30050, an input parameter
        {Table::InputRegisters, 100, 9},                  // recorder value 30101
        {Table::InputRegisters, 399 + 14 * 25 + 11, 9},   // last register of the last module
    };
    for (const Register& r : expected) {
        EXPECT_TRUE(map.IsDefined(r.table, r.address)) << r.address;
        EXPECT_EQ(map.Value(r.table, r.address), r.value) << r.address;
    }
    const Register absent[] = {
        {Table::HoldingRegisters, 99 + 250, 0},  // 40100 has no sets
        {Table::HoldingRegisters, 103, 0},
        {Table::InputRegisters, 399 + 15 * 25, 0},
    };
    for (const Register& r : absent)
        EXPECT_FALSE(map.IsDefined(r.table, r.address)) << r.address;
}

TEST(DescribedDrive, SaysWhatIsWrong) {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    EXPECT_EQ(
        drivesim::DescribeDrive(kFolder + "missing.csv", kFolder + "QTRV4.10.csv", identity, map),
        "cannot read " + kFolder + "missing.csv");
    EXPECT_EQ(
        drivesim::DescribeDrive(kFolder + "general.csv", kFolder + "settings.set", identity, map),
        "general.csv names no device for settings.set");
}

TEST(DescribedDrive, VersionWordsOfVersionTexts) {
    using Words = std::pair<std::uint16_t, std::uint16_t>;
    EXPECT_EQ(drivesim::VersionWords("V4.10"), (Words{0x040A, 0}));
    EXPECT_EQ(drivesim::VersionWords("P2.23-01.02"), (Words{1 << 14 | 0x0217, 0x0102}));
    for (const char* bad : {"", "X4.10", "V4", "V4.10-1", "V64.1"})
        EXPECT_FALSE(drivesim::VersionWords(bad)) << bad;
}

}  // namespace

// Without a fill value every parameter register holds a value of its own.
TEST(DescribedDrive, ParameterRegistersHoldDistinctValues) {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;
    ASSERT_EQ(
        drivesim::DescribeDrive(kFolder + "general.csv", kFolder + "QTRV4.10.csv", identity, map),
        "");
    auto holding = [&](int reference) {
        return map.Value(Table::HoldingRegisters, static_cast<std::uint16_t>(reference - 40001));
    };
    // 1.01: default 2,5 times gain 10, then one more per set.
    EXPECT_EQ(holding(40101), 25);
    EXPECT_EQ(holding(40101 + 250), 26);
    EXPECT_EQ(holding(40101 + 750), 28);
    // 1.02: a list of three from 0, its entries 1 and 2 in turn.
    EXPECT_EQ(holding(40102), 1);
    EXPECT_EQ(holding(40102 + 250), 2);
    EXPECT_EQ(holding(40102 + 500), 1);
    // 1.03 (coded 40103): default 1500.
    EXPECT_EQ(holding(40103), 1500);
    // 1.04: a time of two registers, made of the reference.
    EXPECT_NE(holding(40110), holding(40111));
    EXPECT_NE(holding(40110), 0);
    // The recorder registers hold 0.
    EXPECT_EQ(map.Value(Table::InputRegisters, 100), 0);
}

// A drive with power modules answers for as many modules as its "PEBB_Nr" parameter holds.
TEST(DescribedDrive, PowerModulesAnswerAsTheCountSays) {
    drivesim::RegisterMap map;
    drivesim::DriveIdentity identity;
    identity.deviceCode = 17;
    const std::string fixtures = SUITE_FIXTURES "/";
    ASSERT_EQ(drivesim::DescribeDrive(fixtures + "connect/general.csv",
                                      fixtures + "modules/QTRV4.10.csv", identity, map),
              "");
    auto input = [&](int reference) {
        return map.Value(Table::InputRegisters, static_cast<std::uint16_t>(reference - 30001));
    };
    EXPECT_EQ(input(30801), 10);  // "PEBB_Nr"
    for (int module = 1; module <= 15; ++module) {
        const int build = 30802 + 4 * (module - 1);
        // "V1.07" and a blank, two characters to a register, the first in the low byte; nothing
        // for a module the drive does not have.
        const bool present = module <= 10;
        EXPECT_EQ(input(build), present ? '1' << 8 | 'V' : 0) << module;
        EXPECT_EQ(input(build + 1), present ? '0' << 8 | '.' : 0) << module;
        EXPECT_EQ(input(build + 2), present ? ' ' << 8 | '7' : 0) << module;
        EXPECT_EQ(input(build + 3), present ? 1 : 0) << module;  // the size code
    }
}

// A time of three registers holds hours, minutes and seconds of a valid time in every set; a time
// of two registers held as one number keeps values of its own.
TEST(DescribedDrive, TimesOfThreeRegistersAreValidTimes) {
    const std::string threeRegisters = "40110;1.04;1;0;2;3;;;0:00:00;;;;1;;;;;;;T;;;;;3;N";
    for (int set = 0; set < 4; ++set) {
        const int hours = drivesim::ParameterRegisterValue(threeRegisters, 40110, set, 0);
        const int minutes = drivesim::ParameterRegisterValue(threeRegisters, 40110, set, 1);
        const int seconds = drivesim::ParameterRegisterValue(threeRegisters, 40110, set, 2);
        EXPECT_GT(hours, 0) << set;
        EXPECT_GT(minutes, 0) << set;
        EXPECT_LT(minutes, 60) << set;
        EXPECT_GT(seconds, 0) << set;
        EXPECT_LT(seconds, 60) << set;
        EXPECT_NE(minutes, seconds) << set;
    }
    EXPECT_NE(drivesim::ParameterRegisterValue(threeRegisters, 40110, 0, 1),
              drivesim::ParameterRegisterValue(threeRegisters, 40110, 1, 1));
    const std::string twoRegisters = "40110;1.04;1;0;2;2;;;0:00:00;;;;1;h;;;;;;T;;;;;2;N";
    EXPECT_GE(drivesim::ParameterRegisterValue(twoRegisters, 40110, 0, 1), 60);
}
