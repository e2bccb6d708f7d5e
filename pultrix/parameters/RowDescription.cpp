/*
 * Maps a table row's menu cell to its description line by rendering each data line's menu the way
 * column 0 shows it and comparing.
 */
#include "pultrix/parameters/RowDescription.h"

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterTable.h"

namespace pultrix {

std::string DescriptionField(const std::string& line, int n) {
    return CsvField(line, n, true);
}

int FindDescriptionPosition(const ParameterDescriptions& descriptions,
                            const std::string& menuCell) {
    if (menuCell.empty())
        return 0;
    std::string target = menuCell;
    // The table writes an expanded group as "-" and a collapsed one as "+"; the description
    // renders as "+".
    if (target.starts_with('-'))
        target[0] = '+';
    for (int row = 1; row <= descriptions.ParameterCount(); ++row) {
        const std::string& line = descriptions.DataLine(row);
        // Data row r stands at position 2r-1; for example, row 3 is at position 5.
        if (ParameterTable::MenuCellText(DescriptionField(line, parameter_field::kMenu)) == target)
            return 2 * row - 1;
    }
    return 0;
}

}  // namespace pultrix
