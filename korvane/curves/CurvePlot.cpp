/*
 * Turns sample values and times into diagram coordinates and repaints a diagram. PaletteColour,
 * PlotSize, SampleY, LiveSampleX and PixelsPerMs are small pure helpers. PaintDiagram uses them to
 * draw the grid, the limit labels, the time labels and each curve's polyline from the stored
 * samples. It also writes each curve's recomputed scale and middle back into the setup, so later
 * live drawing maps values the same way. A curve's slot in a sample is its position counted over
 * all diagrams before its own.
 */
#include "korvane/curves/CurvePlot.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace korvane {

namespace {

// Formats into a 128-byte buffer; snprintf cuts longer output, so a label holds at most 127
// characters.
std::string Format(const char* format, auto... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

gfx::TColor PaletteColour(int index) {
    // The odd entries are the six curve colours; the even ones are never asked for.
    static constexpr gfx::TColor kCurveColours[kMaxCurves] = {
        gfx::clRed, gfx::clBlue, gfx::clGreen, gfx::clFuchsia, gfx::clTeal, gfx::clOlive};
    // An even index gives black. An odd index 2k+1 gives entry k modulo six, and the added six
    // keeps a negative k in range: index 15 gives k = 7, entry 1 (blue); index -1 gives k = -1,
    // then -1 + 6 = 5 (olive).
    if (index % 2 == 0)
        return gfx::clBlack;
    return kCurveColours[((index - 1) / 2 % kMaxCurves + kMaxCurves) % kMaxCurves];
}

gfx::TSize PlotSize(int w, int h) {
    // A side of 10 or more loses its remainder modulo a tenth of itself, so the grid steps divide
    // it: 437 has step 43, and 437 % 43 = 7 gives 430. A negative side becomes 0.
    auto side = [](int s) { return s >= 10 ? s - s % (s / 10) : std::max(s, 0); };
    return {side(w), side(h)};
}

int SampleY(const CurveSlot& curve, std::int32_t value, bool series207x) {
    // On 207x the raw value and middle are subtracted in 64 bits, so the difference cannot
    // overflow. On 208x the word is first read as a float through ValueAsFloat.
    const double difference =
        series207x ? static_cast<double>(static_cast<std::int64_t>(value) - curve.CurveMid)
                   : static_cast<double>(ValueAsFloat(value)) - static_cast<double>(curve.CurveMid);
    // Truncation and negation put larger values upward: value 150, middle 100 and scale 0.5 give y
    // = -25.
    return ClampToInt(-std::trunc(difference * curve.CurveScale));
}

int LiveSampleX(int elapsedMs, double pixelsPerMs) {
    const int x = ClampToInt(elapsedMs * pixelsPerMs);
    // Only the low 16 bits are kept, sign-extended: x = 40000 becomes 40000 - 65536 = -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(x & 0xFFFF));
}

double PixelsPerMs(int plotWidth, double durationMs) {
    // The negated test also catches NaN, so a duration below 1 ms or NaN gives 0 rather than a
    // division by it.
    if (!(durationMs >= 1.0))
        return 0.0;
    return plotWidth / durationMs;
}

void PaintDiagram(gfx::TCanvas& canvas, const DiagramPaint& a, CurveSetup& setup, int d,
                  const std::vector<nPktStruct>& samples) {
    // An index outside the diagrams draws nothing.
    if (d < 0 || d >= setup.DiagramCount())
        return;
    const int w = a.ClientWidth, h = a.ClientHeight;
    // 1. Grid; a client below 10 pixels gets a step of 1.
    canvas.Pen = {gfx::clGray, 1, gfx::PenStyle::Dot};
    // Each step is a tenth of a side, at least 1. Horizontal lines are shifted down by half the
    // vertical remainder (h = 105: step 10, offset 2), and they stop short of the horizontal
    // remainder.
    const int gx = std::max(w / 10, 1), gy = std::max(h / 10, 1);
    const int rx = w % gx, oy = (h % gy) / 2;
    for (int i = 0; i <= 10; ++i) {
        canvas.MoveTo(0, i * gy + oy);
        canvas.LineTo(w - rx, i * gy + oy);
        canvas.MoveTo(i * gx, oy);
        canvas.LineTo(i * gx, h - oy);
    }
    // 2. Limit labels.
    DiagramCurves& diagram = setup.Diagrams[static_cast<std::size_t>(d)];
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    // Upper labels run along the top and lower labels along the bottom. Each row advances by its
    // own text widths plus 10 pixels, so the two rows are laid out independently.
    int xt = 0, xb = 0;
    for (int c = 0; c < diagram.CurveCount; ++c) {
        const CurveSlot& curve = diagram.Slots[static_cast<std::size_t>(c)];
        canvas.Font.Color = PaletteColour(curve.CurveColour);
        const std::string upper =
            Format("%d %s", LimitLabel(curve.MaxText, curve.DisplayFactor), curve.Unit.c_str());
        canvas.TextOut(xt, 0, upper);
        xt += canvas.TextWidth(upper) + 10;
        const std::string lower =
            Format("%d %s", LimitLabel(curve.MinText, curve.DisplayFactor), curve.Unit.c_str());
        canvas.TextOut(xb, h - canvas.TextHeight(lower), lower);
        xb += canvas.TextWidth(lower) + 10;
    }
    // 3. Time labels, bottom-aligned on the middle line.
    canvas.Font.Color = gfx::clBlack;
    const int middle = a.PlotHeight / 2;
    auto bottomText = [&](int x, const std::string& text) {
        canvas.TextOut(x, middle - canvas.TextHeight(text), text);
    };
    bottomText(0, "t=0");
    const std::string half = Format("%.2f", a.Messdauer * 0.5);
    bottomText(a.PlotWidth / 2 - canvas.TextWidth(half) / 2, half);
    const std::string whole = Format("%.2f", static_cast<double>(a.Messdauer));
    bottomText(a.PlotWidth - canvas.TextWidth(whole), whole);
    // 4. The curves from the samples.
    if (samples.empty())
        return;
    // k0 is the index of this diagram's first curve among all curves; it selects both the value
    // slot in each sample and the palette colour.
    int k0 = 0;
    for (int i = 0; i < d; ++i)
        k0 += setup.Diagrams[static_cast<std::size_t>(i)].CurveCount;
    const int originY = h / 2;
    // Without a positive finite measuring time, every point falls at x = 0, which avoids a
    // division by zero or NaN.
    const bool timed = a.Messdauer > 0.0f && std::isfinite(a.Messdauer);
    for (int c = 0; c < diagram.CurveCount; ++c) {
        const int k = k0 + c;
        // Curves past kMaxCurves have no value slot in a sample and are not drawn.
        if (k >= kMaxCurves)
            break;
        CurveSlot& curve = diagram.Slots[static_cast<std::size_t>(c)];
        // Scale and middle are recomputed for the current plot height and stored in the slot,
        // which is why setup is not const.
        curve.CurveScale = ComputeCurveScale(curve, a.PlotHeight);
        curve.CurveMid = ComputeCurveMid(curve);
        canvas.Pen = {PaletteColour(2 * k + 1), 1, gfx::PenStyle::Solid};
        canvas.MoveTo(0, originY);
        for (const nPktStruct& sample : samples) {
            // x is the sample's share of the measuring time across the plot width: 1.5 s of 3 s on
            // 600 pixels gives 300.
            const int x = timed ? ClampToInt(a.PlotWidth * (sample.Time / a.Messdauer)) : 0;
            const int y = SampleY(curve, sample.Value[static_cast<std::size_t>(k)], a.Series207x);
            canvas.LineTo(x, ClampToInt(static_cast<double>(y) + originY));
        }
    }
}

}  // namespace korvane
