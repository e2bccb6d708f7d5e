#pragma once
// The Qt font and colour of a model font. The old programs' faces map to fonts Debian ships:
// "MS Sans Serif" to DejaVu Sans, "Courier New" to Liberation Mono.

#include <QColor>
#include <QFont>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

namespace gfx {

QFont ToQFont(const TFont& font);
QColor ToQColor(TColor color);

}  // namespace gfx
