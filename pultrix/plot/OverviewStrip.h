#pragma once
// The overview strip: the whole loaded recording squeezed or stretched to the strip's width,
// one trace per drawn analog row of every present unit and module, and a marker at the sample in
// the middle of the analog plot.

#include <optional>

#include "pultrix/plot/CurveSources.h"
#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

// How N loaded samples fit a strip W columns wide: every `step`-th sample is shown, each
// `width` columns wide. Nothing for N < 1 or W < 1.
struct Squeeze {
    int step = 1;
    int width = 1;
};
std::optional<Squeeze> SqueezeOf(std::int32_t loadedLines, int stripWidth);

// The strip column of the view marker: the sample at zoomed position V + half the analog
// plot's width.
std::int64_t MarkerColumn(const PlotView& view, const Squeeze& squeeze, int stripWidth,
                          int analogWidth);

// Draws the strip (the "Update" button's work). With no present source (units whose table has
// more than one row, present modules) or nothing loaded the strip keeps its picture.
void DrawOverviewStrip(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                       const PlotTables& tables, const SampleLists& lists);

}  // namespace pultrix::plot
