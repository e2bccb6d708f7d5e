#pragma once
// Decoding of JPEG (JFIF) pictures into bitmaps with libjpeg. Nothing is encoded.

#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/text/Refusal.h"

namespace gfx {

// The decoded picture; data that is no readable JPEG is refused (of the kind FileFault) with the
// reason.
txt::Refusable<Bitmap> LoadJpeg(std::span<const std::uint8_t> data);

// Reads the file (a UTF-8 path) and decodes it; a file that cannot be read is refused so too.
txt::Refusable<Bitmap> LoadJpegFile(const std::string& path);

}  // namespace gfx
