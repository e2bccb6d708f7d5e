#include "pultrix/plot/ViewControls.h"

namespace pultrix::plot {

bool Scroll(PlotView& view, bool shown, int samples) {
    if (!shown)
        return false;
    view.firstShown += samples * view.zoom;
    return true;
}

bool ZoomIn(PlotView& view, ZoomButtons& buttons, bool shown) {
    if (view.zoom >= kMaxZoom)
        return false;
    view.zoom = static_cast<std::int16_t>(view.zoom * 2);
    buttons.zoomOutEnabled = true;
    if (view.zoom == kMaxZoom)
        buttons.zoomInEnabled = false;
    if (!shown)
        return false;
    view.firstShown = 2 * view.firstShown + kReadoutColumn;
    return true;
}

bool ZoomOut(PlotView& view, ZoomButtons& buttons, bool shown) {
    if (view.zoom <= 1)
        return false;
    view.zoom = static_cast<std::int16_t>(view.zoom / 2);
    buttons.zoomInEnabled = true;
    if (view.zoom == 1)
        buttons.zoomOutEnabled = false;
    if (!shown)
        return false;
    view.firstShown = (view.firstShown - kReadoutColumn) / 2;
    return true;
}

void ToggleAnalogHeight(PlotLayout& layout) {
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
