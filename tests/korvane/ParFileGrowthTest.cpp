// Reading a parameter-set file takes work in proportion to its entries, in both forms: a file
// twenty times longer takes about the same work per entry, not twenty times as much (as reading
// the whole file again for each entry, or searching the description for each line's entry,
// would). The work is counted (tests/support/GrowthRatio.h), so a loaded machine does not
// change the result; the time per entry is korvane_par_read_bench's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/korvane/LargeParameterSet.h"
#include "tests/support/GrowthRatio.h"

namespace {

namespace fs = std::filesystem;
using korvane::testing::ParForm;

// A file of `count` entries in a folder of its own, and a description to read it into.
class LargeRead {
  public:
    LargeRead(int count, ParForm form)
        : count_(count), form_(form), settings_(korvane::testing::LargeSetSettings(form)) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        file_ = fs::path(SUITE_BINARY_DIR) / "par_file_growth" / info->name() /
                (std::to_string(count) + ".par");
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << korvane::testing::LargeParFile(count, form);
    }
    bool Read() {
        set_ = std::make_unique<korvane::TCfgInfo>(
            korvane::testing::LargeDescription(settings_, count_, form_));
        return set_->ReadParFile(file_.string()) &&
               korvane::testing::LastEntryArrived(*set_, form_);
    }
    int Count() const { return count_; }

  private:
    int count_;
    ParForm form_;
    korvane::TSystemSettings settings_;
    fs::path file_;
    std::unique_ptr<korvane::TCfgInfo> set_;
};

TEST(ParFileGrowth, BothFormsReadWithTheSameWorkPerEntryAtTwentyTimesTheEntries) {
    constexpr int kSmall = 500;
    constexpr int kLarge = 10000;
    for (const ParForm form : {ParForm::Profile208x, ParForm::Commands207x}) {
        SCOPED_TRACE(form == ParForm::Profile208x ? "208x profile form" : "207x command form");
        std::unique_ptr<LargeRead> read;
        const test_support::WorkGrowth growth =
            test_support::GrowthOfWorkPerItem(kSmall, kLarge, 3, [&](int count) {
                if (!read || read->Count() != count)
                    read = std::make_unique<LargeRead>(count, form);
                return [&read] { EXPECT_TRUE(read->Read()); };
            });
        EXPECT_LT(growth.ratio, 3.0)
            << "work per entry counted as " << test_support::MeasureName(growth.measure);
    }
}

}  // namespace
