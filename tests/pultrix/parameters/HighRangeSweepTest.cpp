// The high range (a register above 32768 counts (register - 32768) x 100): every value from 0 to
// 3276700 typed into the parameter window reaches the register that holds it, the table shows
// what that register holds, and the import reads the register back as that text. Typed: every
// value at the ends and around the mark (0 to 200, 32700 to 32900, 3276700 to 3276799), every
// 13th value below the mark, every fifth step of 100 above it, and values between two steps
// (which truncate to the step below) at a stride of 1999. 32769 to 32799 lie between the mark,
// which register 32768 holds, and 32800: they go to the mark, the nearest below them that a
// register holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/pultrix/parameters/ImportedRegisters.h"
#include "tests/pultrix/parameters/StepText.h"
#include "tests/pultrix/parameters/TypingWindow.h"

namespace pultrix {
namespace {

using testing::StepText;

constexpr std::int64_t kMark = 32768;
constexpr std::int64_t kTop = 3276700;  // register 65535

struct HighRangeCase {
    ParameterSource source;
    const char* gain;
    int decimals;
};

void PrintTo(const HighRangeCase& c, std::ostream* out) {
    *out << (c.source == ParameterSource::File ? "file" : "connected") << ", gain " << c.gain;
}

// The raw values typed, in rising order, so that no typed text equals the one the cell shows
// (an unchanged text commits nothing).
std::vector<std::int64_t> SweptValues() {
    std::vector<std::int64_t> values;
    auto dense = [](std::int64_t x, std::int64_t from, std::int64_t to) {
        return x >= from && x <= to;
    };
    for (std::int64_t x = 0; x <= kTop + 99; ++x) {
        const bool below = x <= kMark;
        if (dense(x, 0, 200) || dense(x, 32700, 32900) || dense(x, kTop, kTop + 99) ||
            (below && x % 13 == 0) || (!below && x % 500 == 0) || (!below && x % 1999 == 0))
            values.push_back(x);
    }
    return values;
}

class HighRangeSweepTest : public ::testing::TestWithParam<HighRangeCase> {
  protected:
    HighRangeSweepTest() {
        const HighRangeCase& c = GetParam();
        // The description's range is wider than the register's: the register decides.
        fields = {{1, "40510"},
                  {2, "5.10"},
                  {3, "0"},
                  {4, "1"},
                  {5, "1"},
                  {6, StepText(-100, c.decimals)},
                  {7, StepText(2 * kTop, c.decimals)},
                  {12, c.gain},
                  {17, "Y"},
                  {21, std::to_string(c.decimals)},
                  {23, "N"},
                  {25, "1"}};
        row = typing.AddRow(fields);
        typing.Show(c.source, true);
    }

    testing::TypingWindow typing;
    std::map<int, std::string> fields;
    int row = 0;
};

TEST_P(HighRangeSweepTest, EveryValueReachesTheRegisterThatHoldsIt) {
    const HighRangeCase& c = GetParam();
    const bool file = c.source == ParameterSource::File;
    const ParameterTable& table = typing.Table(c.source);
    const std::string line = testing::DescriptionLine(fields);
    std::size_t writes = 0;
    for (const std::int64_t x : SweptValues()) {
        const std::string text = StepText(x, c.decimals);
        typing.Enter(row, text);
        const bool stepped = x >= kMark + 100 - kMark % 100;
        const std::int64_t held = stepped ? x - x % 100 : std::min(x, kMark);
        const std::int64_t reg = stepped ? x / 100 + kMark : held;
        ASSERT_EQ(table.Cell(8, row), std::to_string(reg)) << text;
        ASSERT_EQ(table.Cell(4, row), StepText(held, c.decimals)) << text;
        ASSERT_EQ(testing::ImportRegisters(line, {static_cast<std::int32_t>(reg)}).text,
                  table.Cell(4, row))
            << text;
        if (file)
            continue;
        ASSERT_EQ(typing.host.writes.size(), ++writes) << text;
        ASSERT_EQ(typing.host.writes.back().value, std::to_string(reg)) << text;
    }
    ASSERT_TRUE(typing.dialogs.Shown().empty());

    // Beyond the register's reach the value is refused with a message, and nothing changes.
    for (const std::int64_t x : {kTop + 100, std::int64_t{-1}}) {
        const std::string before = table.Cell(8, row);
        typing.Enter(row, StepText(x, c.decimals));
        EXPECT_EQ(table.Cell(8, row), before);
        ASSERT_FALSE(typing.dialogs.MessageTexts().empty());
        EXPECT_EQ(typing.dialogs.MessageTexts().back(),
                  "The value " + StepText(x, c.decimals) +
                      " of 5.10 does not fit its register, which holds " + StepText(0, c.decimals) +
                      " to " + StepText(kTop, c.decimals));
    }
    EXPECT_EQ(typing.host.writes.size(), writes);
}

INSTANTIATE_TEST_SUITE_P(GainsAndSources, HighRangeSweepTest,
                         ::testing::Values(HighRangeCase{ParameterSource::Connected, "1", 0},
                                           HighRangeCase{ParameterSource::File, "1", 0},
                                           HighRangeCase{ParameterSource::Connected, "100", 2},
                                           HighRangeCase{ParameterSource::File, "100", 2}),
                         [](const ::testing::TestParamInfo<HighRangeCase>& info) {
                             return std::string(info.param.source == ParameterSource::File
                                                    ? "File"
                                                    : "Connected") +
                                    "Gain" + info.param.gain;
                         });

}  // namespace
}  // namespace pultrix
