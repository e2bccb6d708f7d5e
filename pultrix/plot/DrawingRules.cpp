/*
 * Implements the shared value-to-pixel rules. Value texts are read as single-precision numbers,
 * and scales come from a row's Min and Max cells. AnalogScale::Row maps one value to a pixel row,
 * and AnalogPieceRows applies it to both ends of a piece. The remaining helpers pick a canvas,
 * group canvases into one batch, and draw lines and labels.
 */
#include "pultrix/plot/DrawingRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/NumberText.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/plot/PlotView.h"

namespace pultrix::plot {

std::string WithDecimalComma(std::string text) {
    // A text of one character is left alone, and end() - 1 keeps the last character out of the
    // replacement; for example "1.5." becomes "1,5.".
    if (text.size() > 1)
        std::replace(text.begin(), text.end() - 1, '.', ',');
    return text;
}

std::optional<double> ReadValue(const std::string& text) {
    const std::optional<double> value = txt::TryStrToFloat(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // The value is clamped to the float range before the cast, so a huge double such as 1e300
    // becomes float max instead of overflowing. The round trip through float gives the result
    // single precision, so 0.1 reads as about 0.100000001.
    const double single = static_cast<double>(static_cast<float>(
        std::clamp(*value, -static_cast<double>(std::numeric_limits<float>::max()),
                   static_cast<double>(std::numeric_limits<float>::max()))));
    return single;
}

std::string AsPrevious(std::string text, bool bipolar) {
    if (!bipolar && !text.empty() && text[0] == '-')
        text[0] = '+';
    return text;
}

std::optional<int> AnalogScale::Row(double u, int height) const {
    // The span is taken in int, so the difference of two 16-bit bounds cannot overflow; for
    // example min -100 and max 100 give 200.
    const int span = max - min;
    if (span == 0 || !std::isfinite(u))
        return std::nullopt;
    const double reach = 0.98 * height;
    // This is reach x (u - min) / span. For example, with height 200, min 0, max 100 and u 50:
    // reach is 196, raw is 98 and the row is 200 - 3 - 98 = 99, while u = 0 lands on row 197.
    const double raw = reach * u / span - reach * min / span;
    if (!std::isfinite(raw))
        return std::nullopt;
    // The value saturates first and is then truncated toward zero, so the 16-bit cast is exact;
    // raw 98.7 gives 98 and raw -0.5 gives 0.
    const auto offset = static_cast<std::int16_t>(std::trunc(std::clamp(raw, -32768.0, 32767.0)));
    return height - 3 - offset;
}

std::optional<PieceRows> AnalogPieceRows(const AnalogScale& scale, const std::string& previous,
                                         const std::string& value, const std::string& signText,
                                         int height) {
    std::optional<double> v = ReadValue(value);
    // On a unipolar row, a sign text starting with '-' flips the value. Callers pass the value
    // itself as the sign text, so "-5" is drawn at 5.
    if (v && !scale.bipolar && !signText.empty() && signText[0] == '-')
        v = -*v;
    const std::optional<double> p = ReadValue(previous);
    const std::optional<int> to = v ? scale.Row(*v, height) : std::nullopt;
    const std::optional<int> from = p ? scale.Row(*p, height) : std::nullopt;
    // Both ends must land on a row; otherwise the whole piece is dropped.
    if (!to || !from)
        return std::nullopt;
    return PieceRows{*from, *to};
}

AnalogScale ScaleOf(const std::string& minCell, const std::string& maxCell) {
    AnalogScale scale;
    // A row is bipolar only when its Min cell is exactly "P". Max then sets both bounds, so Max 50
    // gives -50 to 50.
    scale.bipolar = minCell == "P";
    scale.max = static_cast<std::int16_t>(NumberFromText(maxCell));
    scale.min = scale.bipolar ? static_cast<std::int16_t>(-scale.max)
                              : static_cast<std::int16_t>(NumberFromText(minCell));
    return scale;
}

AnalogScale StrictScaleOf(const std::string& minCell, const std::string& maxCell) {
    AnalogScale scale;
    scale.bipolar = minCell == "P";
    // This differs from ScaleOf only in the converter, txt::StrToInt, so its failures are that
    // function's exceptions.
    scale.max = static_cast<std::int16_t>(txt::StrToInt(maxCell));
    scale.min = scale.bipolar ? static_cast<std::int16_t>(-scale.max)
                              : static_cast<std::int16_t>(txt::StrToInt(minCell));
    return scale;
}

gfx::TColor ColorOf(const std::string& cell) {
    return static_cast<gfx::TColor>(NumberFromText(cell));
}

int Pixel(std::int64_t value) {
    // For example, 5'000'000'000 becomes 1'000'000'000, which still fits an int.
    constexpr std::int64_t kLimit = 1'000'000'000;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

namespace {

// Stands in for a surface the window has not supplied.
class NullCanvas final : public gfx::TCanvas {
  public:
    // Every drawing override is empty and text measures zero wide and high, so layout arithmetic
    // that uses TextWidth or TextHeight sees 0.
    void Rectangle(int, int, int, int) override {}
    void FillRect(const gfx::TRect&) override {}
    void TextOut(int, int, const std::string&) override {}
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    void Ellipse(int, int, int, int) override {}
    void SetPixel(int, int, gfx::TColor) override {}
    void Draw(int, int, const gfx::Bitmap&) override {}
    void StretchDraw(const gfx::TRect&, const gfx::Bitmap&) override {}

  protected:
    void Line(gfx::TPoint, gfx::TPoint) override {}
};

}  // namespace

gfx::TCanvas& CanvasOf(const PlotSurface& surface) {
    // One per thread: its pen and brush are set by each drawing and read by nobody.
    thread_local NullCanvas none;
    // A surface with a null canvas gets the per-thread NullCanvas. All missing surfaces on one
    // thread therefore share the same object.
    return surface.canvas ? *surface.canvas : none;
}

CanvasBatch::CanvasBatch(std::initializer_list<gfx::TCanvas*> canvases) {
    for (gfx::TCanvas* canvas : canvases) {
        // A canvas listed twice gets one BeginBatch and one EndBatch. This happens when several
        // missing surfaces resolve to the same NullCanvas.
        if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end())
            continue;
        canvas->BeginBatch();
        canvases_.push_back(canvas);
    }
}

CanvasBatch::~CanvasBatch() {
    // Every canvas that began a batch ends it here, in the order they began.
    for (gfx::TCanvas* canvas : canvases_)
        canvas->EndBatch();
}

void Segment(gfx::TCanvas& canvas, int x0, int y0, int x1, int y1) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

void Label(gfx::TCanvas& canvas, int x, int y, const std::string& text, gfx::TColor color) {
    // The font colour stays set on the canvas for any later text.
    canvas.Font.Color = color;
    canvas.TextOut(x, y, text);
}

}  // namespace pultrix::plot
