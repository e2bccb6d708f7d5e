#pragma once
// Scaling of recorder values by the unit prefix a technician chose for a channel: "\xB5" (the
// micro sign of Windows-1252), "m", "k", "M", matched exactly and case-sensitively.

#include <string>

namespace pultrix {

// The number of `value` (',' separator) expressed in units of `prefix`: times 10^6 for the micro
// sign, 10^3 for "m", 10^-3 for "k", 10^-6 for "M", unchanged for any other prefix. Written in the
// general format with 15 significant digits, so "1,50" becomes "1,5" even without a prefix.
// A value that is no number raises txt::EConvertError.
std::string ScaleToUnitPrefix(const std::string& value, const std::string& prefix);

// The inverse: a number given in units of `prefix` back to the base unit.
std::string ScaleFromUnitPrefix(const std::string& value, const std::string& prefix);

}  // namespace pultrix
