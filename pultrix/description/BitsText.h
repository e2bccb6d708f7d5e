#pragma once
// The 20-character bit display of a register: '-' for a bit outside the mask, 'H' for a set bit,
// 'L' for a clear one.

#include <cstdint>
#include <optional>
#include <string>

#include "pultrix/description/RowForm.h"

namespace pultrix {

// `value` is widened with its sign, so bits 16 to 19 repeat bit 15. A `mask` text without a
// leading '-' is an integer whose set bits 0 to 19 are shown at positions 1 to 20. A mask
// "-M" shows the bits of M most significant first: with w the bit length of M, bit i of M is at
// position w - i; an M of 16384 or more shows nothing. A mask that is no integer raises
// txt::EConvertError.
std::string BitsText(std::int16_t value, const std::string& mask);

// The bit display of `word`, the first register of a row of form `form`: the low 16 bits of the
// whole number the register reads as (FirstRegisterNumber). Nothing when it reads as no number.
std::optional<std::string> RegisterBitsText(const RowForm& form, std::uint16_t word,
                                            const std::string& mask);

}  // namespace pultrix
