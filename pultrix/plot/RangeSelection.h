#pragma once
// Picking a range in the overview strip with the mouse: a rubber band follows the drag; on
// release the view jumps so that the range's centre comes to the middle of the analog plot, and
// a target zoom is derived from the range's length.

#include <optional>

#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

// Where the view goes: the first shown position at the present zoom, and the zoom to step to.
struct RangeJump {
    std::int32_t firstShown = 0;
    std::int16_t targetZoom = 1;
};

// The zoom a range earns: the largest power of two below `target`, at least 1, at most 16.
std::int16_t ZoomBucket(std::int64_t target);

class RangeSelection {
  public:
    // The strip's left edge in the window; the band's left edge is in window coordinates.
    explicit RangeSelection(int stripLeft = 88) : stripLeft_(stripLeft) {}
    void SetStripLeft(int left) { stripLeft_ = left; }

    bool BandVisible() const { return bandVisible_; }
    int BandLeft() const { return bandLeft_; }
    int BandWidth() const { return bandWidth_; }

    void MouseDown(PlotView& view, int x);
    void MouseMove(const PlotView& view, int x);
    // Hides the band; with samples loaded, stores the drag end and tells where the view goes.
    std::optional<RangeJump> MouseUp(PlotView& view, int x, int stripWidth, int analogWidth);

  private:
    int stripLeft_;
    bool bandVisible_ = false;
    int bandLeft_ = 0;
    int bandWidth_ = 1;
};

}  // namespace pultrix::plot
