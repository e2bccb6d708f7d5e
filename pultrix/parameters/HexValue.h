#pragma once
// A register shown in hexadecimal: the parameter table shows a row of type "H" (with a gain) as
// its register in hexadecimal digits, and the number editor takes such a value back the same way.

#include <cstdint>
#include <optional>
#include <string>

namespace pultrix {

// True when the table shows the register of the parameter of `dataLine` in hexadecimal: type
// "H" with a gain (a row without a gain shows its registers unconverted, in decimal).
bool ShowsHexValue(const std::string& dataLine);

// The register `value` in hexadecimal, upper case, at least two digits ("0A", "1F40").
std::string HexRegisterText(std::int32_t value);

// The register of a text of one to four hexadecimal digits (either case); nothing for another
// text.
std::optional<std::int32_t> HexRegisterValue(const std::string& text);

// The hexadecimal editor's filter: the hexadecimal digits of `text`, upper case.
std::string FilterHexText(const std::string& text);

}  // namespace pultrix
