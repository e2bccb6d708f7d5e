#pragma once
// The brand picture a printout carries in its header, stretched into a rectangle of the
// printout's own; "tall" picks the taller rectangle that the taller picture needs.

#include "platform/gfx/Bitmap.h"

namespace pultrix {

struct PrintLogo {
    const gfx::Bitmap* picture = nullptr;  // none: nothing is drawn
    bool tall = false;
};

}  // namespace pultrix
