#pragma once
// A number held in two registers ("wide"): the first register is the high word, the second the
// low word. The import combines the two registers so and the export splits the number back the
// same way, so a value read from a drive is written back unchanged.

#include <cstdint>
#include <optional>
#include <string>

namespace pultrix {

// The physical column of a data line whose non-blank text marks its two-register values as one
// number.
inline constexpr int kWideMarkColumn = 14;

// The number of the two register values `high` and `low`, as a 32-bit integer (a high word of
// 32768 or more gives a negative number).
std::int32_t CombineWideWords(std::int64_t high, std::int64_t low);

struct WideWords {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
};
// The two registers of `value`; values beyond 32 bits keep their low 32 bits.
WideWords SplitWideValue(std::int64_t value);

// True when the format value of the parameter of `dataLine` is one number for two registers:
// a number parameter of two registers whose line carries the wide mark.
bool HoldsWideValue(const std::string& dataLine);

// The export's data text of a wide format value: "high;low;". Nothing when it is no 32-bit
// whole number.
std::optional<std::string> WideDataText(const std::string& formatValue);

}  // namespace pultrix
