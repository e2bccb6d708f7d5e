#pragma once
// The curves of the oscilloscope window behind its handlers: the view and drawing settings, the
// stored-curve redraw, the overview strip ("Update"), the range selection in the strip, the
// live step, the view controls and the plot layout. The window supplies the surfaces, the
// tables, the sample lists and whether a recording is shown.

#include <functional>

#include "pultrix/plot/CurveSources.h"
#include "pultrix/plot/LivePlot.h"
#include "pultrix/plot/PlotView.h"
#include "pultrix/plot/RangeSelection.h"
#include "pultrix/plot/ViewControls.h"

namespace pultrix::plot {

class CurvePlot {
  public:
    CurvePlot(PlotSurfaces& surfaces, std::function<PlotTables()> tables,
              std::function<SampleLists()> lists);

    PlotView View;
    PlotStyle Style;
    ZoomButtons Zoom;
    PlotLayout Layout;
    RangeSelection Range;
    // A recording counts as shown while its path is not empty; the window answers.
    std::function<bool()> RecordingShown = [] { return false; };
    // Called after the layout changed, for the window to move and size its images.
    std::function<void()> OnLayoutChanged;
    // Runs after every redraw of the stored curves: the readout has written the Value cells.
    std::function<void()> OnCurvesDrawn;

    void DrawCurvesFromLists();
    void BTUpdateClick();
    // Load: view to the recording's start at zoom 1, then the curves and the strip.
    void ShowLoadedRecording(std::int32_t sampleCount, std::int32_t loadedLines);

    // The six scroll buttons: back or forward by 1, 16 or 64 samples.
    void Scroll(int samples);
    void BTZoomInClick();
    void BTZoomOutClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void GBLineWidthClick(int itemIndex);
    // A new background blanks the plots and the strip; nothing is redrawn.
    void SetBackground(gfx::TColor color);
    void SetLines(gfx::TColor color) { Style.lines = color; }

    void ImageLegendMouseDown(int x);
    void ImageLegendMouseMove(int x);
    void ImageLegendMouseUp(int x);

    void PlotLiveTraces(const LiveSources& sources);

  private:
    void ApplyLayout();

    PlotSurfaces& surfaces_;
    std::function<PlotTables()> tables_;
    std::function<SampleLists()> lists_;
};

}  // namespace pultrix::plot
