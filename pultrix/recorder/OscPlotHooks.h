#pragma once
// How the oscilloscope window reaches the curve plotting without knowing it: the plotting fills
// in these hooks when it joins the window; an empty hook does nothing. The window owns the surfaces
// they draw on (its plot pictures and the overview strip) and says when to draw.

#include <functional>

#include "platform/gfx/Color.h"

namespace pultrix {

struct OscPlotHooks {
    // A recording was loaded with `sampleCount` samples: show it from its first sample at
    // zoom 1.
    std::function<void(int sampleCount)> ResetView;
    // Redraws the shown recording's curves from the sample store.
    std::function<void()> DrawCurvesFromLists;
    // Draws the overview strip of the shown recording ("Update").
    std::function<void()> DrawOverview;
    // The user chose the plots' background colour (the plots and the strip are blanked in it)
    // or the colour of their marker lines and time labels (used from the next drawing on).
    std::function<void(gfx::TColor)> SetBackground;
    std::function<void(gfx::TColor)> SetLines;

    static void Run(const std::function<void()>& hook) {
        if (hook)
            hook();
    }
};

}  // namespace pultrix
