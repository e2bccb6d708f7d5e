#pragma once
// A decimal text read straight into extended precision (64-bit mantissa), as the parameter
// editor forms a value times its gain: read as a double first, 3,3 would be 3,29999... and 3,3 x 10
// would truncate to 32 instead of 33.

#include <optional>
#include <string>

namespace pultrix {

// `text` with ',' as the decimal separator (an exponent "E<n>" allowed), in extended precision;
// nothing for a text that is no number.
std::optional<long double> ExtendedNumber(const std::string& text);

}  // namespace pultrix
