#pragma once
// The picture files read (bitmap and JPEG files: a start picture, a window's or a printout's
// picture), with the largest such file a reader takes (platform/text/ReadableFile.h). Pictures
// hold kilobytes to a few megabytes; beyond the bound a file is damaged or no picture.

#include <cstdint>

#include "platform/text/ReadableFile.h"

namespace gfx {

inline constexpr std::uintmax_t kLargestPictureFile = 64 * txt::kMiB;
inline constinit const txt::FileKind kPictureFiles{"picture file", kLargestPictureFile};

}  // namespace gfx
