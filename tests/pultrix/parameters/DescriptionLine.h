#pragma once
// A parameter description data line for tests, written from its logical fields.

#include <map>
#include <string>
#include <vector>

#include "pultrix/description/TextFields.h"

namespace pultrix::testing {

// The 34 physical columns of a data line, each followed by ';', with `logical` fields at the
// columns the program's remap reads them from; the others empty.
inline std::string DescriptionLine(const std::map<int, std::string>& logical) {
    std::vector<std::string> physical(34, "");
    for (const auto& [n, text] : logical)
        physical[static_cast<std::size_t>(PhysicalColumn(n) - 1)] = text;
    std::string line;
    for (const std::string& field : physical)
        line += field + ";";
    return line;
}

}  // namespace pultrix::testing
