#pragma once
// Fields of the ';'-separated lines of every text file of the program, and items of the value
// lists that the sequencer sends and stores. A field that is empty or missing reads as " " (one
// blank), never as an empty text; nothing is trimmed.

#include <string>
#include <string_view>

namespace pultrix {

// Field `n` (counted from 1) of `line`. With `remap` set, `n` is a logical column of a parameter
// description line: 1 and 2 stay, 3 to 17 read physical 4 to 18, 18 reads physical 3, 19 to 34
// stay. Logical numbers outside 1 to 34 are read unchanged. A number below 1 names no field.
std::string CsvField(std::string_view line, int n, bool remap = false);

// Item `n` (counted from 1) of a value list whose items end at ';', ':', '.' or ' '.
std::string ValueField(std::string_view text, int n);

// The physical column of logical column `n` of a parameter description line.
int PhysicalColumn(int n);

// True when a field holds nothing but blanks (a missing field reads as " ").
bool IsBlankField(const std::string& field);

// `text` without the blanks before and after it.
std::string_view WithoutBlanksAround(std::string_view text);

}  // namespace pultrix
