/*
 * Turns a drag in the overview strip into a view jump. MouseDown and MouseMove keep the rubber
 * band in window coordinates. MouseUp converts the dragged strip columns through SqueezeOf into a
 * first shown position and a target zoom, and writes the position into the view.
 */
#include "pultrix/plot/RangeSelection.h"

#include <algorithm>
#include <cmath>

#include "pultrix/plot/OverviewStrip.h"

namespace pultrix::plot {

std::int16_t ZoomBucket(std::int64_t target) {
    if (target <= 2)
        return 1;
    if (target <= 4)
        return 2;
    if (target <= 8)
        return 4;
    if (target <= 16)
        return 8;
    return 16;
}

void RangeSelection::MouseDown(PlotView& view, int x) {
    view.dragStart = x;
    bandLeft_ = stripLeft_ + x;
    bandWidth_ = 1;
    bandVisible_ = true;
}

void RangeSelection::MouseMove(const PlotView& view, int x) {
    if (!bandVisible_)
        return;
    const int bandStart = bandLeft_ - stripLeft_;
    // Dragging left of the start moves the band's left edge to x and measures the width back to
    // the start: start 100 and x 60 give left strip column 60 and width 40.
    if (x > bandStart) {
        bandWidth_ = x - bandStart;
    } else {
        bandWidth_ = view.dragStart - x;
        bandLeft_ = stripLeft_ + x;
    }
}

std::optional<RangeJump> RangeSelection::MouseUp(PlotView& view, int x, int stripWidth,
                                                 int analogWidth) {
    bandVisible_ = false;
    const std::optional<Squeeze> squeeze = SqueezeOf(view.loadedLines, stripWidth);
    if (!squeeze)
        return std::nullopt;
    view.dragEnd = x;
    const std::int64_t s = view.dragStart;
    const std::int64_t e = view.dragEnd;
    const std::int64_t z = std::max<std::int16_t>(view.zoom, 1);
    const std::int64_t length = e > s ? e - s : s - e;
    const std::int64_t centre =
        static_cast<std::int64_t>(std::trunc(static_cast<double>(length) * 0.5 + std::min(s, e)));

    RangeJump jump;
    // A zero-length click keeps the zoom. The divisions are integer ones: with step and width 1,
    // strip 400 and length 40, the target is 10, which falls in bucket 8.
    jump.targetZoom = length == 0
                          ? static_cast<std::int16_t>(z)
                          : ZoomBucket((stripWidth / length) / squeeze->step * squeeze->width);

    const std::int64_t half = analogWidth / 2;
    std::int64_t v = 0;
    if (view.loadedLines >= stripWidth) {
        v = z * (centre * squeeze->step) - half;
    } else {
        v = (z * centre) / squeeze->width - half;
        // The readout column lands on a sample: V + 310 a multiple of the zoom, rounded up.
        if (v <= -kReadoutColumn) {
            v = -kReadoutColumn;
        } else {
            const std::int64_t shifted = v + kReadoutColumn;
            // Example: zoom 4 and v -5 give shifted 305, rounded up to 308, so v becomes -2.
            v = z * ((shifted + z - 1) / z) - kReadoutColumn;
        }
    }
    // Carried down to zoom 1 and back up, as the zoom steps would move it.
    std::int64_t q = z;
    while (q > 1) {
        // Each halving truncates toward zero, so odd positions drift: at zoom 2, v 101 goes down
        // to -104 and back up to 102.
        v = (v - kReadoutColumn) / 2;
        q /= 2;
    }
    while (q < z) {
        v = 2 * v + kReadoutColumn;
        q *= 2;
    }
    jump.firstShown = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    view.firstShown = jump.firstShown;
    return jump;
}

}  // namespace pultrix::plot
