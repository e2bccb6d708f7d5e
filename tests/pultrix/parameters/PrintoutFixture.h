/*
 * Each Source::Add call turns one Parameter into a pair of description lines, a data line and then
 * a text line, and appends one table row with menu, name, unit, default and the four set values.
 * Rows therefore follow the order of the Add calls. With its defaults, a Parameter is a writable,
 * non-factory parameter at level 1 whose four sets all equal its default.
 */
#pragma once
// A parameter source for the printout tests: a table and its description lines, built one
// parameter at a time.

#include <array>
#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/ParameterTable.h"

namespace printout_test {

struct Parameter {
    std::string name = "Speed";
    std::string menu = "1.01";
    std::string unit = "Hz";
    std::string byDefault = "50";
    std::array<std::string, 4> sets = {"50", "50", "50", "50"};
    std::string level = "1";
    std::string writeOrder = "1";  // "0": a read-only value
    std::string factory = "N";     // "Y": a factory parameter
};

struct Source {
    pultrix::ParameterTable table;
    pultrix::ParameterDescriptions descriptions{{"[PARAMETER SETS]"}};

    void Add(const Parameter& p) {
        namespace field = pultrix::parameter_field;
        // The 27 columns are indexed by physical number minus one, and PhysicalColumn maps each
        // logical field onto them. at() throws std::out_of_range for a physical column above 27
        // rather than writing past the vector.
        std::vector<std::string> columns(27);
        const auto set = [&](int logical, const std::string& text) {
            columns.at(static_cast<std::size_t>(pultrix::PhysicalColumn(logical) - 1)) = text;
        };
        set(field::kMenu, p.menu);
        set(field::kWriteOrder, p.writeOrder);
        set(field::kFactory, p.factory);
        set(field::kLevel, p.level);
        std::string line;
        // Every column, the last one too, is followed by ';', so the data line ends with a
        // separator.
        for (const std::string& column : columns)
            line += column + ";";
        descriptions.lines.push_back(line);
        // The text line leaves its first field empty and puts the name second, e.g. ";Speed;".
        descriptions.lines.push_back(";" + p.name + ";");

        // The new row goes at index RowCount, after any rows the table already holds.
        const int row = table.RowCount();
        table.SetRowCount(row + 1);
        table.SetCell(0, row, pultrix::ParameterTable::MenuCellText(p.menu));
        table.SetCell(1, row, p.name);
        table.SetCell(2, row, p.unit);
        table.SetCell(3, row, p.byDefault);
        // The four sets fill consecutive columns, starting at kFirstValueColumn.
        for (int k = 0; k < 4; ++k)
            table.SetCell(pultrix::ParameterTable::kFirstValueColumn + k, row,
                          p.sets[static_cast<std::size_t>(k)]);
    }

    // `count` unchanged parameters named "P1", "P2", ...
    void AddNumbered(int count) {
        for (int i = 1; i <= count; ++i) {
            Parameter p;
            p.name = "P" + std::to_string(i);
            // Menus run "1.1", "1.2", …, "1.10", so from ten parameters up they no longer sort as
            // plain text.
            p.menu = "1." + std::to_string(i);
            Add(p);
        }
    }
};

}  // namespace printout_test
