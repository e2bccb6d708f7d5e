#pragma once
// The comparison behind the parameter printout's "Changes Only" option and its bold set values:
// whether a set value counts as equal to the default value.

#include <string_view>

namespace pultrix {

// Equal when the reference is empty or the value is empty or 1 to 13 blanks. Texts made only of
// digits and commas are compared as decimal numbers with the comma as separator ("2,50" equals
// "2,5", "01" equals "1"); any other text (a minus sign, a point, a letter) is compared
// character for character, so "-2" and "-2,0" differ. Digits-and-commas texts that are no
// number (a lone comma, two commas) are compared as texts too.
bool ValuesEqual(std::string_view reference, std::string_view value);

}  // namespace pultrix
