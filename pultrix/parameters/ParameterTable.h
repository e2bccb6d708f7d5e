#pragma once
// The parameter table of one source: 12 text columns; row 0 is the heading, rows from 1 the
// parameters. Column 0 the menu number, 1 the name, 2 the unit text, 3 the default value, 4 to 7
// the shown values of sets A to D, 8 to 11 their format values (the register contents an export
// writes, several registers joined by ':').
//
// Like the grid it is shown in, the table keeps the texts of rows cut off by a smaller row count,
// and a cell outside the stored rows reads as the empty text. A shown row is 21 pixels high, a
// hidden one 0.

#include <string>
#include <string_view>

#include "pultrix/description/TextFields.h"
#include "pultrix/description/TextGrid.h"

namespace pultrix {

class ParameterTable : public TextGrid<12> {
  public:
    static constexpr int kFirstValueColumn = 4;   // set A's shown value
    static constexpr int kFirstFormatColumn = 8;  // set A's format value
    static constexpr int kSetCount = 4;
    static constexpr int kRowHeight = 21;

    ParameterTable() : TextGrid(kRowHeight) {}

    // Column 0's text for a menu number: a blank and the number, or a group heading ("+12") as
    // it stands.
    static std::string MenuCellText(std::string_view menu) {
        if (menu.starts_with('+'))
            return std::string(menu);
        return " " + std::string(menu);
    }

    // The first row from 1 whose column 0 shows `menu` (see MenuCellText); 0 when none does.
    int FindMenuRow(std::string_view menu) const {
        const std::string cell = MenuCellText(menu);
        for (int row = 1; row < RowCount(); ++row)
            if (Cell(0, row) == cell)
                return row;
        return 0;
    }

    // The menu a text names: the text without the blanks around it. A file's line and an
    // export's request find the row " 8.01" by "8.01", " 8.01" and " 8.01 " alike, and a group
    // heading ("+12") by "+12" with or without blanks around it.
    static std::string_view MenuKey(std::string_view text) { return WithoutBlanksAround(text); }

    // The first row from 1 whose menu `menu` names (see MenuKey); 0 when it names none. A row of
    // a table not built yet has no menu cell, and no menu names it.
    int RowOfMenu(std::string_view menu) const {
        const std::string_view key = MenuKey(menu);
        for (int row = 1; row < RowCount(); ++row)
            if (const std::string& cell = Cell(0, row); !cell.empty() && MenuKey(cell) == key)
                return row;
        return 0;
    }
};

}  // namespace pultrix
