// Opening a parameter file takes work in proportion to its rows: a file twenty times longer takes
// about the same work per row, not twenty times as much (as a search of the table for each
// line's row would). The work is the steps the open counts and the bytes it reads
// (tests/support/GrowthRatio.h), the same on any machine; the time per row is
// parameter_file_bench's.
#include <gtest/gtest.h>

#include <string>

#include "tests/pultrix/parameters/LargeParameterFile.h"
#include "tests/pultrix/parameters/ParameterFileFixture.h"
#include "tests/support/GrowthRatio.h"

namespace pultrix {
namespace {

TEST(ParameterFileGrowth, TheOpenTakesTheSameWorkPerRowAtTwentyTimesTheRows) {
    constexpr int kSmall = 500;
    constexpr int kLarge = 10000;
    const test_support::WorkGrowth growth =
        test_support::GrowthOfWorkPerItem(kSmall, kLarge, [](int rows, txt::ReadWork& work) {
            const auto folder =
                testing::MakeScratchFolder("parameter_file_growth_" + std::to_string(rows));
            testing::WriteBytes(folder / "QTRV4.10.csv", testing::LargeDescription(rows));
            testing::WriteBytes(folder / "large.dat", testing::LargeParameterFile(rows));
            testing::FakeLookupContext context;
            context.programDirectory = folder.string();
            ParameterData data;
            CustomerData customer;
            testing::FileSourceHost host(context, data);
            ASSERT_EQ(
                OpenParameterFile((folder / "large.dat").string(), data, customer, host, &work),
                ParameterFileOpen::Opened);
            // The values arrived, up to the last row.
            const ParameterTable& table = data.file.table;
            ASSERT_EQ(table.RowCount(), rows + 1);
            EXPECT_EQ(table.Cell(ParameterTable::kColumnCount - 1, rows),
                      std::to_string((rows - 1) % 1000) + "0");
        });
    ASSERT_GT(growth.steps.small, 0.0) << "the open counted no steps";
    EXPECT_LT(growth.steps.Ratio(), 3.0) << growth.steps.Described("steps");
    EXPECT_LT(growth.bytesRead.Ratio(), 3.0) << growth.bytesRead.Described("bytes read");
}

}  // namespace
}  // namespace pultrix
