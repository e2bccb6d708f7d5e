#pragma once
// Cuts or pads a number text to a fixed count of decimals, the form in which the parameter and
// recorder tables show values.

#include <cstdint>
#include <string>

namespace pultrix {

// `text` with `decimals` digits after a ',' (the input may use ',' or '.'). Extra digits are cut,
// not rounded; a short fraction is padded by at most four zeros. A text holding any character
// above ':' (letters, hexadecimal digits, trip and bit texts) comes back unchanged; "-" and the
// empty text give the empty text. A negative count counts as 0. An integer part that is no
// number raises txt::EConvertError.
std::string FixedDecimalText(const std::string& text, std::int16_t decimals);

}  // namespace pultrix
