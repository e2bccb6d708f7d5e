#pragma once
// The filters of the typed number fields: the delay between messages of the setup window and the
// reference value of the control panel.

#include <string>

namespace pultrix {

// The program's decimal separator.
inline constexpr char kDecimalSeparator = ',';

// The delay text as the field keeps it: a leading "-" when the text starts with one, then every
// digit in order, with the first "." or "," turned into the decimal separator and every later
// one dropped; all other characters are dropped. An empty text stays empty.
std::string FilterDelayText(const std::string& text);

// The digits of `text`, in order.
std::string DigitsOnly(const std::string& text);

// A reference field text cut to 100 %: a number above 100 (also one too long to be read) becomes
// "100"; any other text of digits stays as it is. A text that is not a number (the empty text)
// raises the conversion error.
std::string CapReferencePercent(const std::string& text);

}  // namespace pultrix
