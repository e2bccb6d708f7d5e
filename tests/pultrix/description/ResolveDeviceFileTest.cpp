#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "pultrix/description/ResolveDeviceFile.h"

namespace {

using pultrix::ResolveDeviceFile;

const std::string kFamily = SUITE_FIXTURES "/description";

TEST(ResolveDeviceFile, StepsThroughTheFixtureFamily) {
    const struct {
        const char* requested;
        const char* found;  // "" for none
    } cases[] = {
        {"QTRV2.23.csv", "QTRV2.23.csv"},  // exact
        {"C:\\old\\place\\QTRV2.23.csv", "QTRV2.23.csv"},
        {"QTRV3.05.csv", "QTRV3P05.csv"},  // only the 'P' form exists
        {"QTRV3P05.csv", "QTRV3P05.csv"},
        {"QTRP2.23-01.05.csv", "QTRP2.23-01.03.csv"},  // sub-version stepped down
        {"QTRP2.23-01.03.csv", "QTRP2.23-01.03.csv"},
        {"QTRP2.24-01.04.csv", "QTRV2.24-01.02.csv"},  // release 'V', then stepped down
        {"QTRB2.24-01.02.csv", "QTRV2.24-01.02.csv"},
        {"QTRP2.27-01.05.csv", "QTRV2.23.csv"},  // no sub-version, minor stepped down
        {"QTRV2.25.csv", "QTRV2.23.csv"},
        {"QTRP2.23-01.01.csv", "QTRV2.23.csv"},  // 01.03 lies above: never stepped up
        {"QTRV2.22.csv", ""},                    // nothing below
        {"QTRP4.10-01.01.csv", ""},              // the major version is never changed
        {"WSKV1.00-00.00.csv", "WSKV1.00.csv"},
        {"", ""},
        {".csv", ""},
        {"Q.csv", ""},
        {"QTRV2.0-000.csv", ""},
        {"QTRV-.csv", ""},
    };
    for (const auto& c : cases) {
        const std::string expected = *c.found ? kFamily + "/" + c.found : "";
        EXPECT_EQ(ResolveDeviceFile(c.requested, kFamily), expected) << c.requested;
    }
}

TEST(ResolveDeviceFile, TakesTheFirstCandidateInSearchOrder) {
    // Each row: the files present, the request, the file that must win.
    const struct {
        std::vector<const char*> present;
        const char* requested;
        const char* found;
    } cases[] = {
        {{"ABCP1.05.csv", "ABCP1P05.csv"}, "ABCP1.05.csv", "ABCP1.05.csv"},  // '.' before 'P'
        {{"ABCP1.05.csv", "ABCP1P05.csv"}, "ABCP1P05.csv", "ABCP1.05.csv"},
        {{"ABCP1.05-02.04.csv", "ABCV1.05-02.05.csv"},
         "ABCP1.05-02.05.csv",
         "ABCP1.05-02.04.csv"},  // pass 1 first
        {{"ABCV1.05-02.00.csv", "ABCV1.05.csv"}, "ABCP1.05-02.03.csv", "ABCV1.05-02.00.csv"},
        {{"ABCV1.04.csv", "ABCP1.04.csv"}, "ABCP1.05-02.03.csv", "ABCV1.04.csv"},  // pass 3: 'V'
        {{"ABCP1P09.csv"}, "ABCP1.09.csv", "ABCP1P09.csv"},
        {{"ABCV1P03.csv"}, "ABCP1.09-01.01.csv", "ABCV1P03.csv"},
        {{"SLQ0510-09.csv"}, "SLQ0510-12.csv", "SLQ0510-09.csv"},  // no separator: number stepped
    };
    for (const auto& c : cases) {
        const auto folder = pultrix::testing::MakeScratchFolder("resolve_device_file");
        for (const char* name : c.present)
            pultrix::testing::WriteBytes(folder / name, "[VERSION]\n");
        EXPECT_EQ(ResolveDeviceFile(c.requested, folder.string()), folder.string() + "/" + c.found)
            << c.requested;
    }
}

TEST(ResolveDeviceFile, LooksOnlyInTheProgramDirectory) {
    const auto empty = pultrix::testing::MakeScratchFolder("resolve_device_file");
    EXPECT_EQ(ResolveDeviceFile(kFamily + "/QTRV2.23.csv", empty.string()), "");
}

TEST(ResolveDeviceFile, HugeVersionNumbersEndQuickly) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ResolveDeviceFile("QTRP2.4294967295-01.99999999999.csv", kFamily), "");
    EXPECT_EQ(ResolveDeviceFile("QTRP2.4294967295-01.99999999999.csv", kFamily), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
