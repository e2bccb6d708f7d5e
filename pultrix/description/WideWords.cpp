/*
 * Reads one or two 16-bit register words as signed values and splits a 32-bit value back into its
 * high and low words.
 */
#include "pultrix/description/WideWords.h"

namespace pultrix {

std::int32_t SignedRegisterWord(std::uint16_t word) {
    return word > 32768 ? word - 65536 : word;
}

std::int32_t CombineWideWords(std::int64_t high, std::int64_t low) {
    const std::int64_t combined = high * 65536 + low;
    // Keeps the low 32 bits: high 65535 and low 65535 give -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(combined));
}

std::int64_t RecordedWideValue(std::uint16_t high, std::uint16_t low) {
    const std::int64_t combined = std::int64_t{high} * 65536 + low;
    return combined > 2147483648 ? combined - 4294967296 : combined;
}

WideWords SplitWideValue(std::int64_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // -1 splits into 0xFFFF and 0xFFFF.
    return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

}  // namespace pultrix
