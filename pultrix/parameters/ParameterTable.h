#pragma once
// The parameter table of one source: 12 text columns; row 0 is the heading, rows from 1 the
// parameters. Column 0 the menu number, 1 the name, 2 the text after a value, 4 to 7 the shown
// values of sets A to D, 8 to 11 their format values (the register contents an export writes).
//
// Like the grid it is shown in, the table keeps the texts of rows cut off by a smaller row count,
// and a cell outside the stored rows reads as the empty text.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace pultrix {

class ParameterTable {
  public:
    static constexpr int kColumnCount = 12;
    static constexpr int kFirstValueColumn = 4;   // set A's shown value
    static constexpr int kFirstFormatColumn = 8;  // set A's format value
    static constexpr int kSetCount = 4;

    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows) { rowCount_ = rows < 1 ? 1 : rows; }

    const std::string& Cell(int column, int row) const {
        static const std::string kEmpty;
        if (column < 0 || column >= kColumnCount || row < 0 ||
            row >= static_cast<int>(rows_.size())) {
            return kEmpty;
        }
        return rows_[row][column];
    }

    void SetCell(int column, int row, std::string text) {
        if (column < 0 || column >= kColumnCount || row < 0) {
            throw std::out_of_range("Parameter table cell " + std::to_string(column) + "," +
                                    std::to_string(row) + " does not exist");
        }
        if (row >= static_cast<int>(rows_.size())) {
            rows_.resize(row + 1);
        }
        rows_[row][column] = std::move(text);
    }

  private:
    int rowCount_ = 1;
    std::vector<std::array<std::string, kColumnCount>> rows_;
};

}  // namespace pultrix
