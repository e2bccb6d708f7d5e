// Opening a parameter file takes work in proportion to its rows: a file twenty times longer takes
// about the same work per row, not twenty times as much (as a search of the table for each
// line's row would). The work is counted (tests/support/GrowthRatio.h), so a loaded machine does
// not change the result; the time per row is parameter_file_bench's.
#include <gtest/gtest.h>

#include <memory>

#include "tests/pultrix/parameters/LargeParameterFile.h"
#include "tests/pultrix/parameters/ParameterFileFixture.h"
#include "tests/support/GrowthRatio.h"

namespace pultrix {
namespace {

// The host of an open whose description was loaded and whose table was built by an open before:
// the counted open gets them again at once, so that what is counted is the open's own reading of
// the file (the description and the grid have their benchmark, parameter_file_bench).
class PreparedHost : public testing::FileSourceHost {
  public:
    PreparedHost(testing::FakeLookupContext& context, ParameterData& data)
        : FileSourceHost(context, data), data_(data) {}

    bool LoadFileDescriptions() override {
        return prepared_ || FileSourceHost::LoadFileDescriptions();
    }
    void BuildFileTable(bool build) override {
        if (prepared_) {
            if (build)
                data_.file = built_;
            return;
        }
        FileSourceHost::BuildFileTable(build);
        if (build)
            built_ = data_.file;
    }
    void Prepare() { prepared_ = true; }

  private:
    ParameterData& data_;
    ParameterSourceData built_;
    bool prepared_ = false;
};

// A file of `rows` rows in a program folder of its own, opened once to prepare its host.
class LargeOpen {
  public:
    explicit LargeOpen(int rows) : rows_(rows) {
        folder_ = testing::MakeScratchFolder("parameter_file_growth_" + std::to_string(rows));
        context_.programDirectory = folder_.string();
        testing::WriteBytes(folder_ / "QTRV4.10.csv", testing::LargeDescription(rows));
        testing::WriteBytes(folder_ / "large.dat", testing::LargeParameterFile(rows));
        Open();
        host_.Prepare();
    }
    ParameterFileOpen Open() {
        return OpenParameterFile((folder_ / "large.dat").string(), data_, customer_, host_);
    }
    const ParameterTable& Table() const { return data_.file.table; }
    int Rows() const { return rows_; }

  private:
    int rows_;
    std::filesystem::path folder_;
    testing::FakeLookupContext context_;
    ParameterData data_;
    CustomerData customer_;
    PreparedHost host_{context_, data_};
};

TEST(ParameterFileGrowth, TheOpenTakesTheSameWorkPerRowAtTwentyTimesTheRows) {
    constexpr int kSmall = 500;
    constexpr int kLarge = 10000;
    std::unique_ptr<LargeOpen> open;
    const test_support::WorkGrowth growth =
        test_support::GrowthOfWorkPerItem(kSmall, kLarge, 3, [&](int rows) {
            if (!open || open->Rows() != rows)
                open = std::make_unique<LargeOpen>(rows);
            return [&open] { EXPECT_EQ(open->Open(), ParameterFileOpen::Opened); };
        });
    // The values arrived, up to the last row.
    ASSERT_EQ(open->Table().RowCount(), kLarge + 1);
    EXPECT_EQ(open->Table().Cell(ParameterTable::kColumnCount - 1, kLarge),
              std::to_string((kLarge - 1) % 1000) + "0");
    EXPECT_LT(growth.ratio, 3.0) << "work per row counted as "
                                 << test_support::MeasureName(growth.measure);
}

}  // namespace
}  // namespace pultrix
