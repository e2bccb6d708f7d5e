#pragma once
// Where samples lie in a diagram, and the full repaint of a diagram (TIKDiagramm::Paint): a
// 10 x 10 grid, the scale limits of its curves, the time labels and the curves from the samples.
// Drawing origins: a diagram's y = 0 is its middle line, positive y downward.

#include <cstdint>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "platform/gfx/Canvas.h"

namespace korvane {

// The colour of palette index `index` (2k + 1 for curve k).
gfx::TColor PaletteColour(int index);

// The plot size of a diagram client area: each side less its remainder modulo a tenth of it
// (a side below 10 pixels is kept as it is).
gfx::TSize PlotSize(int clientWidth, int clientHeight);

// y of `value` for a curve of computed scale and middle: -(v - mid) * scale, with an integer
// difference on 207x and a float difference on 208x; clamped to the int range.
int SampleY(const CurveSlot& curve, std::int32_t value, bool series207x);

// x of a sample `elapsedMs` into the pass: the low 16 bits, sign-extended, of the integer part
// of elapsed times pixels per ms (the old drawing coordinates were 16-bit).
int LiveSampleX(int elapsedMs, double pixelsPerMs);

// The pixels per ms of a plot `plotWidth` wide for `durationMs`; 0 for a duration below 1 ms.
double PixelsPerMs(int plotWidth, double durationMs);

struct DiagramPaint {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int PlotWidth = 0;
    int PlotHeight = 0;
    float Messdauer = 0.0f;
    bool Series207x = true;
};

// Repaints diagram `d` of `setup` on `canvas` whose client area begins at (0, 0); updates the
// curves' scale and middle. Curve pens are solid, width 1, in the curve's palette colour.
void PaintDiagram(gfx::TCanvas& canvas, const DiagramPaint& area, CurveSetup& setup, int d,
                  const std::vector<nPktStruct>& samples);

}  // namespace korvane
