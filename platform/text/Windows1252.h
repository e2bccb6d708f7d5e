#pragma once
// Text inside the programs is std::string holding Windows-1252 bytes, one byte one character.
// These conversions meet Unicode (widgets, file-system names). The round trip is lossless for all
// 256 byte values: the five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters U+0081, U+008D, U+008F, U+0090, U+009D.

#include <string>
#include <string_view>

namespace txt {

std::string AnsiToUtf8(std::string_view ansi);

// Characters that Windows-1252 cannot hold, and bytes that are no valid UTF-8, become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace txt
