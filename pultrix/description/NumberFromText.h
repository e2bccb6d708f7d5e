#pragma once
// The number reader used program-wide for numbers from files, grids and edit fields.

#include <cstdint>
#include <string_view>

namespace pultrix {

// "" and " " give 0. A text of digits, blanks, signs and ',' is read by the strict integer
// conversion, or, when it holds a ',', as a decimal number truncated toward zero. A leading 'C'
// marks a coded number: the integer of the rest XOR CodedNumberMask(). Any other text gives 0,
// but a ',' before its first other character makes the whole text be checked as a decimal number
// ("1,5E3" gives 0, "1,5x" raises). A malformed number, or one outside the 32-bit range, raises
// txt::EConvertError.
std::int32_t NumberFromText(std::string_view text);

}  // namespace pultrix
