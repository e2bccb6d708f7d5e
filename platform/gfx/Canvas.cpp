#include "platform/gfx/Canvas.h"

namespace gfx {

void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    if (from == penPos_)
        return;
    Line(from, penPos_);
}

void TCanvas::TextOutClipped(int x, int y, const std::string& text, int right) {
    const long long room = static_cast<long long>(right) - x;
    std::size_t fitting = text.size();
    if (TextWidth(text) > room) {
        // The widths of the beginnings grow with their length: the longest one that fits lies
        // between `fits` (0 characters always fit) and `overflows`.
        std::size_t fits = 0;
        std::size_t overflows = text.size();
        while (overflows - fits > 1) {
            const std::size_t middle = fits + (overflows - fits) / 2;
            if (TextWidth(text.substr(0, middle)) <= room)
                fits = middle;
            else
                overflows = middle;
        }
        fitting = fits;
    }
    TextOut(x, y, text.substr(0, fitting));
}

}  // namespace gfx
