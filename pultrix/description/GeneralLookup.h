#pragma once
// One value of the general description file "general.csv".

#include <cstdint>
#include <string>

#include "pultrix/description/LookupContext.h"
#include "pultrix/description/LookupResult.h"

namespace pultrix {

// Field `n` + 1 of the row whose field 1 is `key` in decimal, searched from the section of
// `digit` ('1' [DEVICE CODE], '2' [DEVICE ADDRESS], '3' [VERSION ADDRESS],
// '4' [PSET INCREMENT ADDRESS], '5' [FILE VERSION]) on. " " when the section or the key is not
// found. When general.csv does not open: a message box, and the result is "".
LookupResult GeneralValue(LookupContext& context, char digit, std::int32_t key, int n);
// The same as text: the value, " " for none, "" when general.csv does not open.
std::string GeneralLookup(LookupContext& context, char digit, std::int32_t key, int n);

}  // namespace pultrix
