// Reading a parameter-set file takes work in proportion to its entries, in both forms: a file
// twenty times longer takes about the same work per entry, not twenty times as much (as reading
// the file again for each entry, or searching the description for each line's entry, would).
// The work is the steps the read counts and the bytes it reads (tests/support/GrowthRatio.h),
// the same on any machine; the time per entry is korvane_par_read_bench's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/korvane/LargeParameterSet.h"
#include "tests/support/GrowthRatio.h"

namespace {

namespace fs = std::filesystem;
using korvane::testing::ParForm;

// Reads a file of `count` entries, written in a folder of its own, into a description of those
// entries; only the read counts its work into `work`.
void CountedRead(int count, ParForm form, txt::ReadWork& work) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path file = fs::path(SUITE_BINARY_DIR) / "par_file_growth" / info->name() /
                          (std::to_string(count) + ".par");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << korvane::testing::LargeParFile(count, form);
    korvane::TSystemSettings settings = korvane::testing::LargeSetSettings(form);
    korvane::TCfgInfo set = korvane::testing::LargeDescription(settings, count, form);
    set.CountReadWorkIn(&work);
    EXPECT_TRUE(set.ReadParFile(file.string()));
    EXPECT_TRUE(korvane::testing::LastEntryArrived(set, form));
}

TEST(ParFileGrowth, BothFormsReadWithTheSameWorkPerEntryAtTwentyTimesTheEntries) {
    constexpr int kSmall = 500;
    constexpr int kLarge = 10000;
    for (const ParForm form : {ParForm::Profile208x, ParForm::Commands207x}) {
        SCOPED_TRACE(form == ParForm::Profile208x ? "208x profile form" : "207x command form");
        const test_support::WorkGrowth growth = test_support::GrowthOfWorkPerItem(
            kSmall, kLarge,
            [form](int count, txt::ReadWork& work) { CountedRead(count, form, work); });
        ASSERT_GT(growth.steps.small, 0.0) << "the read counted no steps";
        EXPECT_LT(growth.steps.Ratio(), 3.0) << growth.steps.Described("steps");
        EXPECT_LT(growth.bytesRead.Ratio(), 3.0) << growth.bytesRead.Described("bytes read");
    }
}

}  // namespace
