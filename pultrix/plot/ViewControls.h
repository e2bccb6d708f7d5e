#pragma once
// The view controls of the oscilloscope window: scrolling, the zoom steps with their buttons,
// and the two buttons that enlarge one plot to double height. Each step changes the view or
// the layout and tells whether the curves are to be drawn again.

#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

inline constexpr int kMaxZoom = 16;

struct ZoomButtons {
    bool zoomInEnabled = true;
    bool zoomOutEnabled = false;
};

// Scrolls a shown recording by `samples` (negative: back); nothing clamps either end.
bool Scroll(PlotView& view, bool shown, int samples);
// Doubles or halves the zoom, keeping the sample under the readout column in place while a
// recording is shown; the buttons follow (no zoom in at 16, no zoom out at 1). Where the readout
// column lies beyond the recording's last sample (or before its first), the zoom keeps that last
// (or first) sample in its column instead, so a view that shows samples goes on showing them.
bool ZoomIn(PlotView& view, ZoomButtons& buttons, bool shown);
bool ZoomOut(PlotView& view, ZoomButtons& buttons, bool shown);

inline constexpr int kPlotHeight = 281;
inline constexpr int kEnlargedPlotHeight = 562;

// The plots' heights and places: normal, analog enlarged or digital enlarged. The scroll
// buffers keep the heights of their plots.
struct PlotLayout {
    int analogHeight = kPlotHeight;
    int digitalHeight = kPlotHeight;
    int digitalTop = 288;
    bool analogButtonShown = true;   // BitBtn2
    bool digitalButtonShown = true;  // BitBtn3
    bool analogInFront = false;
    bool digitalInFront = false;
};
void ToggleAnalogHeight(PlotLayout& layout);
void ToggleDigitalHeight(PlotLayout& layout);

}  // namespace pultrix::plot
