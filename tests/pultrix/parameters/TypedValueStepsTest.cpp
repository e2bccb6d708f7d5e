// Every value a technician can type on a gain's step reaches the drive and the file's table as
// exactly that step: a sweep over whole ranges through the parameter window's user path (press
// the cell, type, Enter) on the connected unit's table with on-line editing and on the file's
// table, reading back the register the on-line write sends and the raw value the file keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/pultrix/parameters/StepText.h"
#include "tests/pultrix/parameters/TypingWindow.h"

namespace pultrix {
namespace {

using testing::StepText;

// A signed register holds a negative value in two's complement.
std::string RegisterText(std::int64_t raw) {
    return std::to_string(raw < 0 ? raw + 65536 : raw);
}

struct GainRow {
    const char* gain;
    int decimals;
    // Steps of the typed text in one step of the gain: 1 when the decimals are the gain's, 10
    // when the text has one place more, which lies between two steps and is truncated.
    std::int64_t stepsPerRaw;
};

// Gains 1 to 1000 with their decimals, and texts with one place more than the gain takes.
const GainRow kRows[] = {{"1", 0, 1},    {"10", 1, 1},  {"100", 2, 1},
                         {"1000", 3, 1}, {"10", 2, 10}, {"100", 3, 10}};
// The steps swept at each row's decimals, both signs: at gain 100 the values 0,00 to 100,00.
constexpr std::int64_t kLastStep = 10000;

struct SweepCase {
    ParameterSource source;
    std::size_t row;  // into kRows
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << "gain " << kRows[c.row].gain << ", " << kRows[c.row].decimals << " decimals";
}

class TypedValueStepsTest : public ::testing::TestWithParam<SweepCase> {
  protected:
    TypedValueStepsTest() {
        int row = 1;
        for (const GainRow& r : kRows) {
            typing.AddRow({{1, std::to_string(40100 + row)},
                           {2, "1." + std::to_string(row)},
                           {3, "0"},
                           {4, "1"},
                           {6, StepText(-kLastStep, r.decimals)},
                           {7, StepText(kLastStep, r.decimals)},
                           {12, r.gain},
                           {20, "N"},
                           {21, std::to_string(r.decimals)}});
            ++row;
        }
        typing.Show(GetParam().source, true);
    }

    void Enter(int row, const std::string& text) { typing.Enter(row, text); }

    testing::TypingWindow typing;
    testing::FakeEditorHost& host = typing.host;
    rt::ScriptedInteraction& dialogs = typing.dialogs;
};

TEST_P(TypedValueStepsTest, EveryTypedStepReachesTheRegisterExactly) {
    const bool file = GetParam().source == ParameterSource::File;
    const GainRow& r = kRows[GetParam().row];
    const int row = static_cast<int>(GetParam().row) + 1;
    const ParameterTable& table = host.data.For(GetParam().source).table;
    std::size_t writes = 0;
    auto check = [&](std::int64_t n) {
        const std::string text = StepText(n, r.decimals);
        Enter(row, text);
        const std::int64_t raw = n / r.stepsPerRaw;  // truncated toward zero
        ASSERT_EQ(table.Cell(8, row), RegisterText(raw)) << text;
        ASSERT_EQ(table.Cell(4, row), StepText(raw * r.stepsPerRaw, r.decimals)) << text;
        if (file)
            return;
        ASSERT_EQ(host.writes.size(), ++writes) << text;
        ASSERT_EQ(host.writes.back().value, RegisterText(raw)) << text;
        ASSERT_EQ(host.writes.back().reference, 40100 + row) << text;
    };
    // Outward from 0, so that no typed text equals the one the cell shows (an unchanged text
    // commits nothing).
    for (std::int64_t n = 0; n <= kLastStep && !HasFatalFailure(); ++n)
        check(n);
    for (std::int64_t n = -1; n >= -kLastStep && !HasFatalFailure(); --n)
        check(n);
    if (file) {
        EXPECT_TRUE(host.writes.empty());
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

std::vector<SweepCase> AllCases() {
    std::vector<SweepCase> cases;
    for (const ParameterSource source : {ParameterSource::Connected, ParameterSource::File})
        for (std::size_t row = 0; row < std::size(kRows); ++row)
            cases.push_back({source, row});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(GainsAndSources, TypedValueStepsTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             const GainRow& r = kRows[info.param.row];
                             return std::string(info.param.source == ParameterSource::File
                                                    ? "File"
                                                    : "Connected") +
                                    "Gain" + r.gain + "Decimals" + std::to_string(r.decimals);
                         });

}  // namespace
}  // namespace pultrix
