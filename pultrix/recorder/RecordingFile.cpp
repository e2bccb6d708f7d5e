/*
 * Takes ';'-separated fields out of a recording's lines and builds the header lines a new
 * recording starts with. These are the date, one line per unit, the module lines when asked for,
 * and one heading line per unit naming its table's rows.
 */
#include "pultrix/recorder/RecordingFile.h"

namespace pultrix {

std::string_view RecordFieldView(std::string_view line, int k) {
    if (k < 1)
        return {};
    std::size_t position = 0;
    // Skips k - 1 separators. For "a;b;c", k = 2 gives "b" and k = 3 gives "c", since there is no
    // ';' after it. For k = 4 the third search fails and the result is empty.
    for (int field = 1; field < k; ++field) {
        const std::size_t separator = line.find(';', position);
        if (separator == std::string_view::npos)
            return {};
        position = separator + 1;
    }
    const std::size_t end = line.find(';', position);
    return line.substr(position,
                       end == std::string_view::npos ? std::string_view::npos : end - position);
}

std::string RecordField(std::string_view line, int k) {
    const std::string_view field = RecordFieldView(line, k);
    // An empty field and a missing one both become " ", so callers cannot tell them apart.
    return field.empty() ? " " : std::string(field);
}

std::string FileNamePart(const std::string& path) {
    // A path of one character has no part after a separator.
    if (path.size() < 2)
        return {};
    // A separator in the last position is not looked at.
    const std::size_t last = path.find_last_of("\\/", path.size() - 2);
    // With the last position skipped, "a/b/" gives "b/", and "name" with no separator gives "".
    return last == std::string::npos ? std::string() : path.substr(last + 1);
}

std::vector<std::string> RecordingHeader(const std::string& date,
                                         const std::array<RecordingUnit, kUnitCount>& units,
                                         bool modules, const PebbTable& pebb,
                                         const std::array<RecordValueTable, kUnitCount>& values) {
    std::vector<std::string> lines{date};
    for (int k = 1; k <= kUnitCount; ++k) {
        const RecordingUnit& unit = units[static_cast<std::size_t>(k - 1)];
        lines.push_back(std::to_string(k) + ";" + unit.deviceName + ";" + unit.typeText + ";" +
                        unit.versionText + ";" + FileNamePart(unit.deviceFile) + ";");
    }
    if (modules) {
        for (int k = 1; k <= kPowerModuleCount; ++k) {
            const PebbModule& module = pebb.modules[static_cast<std::size_t>(k - 1)];
            lines.push_back("PEBB" + std::to_string(k) + ";" + module.typeText + ";" +
                            module.buildText + ";");
        }
    }
    for (int k = 1; k <= kUnitCount; ++k) {
        const RecordValueTable& table = values[static_cast<std::size_t>(k - 1)];
        std::string line = "Time ;Unit " + std::to_string(k) + ";";
        // Rows are named from 1 on; row 0 never is. Each description is followed by " ;".
        for (int row = 1; row < table.RowCount(); ++row)
            line += table.Cell(kRecDescription, row) + " ;";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace pultrix
