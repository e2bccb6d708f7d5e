#pragma once
// A grid of text cells with a fixed number of columns, as the tables of the program keep them.
//
// Like the grid control it stands for, the grid keeps the texts and heights of rows cut off by a
// smaller row count: growing the count again shows them as they were. A cell outside the stored
// rows reads as the empty text. Row 0 is the heading row and always stays.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace pultrix {

template <int Columns>
class TextGrid {
  public:
    static constexpr int kColumnCount = Columns;

    explicit TextGrid(int shownRowHeight) : shownRowHeight_(shownRowHeight) {}

    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows) { rowCount_ = rows < 1 ? 1 : rows; }

    const std::string& Cell(int column, int row) const {
        static const std::string kEmpty;
        if (column < 0 || column >= Columns || row < 0 || row >= StoredRows())
            return kEmpty;
        return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    }

    void SetCell(int column, int row, std::string text) {
        if (column < 0 || column >= Columns || row < 0)
            throw std::out_of_range("Grid cell " + std::to_string(column) + "," +
                                    std::to_string(row) + " does not exist");
        Stored(row).cells[static_cast<std::size_t>(column)] = std::move(text);
    }

    // The height of a row in pixels: the shown height unless it was set, 0 for a hidden row.
    int RowHeight(int row) const {
        if (row < 0 || row >= StoredRows())
            return shownRowHeight_;
        const int height = rows_[static_cast<std::size_t>(row)].height;
        return height < 0 ? shownRowHeight_ : height;
    }
    void SetRowHeight(int row, int height) {
        if (row < 0)
            throw std::out_of_range("Grid row " + std::to_string(row) + " does not exist");
        Stored(row).height = height;
    }
    void SetRowShown(int row, bool shown) { SetRowHeight(row, shown ? shownRowHeight_ : 0); }
    bool RowShown(int row) const { return RowHeight(row) != 0; }

    // The rows that hold texts, cut rows included.
    int StoredRowCount() const { return StoredRows(); }

  private:
    struct Row {
        std::array<std::string, Columns> cells;
        int height = -1;  // -1: the shown height
    };

    int StoredRows() const { return static_cast<int>(rows_.size()); }
    Row& Stored(int row) {
        if (row >= StoredRows())
            rows_.resize(static_cast<std::size_t>(row) + 1);
        return rows_[static_cast<std::size_t>(row)];
    }

    int shownRowHeight_;
    int rowCount_ = 1;
    std::vector<Row> rows_;
};

}  // namespace pultrix
