#pragma once
// A drawing surface with persistent pen, brush and font. Lines and rectangles exclude their end
// point (a rectangle from (0,0) to (10,10) covers pixels 0 to 9); text is placed by its top-left
// corner and, with a solid brush, drawn on the brush colour.

#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class BrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    BrushStyle Style = BrushStyle::Solid;
    bool operator==(const TBrush&) const = default;
};

class TCanvas {
  public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    TPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Draws from the pen position to (x, y), without (x, y) itself; the pen moves there.
    void LineTo(int x, int y);

    // Outline with the pen, inside with the brush; Right and Bottom lie outside.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush, without outline.
    virtual void FillRect(const TRect& r) = 0;
    // The ellipse inside the bounding box, outlined with the pen and filled with the brush;
    // Right and Bottom lie outside, as for Rectangle.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // TextOut of the longest beginning of `text` that ends at or left of `right`: whole
    // characters only, so that a text stays inside a column whose edge lies at `right`.
    void TextOutClipped(int x, int y, const std::string& text, int right);
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;
    virtual void Draw(int x, int y, const Bitmap& bitmap) = 0;
    virtual void StretchDraw(const TRect& target, const Bitmap& bitmap) = 0;

    // Bracket a run of drawing calls that the canvas may paint in one go (a canvas on a bitmap
    // keeps one painter open); the picture is complete when EndBatch returns. Nesting is not
    // counted: the first EndBatch ends the run.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

  protected:
    virtual void Line(TPoint from, TPoint to) = 0;

  private:
    TPoint penPos_;
};

}  // namespace gfx
