#pragma once
// Dialog units: a template's geometry in quarters of the average character width and eighths of
// the line height of the dialog's font, and its conversion to pixels.

#include <string>

#include "platform/gfx/Geometry.h"

namespace ui {

// The size of one horizontal and one vertical dialog unit times 4 and 8: the average character
// width and the line height of the dialog's font, in pixels of a 96-dpi screen.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};
DialogBaseUnits BaseUnitsOf(const std::string& fontName, int pointSize);

// A rectangle in dialog units converted to pixels.
gfx::TRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace ui
