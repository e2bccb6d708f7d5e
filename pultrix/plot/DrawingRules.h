#pragma once
// The rules that turn a recorded value into pixels, shared by the stored curves, the overview
// strip and the live plot. Plot arithmetic truncates toward zero and never rounds; a value or
// scale that gives no finite row yields no row, and the caller skips that piece.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

// Every '.' among all characters but the last becomes ',', the program's decimal separator.
std::string WithDecimalComma(std::string text);

// A value text as a single-precision number; nothing for a text that is no finite number.
std::optional<double> ReadValue(const std::string& text);
// What a row keeps as its previous value text: on a unipolar row a leading '-' becomes '+'.
std::string AsPrevious(std::string text, bool bipolar);

// The vertical scale of an analog row: Min to Max, or -Max to Max for a bipolar ("P") row.
struct AnalogScale {
    std::int16_t min = 0;
    std::int16_t max = 0;
    bool bipolar = false;

    // The pixel row of value u on a surface `height` rows high: Min on row height - 3, Max
    // 0.98 x height rows higher, values beyond not limited. The offset saturates at the 16-bit
    // range, so a far-out value falls off the surface. Nothing when Max equals Min or the
    // value is not finite.
    std::optional<int> Row(double u, int height) const;
};

// The rows a piece runs between: from the previous value text to `value` (drawn at its
// magnitude on a unipolar row when `signText` begins with '-'). Nothing when either text is no
// number or has no row on the scale.
struct PieceRows {
    int from = 0;
    int to = 0;
};
std::optional<PieceRows> AnalogPieceRows(const AnalogScale& scale, const std::string& previous,
                                         const std::string& value, const std::string& signText,
                                         int height);

// The scale from the Min and Max cells read by the program's number reader (which throws
// txt::EConvertError on a malformed number).
AnalogScale ScaleOf(const std::string& minCell, const std::string& maxCell);
// The same with the strict integer conversion, as the overview strip reads them.
AnalogScale StrictScaleOf(const std::string& minCell, const std::string& maxCell);

// A colour cell read by the number reader.
gfx::TColor ColorOf(const std::string& cell);

// An integer pixel coordinate computed in 64 bits, kept within a range every canvas takes.
int Pixel(std::int64_t value);

// The canvas of a surface, or one that draws nothing when the surface has none.
gfx::TCanvas& CanvasOf(const PlotSurface& surface);

// Keeps canvases in one drawing batch while it lives.
class CanvasBatch {
  public:
    CanvasBatch(std::initializer_list<gfx::TCanvas*> canvases);
    ~CanvasBatch();
    CanvasBatch(const CanvasBatch&) = delete;
    CanvasBatch& operator=(const CanvasBatch&) = delete;

  private:
    std::vector<gfx::TCanvas*> canvases_;
};

// A line from (x0, y0) to (x1, y1), without its end point.
void Segment(gfx::TCanvas& canvas, int x0, int y0, int x1, int y1);
// Text in `color` at (x, y), opaque on the canvas's brush.
void Label(gfx::TCanvas& canvas, int x, int y, const std::string& text, gfx::TColor color);

// The bit positions 1 to 12 of a bit text that are shown ('-' marks one that is not), numbered
// n = 1, 2, ... in order; `draw(j, n, character)` is called for each. A shorter text ends early.
template <typename Draw>
void ForEachShownBit(const std::string& text, Draw draw) {
    int n = 0;
    for (int j = 1; j <= 12 && j <= static_cast<int>(text.size()); ++j) {
        const char c = text[static_cast<std::size_t>(j - 1)];
        if (c != '-')
            draw(j, ++n, c);
    }
}

}  // namespace pultrix::plot
