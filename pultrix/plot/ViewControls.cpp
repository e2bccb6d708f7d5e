/*
 * Applies the window's scroll, zoom and plot-size buttons to PlotView, ZoomButtons and PlotLayout.
 * The scroll and zoom steps return true only when a recording is shown and the curves need drawing
 * again.
 */
#include "pultrix/plot/ViewControls.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pultrix::plot {

bool Scroll(PlotView& view, bool shown, int samples) {
    if (!shown)
        return false;
    view.firstShown += samples * view.zoom;
    return true;
}

namespace {

// The column the zoom keeps in place: the readout column while a sample lies under it, else the
// column of the recording's sample nearest to it. Samples 1 to the sample count are drawn, at
// zoomed position sample x zoom.
std::int64_t ZoomAnchorColumn(const PlotView& view) {
    const std::int64_t z = view.zoom;
    const std::int64_t v = view.firstShown;
    const std::int64_t readout = v + kReadoutColumn;
    if (view.sampleCount < 1 ||
        (readout >= z && readout < (view.sampleCount + std::int64_t{1}) * z))
        return kReadoutColumn;
    // Example: zoom 2, V 0 and 100 samples put readout position 310 past sample 100 at 200, so the
    // anchor is column 200.
    const std::int64_t nearest = readout < z ? 1 : view.sampleCount;
    return nearest * z - v;
}

std::int32_t HeldPosition(std::int64_t position) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX));
}

}  // namespace

bool ZoomIn(PlotView& view, ZoomButtons& buttons, bool shown) {
    if (view.zoom >= kMaxZoom)
        return false;
    const std::int64_t anchor = ZoomAnchorColumn(view);
    view.zoom = static_cast<std::int16_t>(view.zoom * 2);
    buttons.zoomOutEnabled = true;
    if (view.zoom == kMaxZoom)
        buttons.zoomInEnabled = false;
    // Without a shown recording the zoom and buttons still change, but the position does not.
    if (!shown)
        return false;
    // Position V + c at zoom z becomes 2(V + c), so the new V is 2V + c. With zoom 2, V 0 and
    // anchor 200, V becomes 200, and sample 100 lands at 400 - 200 = 200 again.
    view.firstShown = HeldPosition(2 * std::int64_t{view.firstShown} + anchor);
    return true;
}

bool ZoomOut(PlotView& view, ZoomButtons& buttons, bool shown) {
    if (view.zoom <= 1)
        return false;
    const std::int64_t anchor = ZoomAnchorColumn(view);
    view.zoom = static_cast<std::int16_t>(view.zoom / 2);
    buttons.zoomInEnabled = true;
    if (view.zoom == 1)
        buttons.zoomOutEnabled = false;
    if (!shown)
        return false;
    // The inverse, (V - c) / 2, truncates toward zero, so an odd V - c drops the half.
    view.firstShown = HeldPosition((std::int64_t{view.firstShown} - anchor) / 2);
    return true;
}

void ToggleAnalogHeight(PlotLayout& layout) {
    // Enlarging works only from normal height. Any other height restores both plots to normal and
    // shows the digital button again, leaving the in-front flags as they are.
    if (layout.analogHeight == kPlotHeight) {
        layout.analogHeight = kEnlargedPlotHeight;
        layout.analogInFront = true;
        layout.digitalInFront = false;
        layout.digitalButtonShown = false;
    } else {
        layout.analogHeight = kPlotHeight;
        layout.digitalHeight = kPlotHeight;
        layout.digitalButtonShown = true;
    }
}

void ToggleDigitalHeight(PlotLayout& layout) {
    if (layout.digitalHeight == kPlotHeight) {
        layout.digitalTop = 2;
        layout.digitalHeight = kEnlargedPlotHeight;
        layout.digitalInFront = true;
        layout.analogInFront = false;
        layout.analogButtonShown = false;
    } else {
        layout.digitalHeight = kPlotHeight;
        layout.digitalTop = 288;
        layout.analogButtonShown = true;
    }
}

}  // namespace pultrix::plot
