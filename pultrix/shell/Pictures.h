#pragma once
// The main window's three stored pictures (the brand logos of the printouts; the third is also the
// about box icon under one application name), shipped inside the program as JPEG data.

#include <span>

#include "platform/gfx/Bitmap.h"
#include "platform/text/Refusal.h"

namespace pultrix {

inline constexpr int kStoredPictureCount = 3;

// The JPEG data of picture 1 to 3.
std::span<const unsigned char> StoredPictureData(int number);
// Picture 1 to 3 decoded, or refused with the reason when it cannot be decoded.
txt::Refusable<gfx::Bitmap> DecodeStoredPicture(int number);

// The program's own icon, 32 x 32: a motor's stator and rotor, white on navy.
inline constexpr int kProgramIconSize = 32;
gfx::Bitmap ProgramIconPicture();

}  // namespace pultrix
