/*
 * Paints nothing and logs each drawing call as a DrawCall. Each holds the operation name, its
 * integer arguments, any text, and the pen, brush and font current at the call. Text is measured
 * with a fixed character width and line height.
 */
#include "platform/gfx/RecordingCanvas.h"

namespace gfx {

void RecordingCanvas::Record(std::string op, std::vector<int> args, std::string text) {
    calls_.push_back(DrawCall{std::move(op), std::move(args), std::move(text), Pen, Brush, Font});
}

void RecordingCanvas::Line(TPoint from, TPoint to) {
    Record("Line", {from.X, from.Y, to.X, to.Y});
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
    Record("Rectangle", {left, top, right, bottom});
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
    Record("Ellipse", {left, top, right, bottom});
}

void RecordingCanvas::FillRect(const TRect& r) {
    Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
    Record("TextOut", {x, y}, text);
}

// The width is the byte count times kCharWidth whatever the font, so "abc" measures 3 *
// kCharWidth.
int RecordingCanvas::TextWidth(const std::string& text) {
    return static_cast<int>(text.size()) * kCharWidth;
}

int RecordingCanvas::TextHeight(const std::string&) {
    return kLineHeight;
}

void RecordingCanvas::SetPixel(int x, int y, TColor color) {
    Record("Pixel", {x, y, static_cast<int>(color)});
}

void RecordingCanvas::Draw(int x, int y, const Bitmap& bitmap) {
    // Only the bitmap's size is logged, not its pixels.
    Record("Draw", {x, y, bitmap.Width(), bitmap.Height()});
}

void RecordingCanvas::StretchDraw(const TRect& target, const Bitmap& bitmap) {
    Record("StretchDraw",
           {target.Left, target.Top, target.Right, target.Bottom, bitmap.Width(), bitmap.Height()});
}

}  // namespace gfx
