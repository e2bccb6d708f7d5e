#pragma once
// The 100 logical drive variables by id and name, and the lookup of a name.
#include <array>
#include <string_view>

namespace korvane {

struct VariableName {
    int id;
    const char* name;
};

inline constexpr int kVariableCount = 100;

// Rows 0 to 99 with the id equal to the row, then a terminating row {100, ""}.
extern const std::array<VariableName, kVariableCount + 1> VariableNameTable;

// The id of `name` (exact, case-sensitive), -1 when the table does not hold it.
int FindVariableId(std::string_view name);

}  // namespace korvane
