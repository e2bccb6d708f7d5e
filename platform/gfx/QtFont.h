#pragma once
// The Qt font and colour of a model font. The old programs' faces map to fonts Debian ships with
// the same metrics: "MS Sans Serif" (the default window font), Arial and Tahoma to Liberation
// Sans, "Courier New" to Liberation Mono. Sizes are points on a 96-dpi screen, given to Qt as
// pixels (8 pt is 11 px) so that texts take the room the windows' pixel layouts were made for,
// whatever dpi the display reports. On a printer a font keeps its point size: the pixel size
// follows the printer's resolution.

#include <QColor>
#include <QFont>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

namespace gfx {

constexpr int kScreenDpi = 96;

// The pixel size of a font of `points` on a device of `dpi` (a 96-dpi screen unless told), rounded.
int PixelSize(int points, int dpi = kScreenDpi);

QFont ToQFont(const TFont& font, int dpi = kScreenDpi);
QColor ToQColor(TColor color);

}  // namespace gfx
