#pragma once
// Device-independent bitmap files (".bmp"): uncompressed pictures of 1, 4, 8, 24 or 32 bits per
// pixel, rows stored bottom-up or top-down. Anything else counts as unreadable.

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Bitmap.h"

namespace gfx {

// The picture of a bitmap file's bytes; nothing when they are no readable bitmap.
std::optional<Bitmap> DecodeBmp(const std::string& bytes);
// The picture of the file at `path` (a Windows-1252 path text); nothing when it is missing or
// unreadable.
std::optional<Bitmap> ReadBmpFile(std::string_view path);

}  // namespace gfx
