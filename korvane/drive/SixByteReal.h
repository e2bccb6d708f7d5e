#pragma once
// The 6-byte reals of binary description images: exponent byte biased by 129 (0: the value 0),
// mantissa bytes 1 to 5 least significant first with the 1 before the point implied, sign in the
// top bit of byte 5.
#include <cstdint>
#include <optional>

#include "platform/text/ExactDecimal.h"

namespace korvane {

// The real as a float. Magnitudes below the float range give 0.
float RealToFloat(const std::uint8_t* bytes);
// The decimal a real was made from: the one of the fewest significant digits within one unit of
// its last mantissa bit (the 39th after the point), the nearest of that many digits (0 where
// RealToFloat gives 0).
std::optional<txt::ExactDecimal> RealToDecimal(const std::uint8_t* bytes);

}  // namespace korvane
