#pragma once
// A number held in two registers ("wide"): the first register is the high word, the second the
// low word, and the number is signed 32-bit.

#include <cstdint>

namespace pultrix {

// The number of the two register values `high` and `low`, as a 32-bit integer (a high word of
// 32768 or more gives a negative number).
std::int32_t CombineWideWords(std::int64_t high, std::int64_t low);

struct WideWords {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
};
// The two registers of `value`; values beyond 32 bits keep their low 32 bits.
WideWords SplitWideValue(std::int64_t value);

}  // namespace pultrix
