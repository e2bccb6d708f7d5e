#pragma once
// A register shown in hexadecimal digits, as the parameter table shows a register of type "H",
// and the text the number editor takes back the same way.

#include <cstdint>
#include <optional>
#include <string>

namespace pultrix {

// The register `value` in hexadecimal, upper case, at least two digits ("0A", "1F40").
std::string HexRegisterText(std::int32_t value);

// The register of a text of one to four hexadecimal digits (either case); nothing for another
// text.
std::optional<std::int32_t> HexRegisterValue(const std::string& text);

// The hexadecimal editor's filter: the hexadecimal digits of `text`, upper case.
std::string FilterHexText(const std::string& text);

}  // namespace pultrix
