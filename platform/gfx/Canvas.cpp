#include "platform/gfx/Canvas.h"

namespace gfx {

void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    if (from == penPos_)
        return;
    Line(from, penPos_);
}

}  // namespace gfx
