#pragma once
// Decoding of JPEG (JFIF) pictures into bitmaps with libjpeg. Nothing is encoded.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace gfx {

// The decoded picture, or nothing when the data is no readable JPEG; then `error` (when
// given) receives the reason.
std::optional<Bitmap> LoadJpeg(std::span<const std::uint8_t> data, std::string* error = nullptr);

// Reads the file (a UTF-8 path) and decodes it.
std::optional<Bitmap> LoadJpegFile(const std::string& path, std::string* error = nullptr);

}  // namespace gfx
