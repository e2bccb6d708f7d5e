#pragma once
// The signed reading of register words. One register read as signed; and a number held in two
// registers ("wide"): the first register is the high word, the second the low word, and the
// number is signed 32-bit.

#include <cstdint>

namespace pultrix {

// A register word read as signed: above 32768 it counts 65536 less; 32768 itself stays positive
// (the rows' and the recorder's rule, -32767 to 32768).
std::int32_t SignedRegisterWord(std::uint16_t word);

// The number of the two register values `high` and `low`, as a 32-bit integer (a high word of
// 32768 or more gives a negative number).
std::int32_t CombineWideWords(std::int64_t high, std::int64_t low);

struct WideWords {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
};
// The recorder's reading of a 32-bit value in the registers `high` and `low`: above 2^31 it counts
// 2^32 less; 2^31 itself stays positive (-2^31 + 1 to 2^31), like the single word's rule and unlike
// CombineWideWords.
std::int64_t RecordedWideValue(std::uint16_t high, std::uint16_t low);

// The two registers of `value`; values beyond 32 bits keep their low 32 bits.
WideWords SplitWideValue(std::int64_t value);

}  // namespace pultrix
