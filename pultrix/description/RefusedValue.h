#pragma once
// A parameter whose value the export passes over: its format value holds no register value of its
// row (an empty or blank one), fewer registers than the row or more than its given count, it is
// the text a row of several registers shows in place of its number, or its description has a
// field no number can be read from. Its registers are not written, and the export's log names it
// by its menu, value and reason.

#include <cstdint>
#include <string>

namespace pultrix {

struct RefusedValue {
    std::int32_t firstRegister = 0;  // from 0, in the request
    std::int32_t registers = 0;
    std::string menu;
    std::string value;   // the format value as the table holds it
    std::string reason;  // empty: the value holds no register value
};

}  // namespace pultrix
