#pragma once
// The code-page-850 texts of binary descriptions and of command files written under DOS: their
// characters above 0x7F turned into the ANSI characters the program shows and writes.
#include <array>
#include <cstdint>
#include <string>

namespace korvane {

// The ANSI character for each code-page-850 character 0x80 to 0xFF. Box-drawing characters and
// others without an ANSI twin become 0x85; degree sign and masculine ordinal are exchanged, as
// the stored texts expect.
extern const std::array<std::uint8_t, 128> Cp850ToAnsi;

// Converts every character above 0x7F of `text` in place.
void ConvertCp850ToAnsi(std::string& text);

// The first min(length, width) characters of `source`, converted.
std::string CopyCountedText(const char* source, int length, int width);

}  // namespace korvane
