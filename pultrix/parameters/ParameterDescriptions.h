#pragma once
// The lines of a device file's "[PARAMETER SETS]" section in the applied language: index 0 is the
// section line itself, then per parameter its data line followed by its language line (field 2 the
// name, fields 3 on the choice texts). A data line that begins with ';' is an empty table row.

#include <string>
#include <vector>

namespace pultrix {

struct ParameterDescriptions {
    std::vector<std::string> lines;
};

}  // namespace pultrix
