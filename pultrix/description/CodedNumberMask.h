#pragma once
// The mask of the "C"-coded register addresses of the description and request files: a coded
// address is 'C' followed by the decimal digits of (address XOR mask). One value everywhere; every
// coder and decoder reads it through this function.

#include <cstdint>

namespace pultrix {

// The built-in default of the mask setting.
constexpr std::uint16_t kDefaultCodedNumberMask = 0x5A3C;

// The mask in effect. It is the setting's built-in default until the settings store supplies the
// value; this is the one place to read it from there.
std::uint16_t CodedNumberMask();

}  // namespace pultrix
