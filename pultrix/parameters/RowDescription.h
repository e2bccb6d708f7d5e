#pragma once
// Finding the description line of a parameter table row by its menu number, as the cell editors
// and the list commit do, and reading its fields.

#include <string>

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/ParameterDescriptions.h"

namespace pultrix {

// Logical field `n` of a description line (a missing or empty field reads as " ").
std::string DescriptionField(const std::string& line, int n);

// The position (odd, from 1) of the first data line whose menu number, in the form column 0 of
// the table shows it, equals `menuCell`; a leading "-" (an expanded group) counts as "+". 0 when
// no line matches.
int FindDescriptionPosition(const ParameterDescriptions& descriptions, const std::string& menuCell);

}  // namespace pultrix
