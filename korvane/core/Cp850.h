#pragma once
// Text in DOS code page 850 converted to the Windows code page the program works in.
#include <string>
#include <string_view>

namespace korvane {

// Every character above 127 becomes its Windows-1252 counterpart; the line and box drawing
// characters, which that code page lacks, become '+', '-', '|' and '#'.
std::string ConvertCp850ToAnsi(std::string_view text);

}  // namespace korvane
