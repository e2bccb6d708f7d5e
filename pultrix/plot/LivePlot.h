#pragma once
// The live scrolling plot: at each complete sample of a running recording both plots move left
// by the zoom through their hidden scroll buffers, a 40-pixel label strip at their right edge is
// cleared, and every drawn channel adds the newest piece of its curve and its label.

#include <array>

#include "pultrix/plot/CurveSources.h"
#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

inline constexpr int kLabelStripWidth = 40;

// What decides which sources draw live.
struct LiveSources {
    std::array<bool, kUnitCount> unitActive{};  // the Setup window's Activate ticks
    bool pebbView = false;                      // "PEBB view" ticked
};

// One step. Reads the rows' "Value", "Old" and "Raw" as the recording cycle keeps them and
// writes no table; a row whose texts are no numbers draws nothing, and the step completes.
void PlotLiveTraces(const PlotView& view, const PlotStyle& style, PlotSurfaces& surfaces,
                    const PlotTables& tables, const LiveSources& sources);

}  // namespace pultrix::plot
