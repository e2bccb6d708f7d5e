// Opening a parameter file takes time in proportion to its rows: a file twenty times longer takes
// about the same time per row, not twenty times as much (as a search of the table for each
// line's row would). Timed on the real clock, the best of several opens at each size.
#include <gtest/gtest.h>

#include <memory>

#include "tests/pultrix/parameters/LargeParameterFile.h"
#include "tests/pultrix/parameters/ParameterFileFixture.h"
#include "tests/support/GrowthRatio.h"

namespace pultrix {
namespace {

// The host of an open whose description was loaded and whose table was built by an open before:
// the timed open gets them again at once, so that what is timed is the open's own reading of the
// file (the description and the grid have their benchmark, parameter_file_bench).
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

TEST(ParameterFileGrowth, TheOpenTakesTheSameTimePerRowAtTwentyTimesTheRows) {
    constexpr int kSmall = 500;
    constexpr int kLarge = 10000;
    std::unique_ptr<LargeOpen> open;
    const double growth = test_support::GrowthOfTimePerItem(kSmall, kLarge, 3, [&](int rows) {
        if (!open || open->Rows() != rows)
            open = std::make_unique<LargeOpen>(rows);
        return [&open] { EXPECT_EQ(open->Open(), ParameterFileOpen::Opened); };
    });
    // The values arrived, up to the last row.
    ASSERT_EQ(open->Table().RowCount(), kLarge + 1);
    EXPECT_EQ(open->Table().Cell(ParameterTable::kColumnCount - 1, kLarge),
              std::to_string((kLarge - 1) % 1000) + "0");
    EXPECT_LT(growth, 3.0);
}

}  // namespace
}  // namespace pultrix
