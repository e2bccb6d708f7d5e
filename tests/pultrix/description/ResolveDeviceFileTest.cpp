#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProbedDeviceFolder.h"
#include "ScratchFolder.h"
#include "platform/text/ReadableFile.h"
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
        {"QTRP2.4294967295-01.99999999999.csv", ""},  // too long to step down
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
        // More behind a second '-': the name as it stands, before the passes that leave it out.
        {{"ABCV1.05-02.03.csv", "ABCV1.05-02.03-7.csv"},
         "ABCV1.05-02.03-7.csv",
         "ABCV1.05-02.03-7.csv"},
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

// A candidate that is no file a reader takes is passed over as a missing one; when no file is
// found, the search names the first it passed over and why.
TEST(ResolveDeviceFile, ASearchThatFindsNoFileNamesTheFirstItPassedOverAndWhy) {
    const auto folder = pultrix::testing::MakeScratchFolder("resolve_device_file");
    ASSERT_EQ(::mkfifo((folder / "ABCV1.05.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "ABCV1.04.csv");
    pultrix::DeviceFileSearch search = pultrix::SearchDeviceFile("ABCP1.05.csv", folder.string());
    EXPECT_EQ(search.found, "");
    EXPECT_EQ(search.refused, folder.string() + "/ABCV1.05.csv");
    EXPECT_EQ(search.reason, txt::FileRefusal::Fifo);

    pultrix::testing::WriteBytes(folder / "ABCV1.03.csv", "[VERSION]\n");
    search = pultrix::SearchDeviceFile("ABCP1.05.csv", folder.string());
    EXPECT_EQ(search.found, folder.string() + "/ABCV1.03.csv");
    EXPECT_EQ(search.refused, "");
    EXPECT_FALSE(search.reason);

    search = pultrix::SearchDeviceFile("ABCP1.02.csv", folder.string());
    EXPECT_EQ(search.found, "");
    EXPECT_EQ(search.refused, "");
}

TEST(ResolveDeviceFile, ReadingTheFolderOnceFindsWhatTheWalkFinds) {
    const struct {
        std::vector<const char*> present;
        const char* requested;
        const char* found;  // "" for none
    } cases[] = {
        {{"ABCP1.05-01.07.csv", "ABCP1.05-01.0007.csv", "ABCP1.05-01.7.csv"},
         "ABCP1.05-01.300.csv",
         "ABCP1.05-01.07.csv"},  // only the step's own way of writing the number counts
        {{"ABCP1.05-01.0007.csv", "ABCV1.04.csv"}, "ABCP1.05-01.300.csv", "ABCV1.04.csv"},
        {{"ABCV1P299.csv", "ABCV1.298.csv"}, "ABCP1.300.csv", "ABCV1P299.csv"},
        {{"ABCV1.05-01.00.csv", "ABCP1.05-01.99.csv"}, "ABCP1.05-01.50.csv", "ABCV1.05-01.00.csv"},
        {{"SLQ0510-0009.csv", "SLQ0510-9.csv"}, "SLQ0510-0200.csv", "SLQ0510-0009.csv"},
        {{"ABCV1.05.csv", "notes.txt", "ABCV1.04.csv.bak"}, "ABCP1.09.csv", "ABCV1.05.csv"},
        {{"ABCV1.03.txt", "ABCV1.csv"}, "ABCP1.09.csv", ""},
    };
    for (const auto& c : cases) {
        const auto folder = pultrix::testing::MakeScratchFolder("resolve_device_file");
        for (const char* name : c.present)
            pultrix::testing::WriteBytes(folder / name, "[VERSION]\n");
        const std::string expected = *c.found ? folder.string() + "/" + c.found : "";
        pultrix::testing::ProbedDeviceFolder walked(folder.string());
        EXPECT_EQ(ResolveDeviceFile(c.requested, walked), expected) << c.requested;
        EXPECT_EQ(ResolveDeviceFile(c.requested, folder.string()), expected) << c.requested;
    }
}

}  // namespace
