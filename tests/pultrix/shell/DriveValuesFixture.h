#pragma once
// The simulated drive of a fixture folder connected on "Com1" (ActivatedDriveFixture), and what
// the tests of values through the whole program do with it: read and set the drive's holding
// registers, type into a cell of the parameter window, press a button and wait for the sequencer,
// and find lines of the communication log.

#include <string>
#include <vector>

#include "ActivatedDriveFixture.h"

namespace shelltest {

class DriveValuesFixture : public ActivatedDriveFixture {
  protected:
    // The drive's holding register of `reference` (set A's unless an offset is added).
    std::uint16_t Holding(int reference) {
        std::uint16_t value = 0;
        server->WithMap([&](drivesim::RegisterMap& map) {
            value = map.Value(drivesim::Table::HoldingRegisters,
                              static_cast<std::uint16_t>(reference - 40001));
        });
        return value;
    }
    void SetHolding(int reference, std::uint16_t value) {
        server->WithMap([&](drivesim::RegisterMap& map) {
            map.Set(drivesim::Table::HoldingRegisters,
                    static_cast<std::uint16_t>(reference - 40001), value);
        });
    }

    // A line of the drive's write log ("unit 1 holding 100 125") as the reference written and
    // its value ("holding 40101 125").
    static std::string HoldingWrite(const std::string& logLine) {
        const std::string prefix = "unit 1 holding ";
        EXPECT_EQ(logLine.rfind(prefix, 0), 0u) << logLine;
        const std::size_t blank = logLine.find(' ', prefix.size());
        return "holding " + std::to_string(40001 + std::stoi(logLine.substr(prefix.size()))) +
               logLine.substr(blank);
    }
    // The writes of `values` to the registers from `reference` on, as HoldingWrite gives them.
    static std::vector<std::string> Registers(int reference, const std::vector<int>& values) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < values.size(); ++i)
            lines.push_back("holding " + std::to_string(reference + static_cast<int>(i)) + " " +
                            std::to_string(values[i]));
        return lines;
    }

    pultrix::TFormPar& Par() { return program->FormPar; }
    const comm::Sequencer& Sequencer() { return program->FormMain.Sequencer; }
    // The row of `menu` (the tables of both sources have the rows of one description).
    int RowOf(const std::string& menu) {
        return program->Parameters.connected.table.FindMenuRow(menu);
    }

    // A press on the cell of `menu` in `grid`, `text` typed, Enter; then the sequencer's rest.
    void Type(ui::TStringGrid& grid, const std::string& menu, const std::string& text,
              int column = 4) {
        const ui::TRect cell = grid.CellRect(column, RowOf(menu));
        grid.UserMouseDown(ui::TMouseButton::Left, cell.Left + 1, cell.Top + 1);
        ASSERT_TRUE(Par().PAR_ED1.Visible()) << menu;
        Par().PAR_ED1.UserSetText(text);
        Par().PAR_ED1.UserKeyDown(ui::keys::Return);
        ASSERT_TRUE(Idle());
    }
    void Click(ui::TButton& button) {
        button.UserClick();
        ASSERT_TRUE(Idle());
    }
    // The communication log's lines that hold `text`.
    std::vector<std::string> LogLines(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : Sequencer().Log().Lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    std::size_t LogLinesWith(const std::string& text) { return LogLines(text).size(); }
};

}  // namespace shelltest
