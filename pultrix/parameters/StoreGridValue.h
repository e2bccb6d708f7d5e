#pragma once
// Writing a computed value into the parameter table by menu number, as the parameter editor does
// for parameters that depend on an edited one.

#include <cstdint>
#include <string>

#include "pultrix/parameters/ParameterTable.h"

namespace pultrix {

// In `table` (the one the parameter window shows), the first row from 1 whose column 0 equals
// `menu` gets `value` in the general number format in `column` (4 to 7, a set's shown value) and
// `number` in decimal as that set's format value (column + 4). Column 0 writes all four sets.
// With `lowerOnly` set a cell is written only when `value` is below the number it holds; a cell
// that holds no number is then left alone. No matching row, or another column, writes nothing.
void StoreGridValue(ParameterTable& table, const std::string& menu, int column, double value,
                    std::int32_t number, bool lowerOnly);

// The same with the row's own texts: the cell shows `shownText` and the format value is
// `formatText`, as the row's codec gives them for the value's registers.
void StoreGridValue(ParameterTable& table, const std::string& menu, int column, double value,
                    const std::string& formatText, bool lowerOnly, const std::string& shownText);

}  // namespace pultrix
