#pragma once
// What every renderer of the oscilloscope window shares: the view of the shown recording, the
// drawing settings (colours and line width, kept only while the program runs) and the surfaces
// the curves are drawn on.

#include <cstdint>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"

namespace pultrix::plot {

// The column of the analog plot whose sample is read out into the channel tables.
inline constexpr int kReadoutColumn = 310;

struct PlotView {
    std::int32_t sampleCount = 0;  // samples per unit counted in the shown recording file
    std::int32_t firstShown = 0;   // zoomed position shown at column 0; may be negative
    std::int16_t zoom = 1;         // pixels per sample: 1, 2, 4, 8 or 16
    std::int32_t loadedLines = 0;  // samples per source loaded; 0 means nothing loaded
    std::int32_t dragStart = 0;    // range picked in the overview strip, strip columns
    std::int32_t dragEnd = 0;
};

struct PlotStyle {
    gfx::TColor background = gfx::clBlack;
    gfx::TColor lines = gfx::clWhite;
    int lineWidthIndex = 0;  // 0 "Thin", 1 "Fat"
    int PenWidth() const { return (lineWidthIndex + 1) * 2; }
};

// One image the plots draw on: its canvas, the size of its control (which may show only part
// of the picture) and the picture itself, which the live plot reads back to scroll it. A
// surface without a canvas is not drawn on.
struct PlotSurface {
    gfx::TCanvas* canvas = nullptr;
    const gfx::Bitmap* picture = nullptr;
    int width = 0;
    int height = 0;
    bool visible = true;
};

// The analog plot, the digital and trip plot, their hidden scroll buffers and the overview
// strip.
struct PlotSurfaces {
    PlotSurface analog;
    PlotSurface digital;
    PlotSurface analogBuffer;
    PlotSurface digitalBuffer;
    PlotSurface strip;
};

}  // namespace pultrix::plot
