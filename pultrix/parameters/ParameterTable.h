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
#include <vector>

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

    // The menu texts that find a row whose column 0 is `cell`: the cell as it stands and, when it
    // begins with a blank, the menu after that blank. A file's line and an export's request find
    // the row " 8.01" by "8.01" and by " 8.01" alike; a group heading ("+12") only by itself.
    static std::vector<std::string_view> MenusOfCell(std::string_view cell) {
        std::vector<std::string_view> menus{cell};
        if (cell.starts_with(' '))
            menus.push_back(cell.substr(1));
        return menus;
    }

    // The first row from 1 that `menu` finds (see MenusOfCell); 0 when it finds none.
    int RowOfMenu(std::string_view menu) const {
        for (int row = 1; row < RowCount(); ++row)
            for (const std::string_view found : MenusOfCell(Cell(0, row)))
                if (found == menu)
                    return row;
        return 0;
    }
};

}  // namespace pultrix
