/*
 * Prints the curves on a landscape printer, two diagrams per page, with a footer on each page.
 * Print maps the page onto logical units so that it is about kScreenWidth units wide. Each page is
 * drawn through ScaledCanvas, which scales logical coordinates to device pixels and shifts y by
 * the origin. Each diagram gets a dashed grid, its curves clipped to the grid band, a legend box
 * per curve on the right and time labels below. nextDiagram_ carries the next diagram from page to
 * page, so pages must be printed in order after Print has set the sizes.
 */
#include "korvane/curves/TIstWertKurvePrintout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "korvane/curves/CurvePlot.h"
#include "korvane/drive/TSprache.h"
#include "platform/text/Paths.h"

namespace korvane {

namespace {

constexpr int kLegendLowText = 13373, kLegendHighText = 13374, kSourceText = 13880,
              kVersionText = 13513;

// Draws logical coordinates on a printer canvas: x and y scaled, y shifted by the window origin.
class ScaledCanvas : public gfx::TCanvas {
  public:
    // sx and sy are device pixels per logical unit; originY is subtracted before scaling, so a
    // negative origin moves everything down.
    ScaledCanvas(gfx::TCanvas& target, double sx, double sy, int originY)
        : t_(target), sx_(sx), sy_(sy), originY_(originY) {}
    void Rectangle(int l, int t, int r, int b) override {
        Sync();
        t_.Rectangle(X(l), Y(t), X(r), Y(b));
    }
    void FillRect(const gfx::TRect& r) override {
        Sync();
        t_.FillRect({X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)});
    }
    void Ellipse(int l, int t, int r, int b) override {
        Sync();
        t_.Ellipse(X(l), Y(t), X(r), Y(b));
    }
    void TextOut(int x, int y, const std::string& text) override {
        Sync();
        t_.TextOut(X(x), Y(y), text);
    }
    // Measurements come back in logical units: the device width divided by sx.
    int TextWidth(const std::string& text) override {
        Sync();
        return ClampToInt(t_.TextWidth(text) / sx_);
    }
    int TextHeight(const std::string& text) override {
        Sync();
        return ClampToInt(t_.TextHeight(text) / sy_);
    }
    void SetPixel(int x, int y, gfx::TColor c) override { t_.SetPixel(X(x), Y(y), c); }
    void Draw(int x, int y, const gfx::Bitmap& b) override { t_.Draw(X(x), Y(y), b); }
    void StretchDraw(const gfx::TRect& r, const gfx::Bitmap& b) override {
        t_.StretchDraw({X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)}, b);
    }

  protected:
    void Line(gfx::TPoint from, gfx::TPoint to) override {
        Sync();
        t_.MoveTo(X(from.X), Y(from.Y));
        t_.LineTo(X(to.X), Y(to.Y));
    }

  private:
    // Callers set the pen, brush and font on this wrapper, so they are copied to the target before
    // each drawing that uses them.
    void Sync() {
        t_.Pen = Pen;
        t_.Brush = Brush;
        t_.Font = Font;
    }
    // Example: with sx and sy 4.2 and originY -60, logical x 100 maps to device 420 and y 50 to
    // (50 + 60) × 4.2 = 462.
    int X(int x) const { return ClampToInt(std::lround(x * sx_)); }
    int Y(int y) const { return ClampToInt(std::lround((y - originY_) * sy_)); }
    gfx::TCanvas& t_;
    double sx_, sy_;
    int originY_;
};

std::string Format(const char* format, auto... args) {
    char text[256];
    // Output longer than 255 characters is cut short by snprintf.
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

int Trunc(double value) {
    // Rounds toward zero, then clamps into the int range.
    return ClampToInt(std::trunc(value));
}

// The dashed grid of ten by ten fields from `grid.top`, over 0.8 of the page's width `w`.
void PrintGrid(gfx::TCanvas& canvas, const DiagramGrid& grid, int w, int hd) {
    canvas.Pen = {gfx::clGray, 0, gfx::PenStyle::Dash};
    // Eleven lines each way. Horizontal lines stop grid.rx short of 0.8 w, and vertical lines stop
    // ry short of 0.49 hd below the top; for example, 0.8 w = 1205 gives gx 120 and rx 5, so
    // horizontal lines end at 1200.
    for (int i = 0; i <= 10; ++i) {
        canvas.MoveTo(0, i * grid.gy + grid.top);
        canvas.LineTo(Trunc(0.8 * w) - grid.rx, i * grid.gy + grid.top);
        canvas.MoveTo(i * grid.gx, grid.top);
        canvas.LineTo(i * grid.gx, Trunc(0.49 * hd + grid.top - grid.ry));
    }
}

// `curve` scaled so that its limits span `height`, its middle at their mean; with equal limits
// the curve lies on the middle line.
CurveSlot ScaledToHeight(const CurveSlot& curve, double height) {
    const double max = LimitValue(curve.MaxText), min = LimitValue(curve.MinText);
    CurveSlot scaled = curve;
    // Example: limits 0 and 200 at height 245 give middle 100 and scale 1.225.
    scaled.CurveMid = ClampToInt((min + max) * 0.5);
    scaled.CurveScale = max != min ? height / (max - min) : 0.0;
    return scaled;
}

// Where line from `p` to `q` crosses the height `yb`.
gfx::TPoint Crossing(gfx::TPoint p, gfx::TPoint q, int yb) {
    // A horizontal segment gives q's x. Otherwise x follows the line through both points: from
    // (0,0) to (10,20), yb 10 gives s 0.5 and x 5.
    if (q.Y == p.Y)
        return gfx::TPoint{q.X, yb};
    const double s = static_cast<double>(q.X - p.X) / (q.Y - p.Y);
    return gfx::TPoint{ClampToInt(yb * s + (q.X - q.Y * s)), yb};
}

// Draws the trace from `start` through `points` with the canvas's pen, clipped to the band from
// `top` (10 units above it still inside) to `bottom`: a piece that leaves the band ends where it
// crosses the edge, one that comes back begins there. A piece that leaves before any point was
// inside draws nothing.
void DrawClippedTrace(gfx::TCanvas& canvas, gfx::TPoint start,
                      const std::vector<gfx::TPoint>& points, int top, int bottom) {
    std::vector<gfx::TPoint> piece{start};
    // Marks a piece holding at least one point inside the band; flush draws a piece only then and
    // always empties it.
    bool sampleCollected = false;
    const auto flush = [&] {
        for (std::size_t i = 1; sampleCollected && i < piece.size(); ++i) {
            canvas.MoveTo(piece[i - 1].X, piece[i - 1].Y);
            canvas.LineTo(piece[i].X, piece[i].Y);
        }
        piece.clear();
    };
    // Up to 10 units above top counts as inside, while the crossings are placed at top or bottom
    // exactly.
    const auto inside = [&](int y) { return y + 10 >= top && y <= bottom; };
    gfx::TPoint previous{0, 0};
    bool wasInside = true;
    for (const gfx::TPoint& point : points) {
        const bool in = inside(point.Y);
        if (wasInside && !in) {
            piece.push_back(Crossing(previous, point, point.Y < top ? top : bottom));
            flush();
            // After leaving, the next piece starts empty; coming back, it starts at the crossing
            // on the side the previous point was outside.
            sampleCollected = false;
        } else if (!wasInside && in) {
            piece.push_back(Crossing(previous, point, previous.Y < top ? top : bottom));
            piece.push_back(point);
            sampleCollected = true;
        } else if (in) {
            piece.push_back(point);
            sampleCollected = true;
        }
        wasInside = in;
        previous = point;
    }
    flush();
}

}  // namespace

TIstWertKurvePrintout::TIstWertKurvePrintout(TSprache& language, PrintedCurves curves,
                                             gfx::TPrinter& printer)
    : language_(language), curves_(std::move(curves)), printer_(printer) {}

int TIstWertKurvePrintout::OriginY() const {
    // A tenth of the logical height, negative; ScaledCanvas subtracts it, which moves every
    // drawing down by 0.1 h.
    return Trunc(-0.1 * h_);
}

int TIstWertKurvePrintout::PageCount() const {
    // Two diagrams per page, rounded up: 3 diagrams give trunc(2.0) = 2 pages, 4 give trunc(2.5) =
    // 2 and 5 give 3.
    return Trunc(curves_.Setup->DiagramCount() * 0.5 + 0.5);
}

void TIstWertKurvePrintout::Print() {
    printer_.SetOrientation(gfx::TPrinterOrientation::Landscape);
    printer_.BeginDoc();
    const int cx = printer_.PageWidth(), cy = printer_.PageHeight();
    // The longer page side is taken as the width either way; the height is 0.9 of the shorter side
    // when the page reports portrait, and 0.95 of the height otherwise.
    const int width = cy > cx ? cy : cx;
    const int height = cy > cx ? Trunc(0.9 * cx) : Trunc(0.95 * cy);
    // Device pixels per logical unit alike in both directions, as a screen has square pixels.
    const double unit = std::max(static_cast<double>(width) / kScreenWidth, 1e-3);
    // w_ comes out at about kScreenWidth and h_ is the height in the same unit, so scaleX_ and
    // scaleY_ both equal unit up to rounding.
    w_ = std::max(1, static_cast<int>(std::lround(width / unit)));
    h_ = std::max(1, static_cast<int>(std::lround(height / unit)));
    scaleX_ = static_cast<double>(width) / w_;
    scaleY_ = static_cast<double>(height) / h_;
    // The lowest logical y still on the paper: device y = (y + 0.1 h) × scaleY_ may reach cy.
    pageBottom_ = Trunc(cy / scaleY_) + OriginY();
    nextDiagram_ = 0;
    // NewPage comes before every page but the first.
    for (int page = 1; PageExists(page); ++page) {
        if (page > 1)
            printer_.NewPage();
        PrintOnePage(printer_.Canvas());
    }
    printer_.EndDoc();
}

int TIstWertKurvePrintout::TimeLabelsY(int hd) const {
    // The labels' offset from a diagram's top: centred in the gap between ten grid fields and 0.51
    // hd, less half a line. For hd 600, gy is 29, the gap is 306 - 290 = 16, and with lineHeight_
    // 12 the result is 8 - 6 + 290 = 292.
    const int gy = std::max(Trunc(0.49 * hd * 0.1), 1);
    return Trunc((0.51 * hd - 10 * gy) * 0.5 - lineHeight_ / 2 + 10 * gy);
}

int TIstWertKurvePrintout::DiagramHeight() const {
    // The diagrams share the logical page's height, each with its time labels below it; where
    // the paper ends first (the window origin moves the page down by a tenth of its height),
    // they share the height that ends with the lower diagram's time labels on the paper.
    int hd = h_;
    // Shrinks one unit at a time until the lower diagram, starting at 0.51 hd, has its labels and
    // one more line above pageBottom_.
    while (hd > 1 && Trunc(0.51 * hd) + TimeLabelsY(hd) + lineHeight_ > pageBottom_)
        --hd;
    return hd;
}

void TIstWertKurvePrintout::PrintOnePage(gfx::TCanvas& device) {
    ScaledCanvas canvas(device, scaleX_, scaleY_, OriginY());
    canvas.Font = {"Courier New", 9, 0, gfx::clBlack};
    // Must be set before DiagramHeight and TimeLabelsY, which both use it.
    lineHeight_ = std::max(canvas.TextHeight("X"), 1);
    const int hd = DiagramHeight();
    int y0 = 0;
    // At most two diagrams per page, the second at 0.51 hd; nextDiagram_ goes on from where the
    // previous page stopped.
    for (int n = 0; n < 2 && nextDiagram_ < curves_.Setup->DiagramCount(); ++n) {
        PrintDiagram(canvas, nextDiagram_++, y0, hd);
        y0 = Trunc(0.51 * hd);
    }
    PrintFooter(canvas);
}

void TIstWertKurvePrintout::PrintDiagram(gfx::TCanvas& canvas, int d, int y0, int hd) {
    // Ten fields each way over 0.8 w_ and 0.49 hd, each at least one unit wide; rx and ry are what
    // remains after the whole fields.
    const int gx = std::max(Trunc(0.8 * w_ * 0.1), 1), gy = std::max(Trunc(0.49 * hd * 0.1), 1);
    const DiagramGrid grid{gx, gy, Trunc(0.8 * w_) % gx, Trunc(0.49 * hd) % gy, y0};
    PrintGrid(canvas, grid, w_, hd);
    // k0 counts the curves of earlier diagrams, so k indexes the sample values and the colour
    // across all diagrams; curves from kMaxCurves on are not printed.
    int k0 = 0;
    for (int i = 0; i < d; ++i)
        k0 += curves_.Setup->Diagrams[static_cast<std::size_t>(i)].CurveCount;
    const DiagramCurves& diagram = curves_.Setup->Diagrams[static_cast<std::size_t>(d)];
    for (int c = 0; c < diagram.CurveCount && k0 + c < kMaxCurves; ++c) {
        const int k = k0 + c;
        const CurveSlot& curve = diagram.Slots[static_cast<std::size_t>(c)];
        const CurveSlot scaled = ScaledToHeight(curve, 0.49 * hd);
        canvas.Pen = {PaletteColour(2 * k + 1), 1, gfx::PenStyle::Solid};
        // Each trace starts on the middle line at time 0, five fields below the grid's top.
        DrawClippedTrace(canvas, {0, 5 * gy + y0}, TracePoints(scaled, k, grid, hd), grid.top,
                         grid.Bottom());
        PrintLegend(canvas, curve, c, y0);
    }
    PrintTimeLabels(canvas, y0, hd);
}

std::vector<gfx::TPoint> TIstWertKurvePrintout::TracePoints(const CurveSlot& scaled, int k,
                                                            const DiagramGrid& grid, int hd) const {
    const double duration = curves_.Setup->Messdauer;
    std::vector<gfx::TPoint> points;
    points.reserve(curves_.Samples->size());
    for (const nPktStruct& sample : *curves_.Samples) {
        // x is the sample's share of the measuring time across 0.8 w_; a time of zero or less puts
        // every point at x 0.
        const int x = duration > 0 ? ClampToInt(0.8 * w_ / duration * sample.Time) : 0;
        int y = ClampToInt(
            0.245 * hd + grid.top +
            SampleY(scaled, sample.Value[static_cast<std::size_t>(k)], curves_.Series207x));
        // Pulled up by a tenth of ry for each whole field below the top: with gy 29 and ry 4, a
        // point 100 units down lies 3 fields down and moves up 12 / 10 = 1.
        y = y - ((y - grid.top) / grid.gy) * grid.ry / 10;
        points.push_back({x, y});
    }
    return points;
}

void TIstWertKurvePrintout::PrintLegend(gfx::TCanvas& canvas, const CurveSlot& curve, int c,
                                        int y0) {
    const int L = lineHeight_;
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    // Curve c's box starts 4 c lines below y0, is 3.5 lines tall and runs from 0.82 w_ to 5 units
    // short of the right edge; its name is bold, then come the low and high limit labels.
    canvas.Rectangle(Trunc(0.82 * w_), y0 + 4 * c * L, w_ - 5, Trunc((4 * c + 3.5) * L + y0));
    const int tx = Trunc(0.84 * w_);
    canvas.Font = {"Courier New", 9, gfx::fsBold, gfx::clBlack};
    canvas.TextOut(tx, Trunc((4 * c + 0.25) * L + y0), curve.Designator);
    canvas.Font.Style = 0;
    canvas.TextOut(
        tx, Trunc((4 * c + 1.25) * L + y0),
        language_.Format(
            kLegendLowText,
            {static_cast<long long>(LimitLabel(curve.MinText, curve.DisplayFactor)), curve.Unit}));
    canvas.TextOut(
        tx, Trunc((4 * c + 2.25) * L + y0),
        language_.Format(
            kLegendHighText,
            {static_cast<long long>(LimitLabel(curve.MaxText, curve.DisplayFactor)), curve.Unit}));
}

void TIstWertKurvePrintout::PrintTimeLabels(gfx::TCanvas& canvas, int y0, int hd) {
    const double duration = curves_.Setup->Messdauer;
    canvas.Font = {"Courier New", 9, gfx::fsBold, gfx::clBlack};
    canvas.Brush.Style = gfx::BrushStyle::Clear;
    const int yt = y0 + TimeLabelsY(hd);
    // t=0 goes at the left, half the time centred at 0.4 w_ and the whole time right-aligned at
    // 0.8 w_, both with two decimals.
    canvas.TextOut(0, yt, "t=0");
    const std::string half = Format("%.2f", duration * 0.5);
    canvas.TextOut(Trunc(0.4 * w_ - canvas.TextWidth(half) / 2.0), yt, half);
    const std::string whole = Format("%.2f", duration);
    canvas.TextOut(Trunc(0.8 * w_ - canvas.TextWidth(whole)), yt, whole);
}

void TIstWertKurvePrintout::PrintFooter(gfx::TCanvas& canvas) {
    const int L = lineHeight_;
    canvas.Font = {"Courier New", 9, gfx::fsBold, gfx::clBlack};
    canvas.Brush.Style = gfx::BrushStyle::Clear;

    // The footer ends at the logical page's height, or higher where the paper ends first (the
    // window origin moves the page down by a tenth of its height).
    const int bottom = std::min(h_, pageBottom_);
    // Four lines from 6 lines above the bottom: the source, given as the file's base name or a
    // fixed text when there is no file name, then the print time, the version text and the file
    // version.
    const int x = Trunc(0.82 * w_);
    const std::string source = language_.Text(kSourceText);
    canvas.TextOut(x, bottom - 6 * L,
                   curves_.FileName.empty()
                       ? source + " : QLT"
                       : source + " : '" + txt::BaseName(curves_.FileName) + "'");
    const rt::LocalDateTime& t = curves_.Printed;
    canvas.TextOut(x, bottom - 4 * L,
                   Format("%02i.%02i.%i %02i:%02i", t.day, t.month, t.year, t.hour, t.minute));
    const TVersionInfo& version = language_.ProgramVersion();
    canvas.TextOut(
        x, bottom - 2 * L,
        language_.Format(kVersionText, {version.GetString("InternalName").value_or(""), ""}));
    canvas.TextOut(x, bottom - L, version.GetString("FileVersion").value_or(""));
}

}  // namespace korvane
