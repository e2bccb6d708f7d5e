#pragma once
// The stored-curve renderer: draws the shown recording from the sample lists onto the analog
// plot and the digital plot for the present view, and reads the values of the sample in the
// readout column out into the channel rows.

#include "pultrix/plot/CurveSources.h"
#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

// Clears both plots, then walks the lists of all present sources side by side (units whose
// table has more than 10 rows, present modules) and draws every sample from first shown
// position - 16 to the end of the recording: units' analog curves, bit traces and trip traces,
// then the modules' curves, then the marker lines at columns 10, 310 and 610. Rows whose value
// is no number, or whose scale has no height, skip their piece; the drawing goes on.
void DrawCurvesFromLists(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                         const PlotTables& tables, const SampleLists& lists);

}  // namespace pultrix::plot
