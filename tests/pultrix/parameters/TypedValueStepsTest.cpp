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

#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/parameters/UnitPar.h"
#include "tests/pultrix/parameters/DescriptionLine.h"
#include "tests/pultrix/parameters/FakeEditorHost.h"
#include "tests/pultrix/parameters/StepText.h"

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
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        for (ParameterSourceData* data : {&host.data.connected, &host.data.file}) {
            data->descriptions.lines = {"[PARAMETER SETS]"};
            data->table.SetRowCount(1 + static_cast<int>(std::size(kRows)));
        }
        int row = 1;
        for (const GainRow& r : kRows) {
            const std::string menu = "1." + std::to_string(row);
            const std::string line =
                testing::DescriptionLine({{1, std::to_string(40100 + row)},
                                          {2, menu},
                                          {3, "0"},
                                          {4, "1"},
                                          {6, StepText(-kLastStep, r.decimals)},
                                          {7, StepText(kLastStep, r.decimals)},
                                          {12, r.gain},
                                          {20, "N"},
                                          {21, std::to_string(r.decimals)}});
            for (ParameterSourceData* data : {&host.data.connected, &host.data.file}) {
                data->descriptions.lines.push_back(line);
                data->descriptions.lines.push_back("*English;Value");
                data->table.SetCell(0, row, ParameterTable::MenuCellText(menu));
            }
            ++row;
        }
        window.ShowTable(ParameterSource::Connected, host.data.connected.table);
        window.ShowTable(ParameterSource::File, host.data.file.table);
        window.PAR_RB_Conn.SetEnabled(true);
        window.PAR_RB_File.SetEnabled(true);
        (GetParam().source == ParameterSource::File ? window.PAR_RB_File : window.PAR_RB_Conn)
            .SetChecked(true);
        ShowSourceGrid(window);
        window.CBOLE.SetChecked(true);
    }
    ~TypedValueStepsTest() override {
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
    }

    // A press on set A's value of `row` in the shown table, `text` typed, Enter.
    void Enter(int row, const std::string& text) {
        ui::TStringGrid& grid = window.PAR_SG4.Visible() ? window.PAR_SG4 : window.PAR_SG2;
        const ui::TRect cell = grid.CellRect(4, row);
        grid.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        window.PAR_ED1.UserSetText(text);
        window.PAR_ED1.UserKeyDown(ui::keys::Return);
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    ui::TForm main{"FormMain", ui::TFormStyle::MdiForm};
    testing::FakeEditorHost host;
    TFormPar window{main, host};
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
