#pragma once
// Numbers as texts, with ',' as the decimal separator. None of these functions looks at the C
// library locale, so a program running under any LC_ALL reads and writes the same texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/ConvertError.h"

namespace txt {

// The strict integer conversion: optional leading blanks, one optional sign '+' or '-', then
// decimal digits up to the end of the text, within the 32-bit signed range. Anything else raises
// EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
// The same conversion without the error: nothing for a text that is no valid integer value.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// The decimal conversion: optional blanks, an optional sign, digits with at most one ',' as the
// decimal separator (at least one digit in all), an optional exponent ('E' or 'e', optional sign,
// digits), optional trailing blanks. Anything else, or a value out of range, raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view text);
// The same conversion without the error: nothing for a text that is no valid value.
std::optional<double> TryStrToFloat(std::string_view text);

// The decimal form of an integer.
std::string IntToStr(std::int64_t value);

// The general format with 15 significant digits and ',' as the decimal separator: no trailing
// zeros; fixed notation while the number has at most 15 digits before the separator and is not
// below 0,0001 in magnitude, else "1,5E20" / "1E-5". Not-a-number and the infinities are "NAN",
// "INF" and "-INF".
std::string FloatToStr(double value);

// The value 0 to 15 of a hexadecimal digit, either case; -1 for any other character.
int HexDigitValue(char c);

}  // namespace txt
