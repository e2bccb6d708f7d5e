/*
 * Writes a computed value into the row whose column 0 matches a menu. The number overload turns
 * the number and value into texts and forwards them. The text overload checks the column, finds
 * the first matching row, and writes each target set through StoreInColumn.
 */
#include "pultrix/parameters/StoreGridValue.h"

#include <optional>

#include "platform/text/NumberText.h"

namespace pultrix {
namespace {

void StoreInColumn(ParameterTable& table, int row, int column, double value,
                   const std::string& formatText, bool lowerOnly, const std::string& shownText) {
    // With lowerOnly set, the cell is skipped unless value is strictly below its current number.
    // Example: with 5 held, 4 writes but 5 or 6 does not.
    if (lowerOnly) {
        const std::optional<double> current = txt::TryStrToFloat(table.Cell(column, row));
        if (!current || !(value < *current)) {
            return;
        }
    }
    table.SetCell(column, row, shownText);
    // Each set's format value is kept kSetCount columns to the right of its shown value.
    table.SetCell(column + ParameterTable::kSetCount, row, formatText);
}

}  // namespace

void StoreGridValue(ParameterTable& table, const std::string& menu, int column, double value,
                    std::int32_t number, bool lowerOnly) {
    StoreGridValue(table, menu, column, value, txt::IntToStr(number), lowerOnly,
                   txt::FloatToStr(value));
}

void StoreGridValue(ParameterTable& table, const std::string& menu, int column, double value,
                    const std::string& formatText, bool lowerOnly, const std::string& shownText) {
    const int firstSet = ParameterTable::kFirstValueColumn;
    const int lastSet = firstSet + ParameterTable::kSetCount - 1;
    if (column != 0 && (column < firstSet || column > lastSet)) {
        return;
    }
    // Row 0 is the heading. Only the first matching row is written, and the return below stops the
    // search.
    for (int row = 1; row < table.RowCount(); ++row) {
        if (table.Cell(0, row) != menu) {
            continue;
        }
        if (column == 0) {
            for (int set = firstSet; set <= lastSet; ++set) {
                StoreInColumn(table, row, set, value, formatText, lowerOnly, shownText);
            }
        } else {
            StoreInColumn(table, row, column, value, formatText, lowerOnly, shownText);
        }
        return;
    }
}

}  // namespace pultrix
